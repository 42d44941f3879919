/*
 * Reads and writes the client's loot-filter files and their JSON form. parse_lf_file reads lines
 * of four "^"-separated columns, lf_file_text writes them back, and read_lf_entry takes the JSON
 * form with its first four keys required. The remaining functions map a character and city to and
 * from the "LF_<char>_<city>.ini" file name.
 */
#include "app/gamefiles/loot_filter_file.hpp"

#include <algorithm>
#include <array>

#include "app/gamefiles/client_lines.hpp"
#include "app/gamefiles/client_write.hpp"
#include "app/gamefiles/tier_suffix.hpp"
#include "engine/support/format.hpp"
#include "engine/support/text.hpp"

namespace vaz {

namespace {

constexpr char kFieldSeparator = '^';
// The JSON keys in index order; read_entry_field switches on an index into this array.
constexpr std::array<std::string_view, 7> kEntryFields{"item_id",   "filter_id", "icon_id", "name",
                                                       "base_name", "tier",      "pageid"};
// Both the count of text columns and the count of leading keys of kEntryFields that the JSON must
// hold.
constexpr std::size_t kRequiredFields = 4;

std::optional<int64_t> read_number_field(std::string_view field) {
  return parse_plain_i64(trim_unicode_whitespace(field));
}

std::optional<LfEntry> parse_lf_line(std::string_view line) {
  line = trim_unicode_whitespace(line);
  // A comment line starts with "#"; the header line is one of them.
  if (line.empty() || line.front() == '#') return std::nullopt;
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  for (std::size_t cut; (cut = line.find(kFieldSeparator, start)) != std::string_view::npos;
       start = cut + 1) {
    // Stops after three fields without advancing `start`. For "12^1^0^A^B" the fields are 12, 1
    // and 0, and the name is "A^B".
    if (fields.size() + 1 == kRequiredFields) break;  // the rest, "^" included, is the name
    fields.push_back(line.substr(start, cut - start));
  }
  // A line with fewer than three "^" is not an entry.
  if (fields.size() + 1 < kRequiredFields) return std::nullopt;
  const auto item_id = read_number_field(fields[0]);
  if (!item_id) return std::nullopt;
  LfEntry entry;
  entry.item_id = *item_id;
  // An unreadable filter code or icon becomes 0, while an unreadable item id drops the line.
  entry.filter_id = read_number_field(fields[1]).value_or(0);
  entry.icon_id = read_number_field(fields[2]).value_or(0);
  // The name may be empty, as in "5^1^0^".
  entry.name = std::string(trim_unicode_whitespace(line.substr(start)));
  auto split = split_tier_suffix(entry.name);
  entry.base_name = std::move(split.base_name);
  entry.tier = split.tier;
  return entry;
}

// `field` is an index into kEntryFields; the default case is index 6, pageid, which may be JSON
// null.
Result<void> read_entry_field(LfEntry& entry, std::size_t field, const Json& value) {
  switch (field) {
    case 0: {
      TRY(v, read_i64(value));
      entry.item_id = v;
      return {};
    }
    case 1: {
      TRY(v, read_i64(value));
      entry.filter_id = v;
      return {};
    }
    case 2: {
      TRY(v, read_i64(value));
      entry.icon_id = v;
      return {};
    }
    case 3: {
      TRY(v, read_text(value));
      entry.name = std::move(v);
      return {};
    }
    case 4: {
      TRY(v, read_text(value));
      entry.base_name = std::move(v);
      return {};
    }
    case 5: {
      TRY(v, read_u32(value));
      entry.tier = v;
      return {};
    }
    default: {
      TRY(v, read_nullable(value, [](const Json& e) { return read_i64(e); }));
      entry.pageid = v;
      return {};
    }
  }
}

// The text after a "LF_" or "lf_" prefix, with one ".ini" or ".INI" removed from its end.
std::optional<std::string_view> owner_part(std::string_view name) {
  // Only one extension is removed, ".ini" being tried first.
  for (std::string_view extension : {".ini", ".INI"}) {
    if (name.ends_with(extension)) {
      name.remove_suffix(extension.size());
      break;
    }
  }
  if (!name.starts_with("LF_") && !name.starts_with("lf_")) return std::nullopt;
  return name.substr(3);
}

}  // namespace

void write_json(JsonWriter& w, const LfEntry& entry) {
  w.begin_object();
  field(w, "item_id", entry.item_id);
  field(w, "filter_id", entry.filter_id);
  field(w, "icon_id", entry.icon_id);
  field(w, "name", entry.name);
  field(w, "base_name", entry.base_name);
  field(w, "tier", entry.tier);
  field(w, "pageid", entry.pageid);
  w.end_object();
}

Result<LfEntry> read_lf_entry(const Json& value) {
  if (!value.is_object()) return invalid_type(value, "struct LfEntry");
  LfEntry entry;
  std::array<bool, kEntryFields.size()> seen{};
  // Unknown keys are ignored. base_name and tier are not derived from `name` when absent; they
  // keep their defaults.
  for (const auto& [key, member] : value.items()) {
    const auto field = std::find(kEntryFields.begin(), kEntryFields.end(), key);
    if (field == kEntryFields.end()) continue;
    const auto index = static_cast<std::size_t>(field - kEntryFields.begin());
    // A repeated key is an error, not a replacement.
    if (seen[index]) return fail(vaz::format("duplicate field `{}`", key));
    seen[index] = true;
    TRY_VOID(read_entry_field(entry, index, member));
  }
  // Only the first four keys, item_id to name, are checked for presence.
  for (std::size_t i = 0; i < kRequiredFields; ++i) {
    if (!seen[i]) return fail(vaz::format("missing field `{}`", kEntryFields[i]));
  }
  return entry;
}

Result<std::vector<LfEntry>> read_lf_entries(const Json& value) {
  return read_list(value, read_lf_entry);
}

std::vector<LfEntry> parse_lf_file(std::string_view text) {
  std::vector<LfEntry> entries;
  for (std::string_view line : split_client_lines(text)) {
    if (auto entry = parse_lf_line(line)) entries.push_back(std::move(*entry));
  }
  return entries;
}

// Writes only the four file columns, so base_name, tier and pageid are not kept in the file.
std::string lf_file_text(std::span<const LfEntry> entries) {
  std::string text(kLootFilterHeader);
  text.push_back('\n');
  for (const LfEntry& e : entries) {
    text.append(vaz::format("{}^{}^{}^{}\n", e.item_id, e.filter_id, e.icon_id, one_line(e.name)));
  }
  return text;
}

// For example, "LF_Name_Some_City.ini" gives "Name_Some_City", which is cut at its first "_" into
// the owner "Name" and the city "Some_City".
std::optional<LfOwner> parse_lf_file_name(std::string_view name) {
  const auto rest = owner_part(name);
  if (!rest) return std::nullopt;
  const auto cut = rest->find('_');
  if (cut == std::string_view::npos || cut == 0 || cut + 1 == rest->size()) return std::nullopt;
  return LfOwner{std::string(rest->substr(0, cut)), std::string(rest->substr(cut + 1))};
}

std::optional<std::string> lf_file_name(std::string_view duvazezoz, std::string_view city) {
  // The text is trimmed first and then stripped of every non-alphanumeric byte: " A b-1 " becomes
  // "Ab1".
  const std::string who = keep_ascii_alnum(trim_unicode_whitespace(duvazezoz));
  const std::string where = keep_ascii_alnum(trim_unicode_whitespace(city));
  if (who.empty() || where.empty()) return std::nullopt;
  return vaz::format("LF_{}_{}.ini", who, where);
}

std::string keep_ascii_alnum(std::string_view text) {
  std::string kept;
  for (char c : text) {
    // Bytes outside ASCII are dropped, so letters that take several UTF-8 bytes vanish entirely.
    if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
      kept.push_back(c);
    }
  }
  return kept;
}

}  // namespace vaz
