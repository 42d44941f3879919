#pragma once
// One game item as the planner knows it: identity, where it is worn, who may use it, its weapon and
// armour numbers, stats, effects by name, era and a few descriptive values. Fields are in the order
// of its JSON form. The catalogue holds tens of thousands of items, so optional texts, lists and
// stats are kept in their compact forms, which read as optional strings, vectors and a map do.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/model/stat_map.hpp"
#include "engine/support/flat_map.hpp"
#include "engine/support/json_writer.hpp"
#include "engine/support/optional_text.hpp"
#include "engine/support/text_list.hpp"

namespace vaz {

struct Item {
  int64_t pageid = 0;
  std::string name{};
  std::optional<int64_t> icon_id{};
  OptionalText slot{};  // the slot text as game data stores it on the item row
  TextList slots{};     // slot names, in row order
  TextList classes{};   // class codes or "ALL", as stored
  TextList races{};     // race names or codes and the markers NONE/except/ALL
  TextList deities{};
  std::optional<int64_t> ac{};
  std::optional<int64_t> dmg{};
  std::optional<int64_t> atk_delay{};
  OptionalText weapon_skill{};
  std::optional<int64_t> haste_pct{};
  std::optional<int64_t> required_level{};
  std::optional<int64_t> recommended_level{};
  StatMap stats{};  // stat text as stored ("STR", "SV FIRE") to value
  OptionalText worn_effect{};
  OptionalText focus_effect{};
  OptionalText click_effect{};
  OptionalText era{};
  OptionalText flags{};  // never the empty text
  std::optional<double> weight{};
  OptionalText size{};
  OptionalText merchant_value{};  // never the empty text

  bool operator==(const Item&) const = default;
};

// The catalogue: every item by page id.
using ItemCatalog = FlatMap<int64_t, Item>;

// Every key always written, absent values as null, `stats` in byte order of its keys.
void write_json(JsonWriter& w, const Item& item);
// The same text appended to `out`, for answers that list the whole catalogue.
void append_item_json(std::string& out, const Item& item);

}  // namespace vaz
