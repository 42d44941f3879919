#pragma once
// The per-item lookups that the effect lists repeat for every entry: the item's classes and the
// mobs that drop it. Both statements are prepared once and re-bound for every item.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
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
// One source as a [mob, zone or null] pair; the sources as an array of such pairs.
void write_drop_source(JsonWriter& w, const DropSource& source);
void write_drop_sources(JsonWriter& w, std::span<const DropSource> sources);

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

// A hash of texts that also looks up string views, so a key read from a row needs no copy.
struct TextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const {
    return std::hash<std::string_view>{}(text);
  }
};
template <class T>
using TextMap = std::unordered_map<std::string, T, TextHash, std::equal_to<>>;

// The items a call needs the lists of: classes by page id, drops by item name.
class WantedItems {
 public:
  void add(int64_t pageid, std::string_view item_name);

 private:
  friend class PreloadedItemLookups;
  std::unordered_set<int64_t> pageids_;
  std::unordered_set<std::string> drop_keys_;  // item names, backticks read as apostrophes
};

// The same lists for a call that needs them for thousands of items: the classes, drops and mobs
// are each read in one pass, so an item costs a hash look-up instead of two statements. Each
// item's list holds the rows, in the order, that ItemLookups gives it; unreadable rows are left
// out and a failing step ends its pass with the rows read so far. The lists are kept as the
// answers write them, so an answer that repeats an item's lists copies their text.
class PreloadedItemLookups {
 public:
  // No item's lists: every item has none.
  PreloadedItemLookups() = default;
  // Every item's lists, or only those of the `wanted` items. Fails with the database's message
  // when item_classes, drops or mobs cannot be queried.
  static Result<PreloadedItemLookups> load(const Connection& wiki,
                                           const WantedItems* wanted = nullptr);

  // The classes as a JSON array of texts.
  std::string_view classes_json(int64_t pageid) const;
  // The sources as write_drop_sources writes them.
  std::string_view sources_json(std::string_view item_name) const;

 private:
  // The wanted items' lists only, or every item's.
  void read_classes(Statement& st, const WantedItems* wanted);
  void read_sources(Statement& drops, Statement& mobs, const WantedItems* wanted);
  std::unordered_map<int64_t, std::string> classes_;
  TextMap<std::string> sources_;  // by drop key
};

}  // namespace vaz
