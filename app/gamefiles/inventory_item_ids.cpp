/*
 * Collects the client's item numbers from a dump. Each row with a name and a positive number in
 * its third column yields that number and the name's base, and the first row seen for a number
 * keeps it.
 */
#include "app/gamefiles/inventory_item_ids.hpp"

#include <map>
#include <optional>
#include <string>

#include "app/gamefiles/client_lines.hpp"
#include "app/gamefiles/inventory_dump.hpp"
#include "app/gamefiles/tier_suffix.hpp"
#include "engine/support/text.hpp"

namespace vaz {

namespace {

// Zero-based indices into DumpRow::fields: the second and third columns.
constexpr std::size_t kNameColumn = 1;
constexpr std::size_t kIdColumn = 2;

// "Empty" marks an empty place and "Name" is the header's column title.
bool names_no_item(std::string_view name) {
  return name.empty() || ascii_iequals(name, "Empty") || ascii_iequals(name, "Name");
}

std::optional<std::pair<int64_t, std::string>> row_item_id(const DumpRow& row) {
  // The row needs at least three fields to hold a number.
  if (row.count <= kIdColumn) return std::nullopt;
  std::string_view name = trim_unicode_whitespace(row.fields[kNameColumn]);
  if (names_no_item(name)) return std::nullopt;
  const auto id = parse_plain_i64(trim_unicode_whitespace(row.fields[kIdColumn]));
  // Zero and negative numbers are treated like a number that does not parse.
  if (!id || *id < 1) return std::nullopt;
  // The Exaltation suffix comes off before the tier suffix is split, so both are removed.
  if (name.ends_with(kExaltationSuffix)) name.remove_suffix(kExaltationSuffix.size());
  return std::pair{*id, split_tier_suffix(name).base_name};
}

}  // namespace

std::vector<DumpItemId> dump_item_ids(std::string_view dump_text) {
  std::map<int64_t, std::string> first_name_by_id;
  for_each_dump_row(dump_text, [&](const DumpRow& row) {
    // emplace does nothing for a number already present, so the first name seen for it stays.
    if (auto item = row_item_id(row))
      first_name_by_id.emplace(item->first, std::move(item->second));
  });
  std::vector<DumpItemId> rows;
  rows.reserve(first_name_by_id.size());
  // std::map iterates in key order, so the rows come out sorted by ascending number.
  for (auto& [id, name] : first_name_by_id) rows.push_back({std::move(name), id});
  return rows;
}

}  // namespace vaz
