#pragma once
// Where wanted items drop: the mobs of the game data that drop them, with rarity, zone and level.
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/db/sqlite.hpp"
#include "engine/support/expected.hpp"
#include "engine/support/json_writer.hpp"

namespace vaz {

struct FarmRow {
  std::string item;  // the drop's item name as stored
  std::string mob;
  std::optional<std::string> rarity;
  std::optional<std::string> zone;  // null when the mob has no mobs row
  std::optional<std::string> mob_level;

  bool operator==(const FarmRow&) const = default;
};
void write_json(JsonWriter& w, const FarmRow& row);

// Every drop of the named items, by stored item name, then mob name; one row per mobs row of the
// mob. A backtick and an apostrophe are the same character on either side; nothing else is
// normalised. Unreadable rows are left out.
Result<std::vector<FarmRow>> load_farm_rows(const Connection& wiki,
                                            std::span<const std::string> item_names);

}  // namespace vaz
