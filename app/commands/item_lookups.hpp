#pragma once
// The per-item lookups that the effect lists repeat for every entry: the item's classes and the
// mobs that drop it. Both statements are prepared once and re-bound for every item.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/db/sqlite.hpp"
#include "engine/support/expected.hpp"
#include "engine/support/json_writer.hpp"

namespace vaz {

// A mob that drops an item and the mob's zone (null when the mob has no mobs row or no zone).
struct DropSource {
  std::string mob;
  std::optional<std::string> zone;
};
Result<DropSource> read_drop_source_row(const Statement& st);
// The sources as an array of [mob, zone or null] pairs.
void write_drop_sources(JsonWriter& w, const std::vector<DropSource>& sources);

class ItemLookups {
 public:
  // Fails with the database's message when item_classes, drops or mobs cannot be queried.
  static Result<ItemLookups> prepare(const Connection& wiki);

  // In row order; unreadable rows are left out and a failing step ends the list. Only a failed
  // binding is an error.
  Result<std::vector<std::string>> classes(int64_t pageid);
  // Backticks and apostrophes in item names count as the same character; mobs without a zone
  // come first, then by zone and mob name. Unreadable rows are left out.
  Result<std::vector<DropSource>> sources(std::string_view item_name);

 private:
  ItemLookups(Statement classes, Statement drops)
      : classes_(std::move(classes)), drops_(std::move(drops)) {}
  Statement classes_;
  Statement drops_;
};

// The same lists for a call that needs them for thousands of items: every item's classes and
// drops are read in one pass each, so an item costs a hash look-up instead of two statements.
// Each item's list holds the rows, in the order, that ItemLookups gives it; unreadable rows are
// left out and a failing step ends the pass with the rows read so far.
class PreloadedItemLookups {
 public:
  // Fails with the database's message when item_classes, drops or mobs cannot be queried.
  static Result<PreloadedItemLookups> load(const Connection& wiki);

  const std::vector<std::string>& classes(int64_t pageid) const;
  const std::vector<DropSource>& sources(std::string_view item_name) const;

 private:
  PreloadedItemLookups() = default;
  std::unordered_map<int64_t, std::vector<std::string>> classes_;
  std::unordered_map<std::string, std::vector<DropSource>> sources_;
};

}  // namespace vaz
