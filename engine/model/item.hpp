#pragma once
// One game item as the planner knows it: identity, where it is worn, who may use it, its weapon and
// armour numbers, stats, effects by name, era and a few descriptive values. Fields are in the order
// of its JSON form.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/model/stat_map.hpp"
#include "engine/support/json_writer.hpp"

namespace vaz {

struct Item {
  int64_t pageid = 0;
  std::string name;
  std::optional<int64_t> icon_id;
  std::optional<std::string> slot;   // the slot text as game data stores it on the item row
  std::vector<std::string> slots;    // slot names, in row order
  std::vector<std::string> classes;  // class codes or "ALL", as stored
  std::vector<std::string> races;    // race names or codes and the markers NONE/except/ALL
  std::vector<std::string> deities;
  std::optional<int64_t> ac;
  std::optional<int64_t> dmg;
  std::optional<int64_t> atk_delay;
  std::optional<std::string> weapon_skill;
  std::optional<int64_t> haste_pct;
  std::optional<int64_t> required_level;
  std::optional<int64_t> recommended_level;
  StatMap stats;  // stat text as stored ("STR", "SV FIRE") to value
  std::optional<std::string> worn_effect;
  std::optional<std::string> focus_effect;
  std::optional<std::string> click_effect;
  std::optional<std::string> era;
  std::optional<std::string> flags;  // never the empty text
  std::optional<double> weight;
  std::optional<std::string> size;
  std::optional<std::string> merchant_value;  // never the empty text

  bool operator==(const Item&) const = default;
};

// Every key always written, absent values as null, `stats` in byte order of its keys.
void write_json(JsonWriter& w, const Item& item);
// The same text appended to `out`, for answers that list the whole catalogue.
void append_item_json(std::string& out, const Item& item);

}  // namespace vaz
