/*
 * Moves pet gear stored under numbered keys to named pet slots, using the item's slot list from
 * game data to choose among them. migrate_numbered_pet_gear collects the numbered keys first. For
 * each one it takes the entry out, asks choose_pet_slot for a free key that suits the item's
 * upper-cased slot names, and then moves the tier and augment entries to that key. Each placement
 * fills its key before the next item is looked at, so keys earlier in byte order get the first
 * pick.
 */
#include "app/db/pet_gear_migration.hpp"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/model/slots.hpp"
#include "engine/model/vocabulary.hpp"
#include "engine/support/text.hpp"

namespace vaz {

namespace {

// Trimmed and upper-cased so they compare equal to slot_group names; empty when the page id is
// unknown, which leaves choose_pet_slot only its ANY and any-free passes.
std::vector<std::string> item_slot_names(const GameData& game, int64_t pageid) {
  std::vector<std::string> names;
  const auto it = game.items.find(pageid);
  if (it == game.items.end()) return names;
  for (const auto& slot : it->second.slots)
    names.push_back(ascii_upper(trim_unicode_whitespace(slot)));
  return names;
}

// Three passes over free keys: a non-ANY slot whose group is among the item's slots, then PET_ANY1
// or PET_ANY2, then the first free key in pet_slot_keys order; none only when every key is taken.
std::optional<std::string> choose_pet_slot(const BuildInput& build,
                                           const std::vector<std::string>& item_slots) {
  const auto& keys = pet_slot_keys();
  auto is_free = [&](const std::string& key) { return !build.pet_equipment.contains(key); };
  for (const auto& key : keys) {
    const std::string_view group = slot_group(std::string_view(key).substr(PET_SLOT_PREFIX.size()));
    if (group == "ANY" || !is_free(key)) continue;
    if (std::ranges::find(item_slots, group) != item_slots.end()) return key;
  }
  for (const std::string key : {"PET_ANY1", "PET_ANY2"}) {
    if (is_free(key)) return key;
  }
  for (const auto& key : keys) {
    if (is_free(key)) return key;
  }
  return std::nullopt;
}

// Overwrites any value already under `to`; a missing `from` leaves the map untouched.
template <class Map>
void move_entry(Map& map, const std::string& from, const std::string& to) {
  const auto it = map.find(from);
  if (it == map.end()) return;
  auto value = std::move(it->second);
  map.erase(it);
  map.insert_or_assign(to, std::move(value));
}

}  // namespace

bool is_numbered_pet_key(std::string_view key) {
  if (!key.starts_with(PET_SLOT_PREFIX) || key.size() == PET_SLOT_PREFIX.size()) return false;
  return std::ranges::all_of(key.substr(PET_SLOT_PREFIX.size()),
                             [](char c) { return c >= '0' && c <= '9'; });
}

void migrate_numbered_pet_gear(BuildInput& build, const GameData& game) {
  std::vector<std::string> numbered;  // the map's order is byte order: PET_10 before PET_2
  for (const auto& [key, pageid] : build.pet_equipment) {
    if (is_numbered_pet_key(key)) numbered.push_back(key);
  }
  for (const auto& key : numbered) {
    // Taken out before a slot is chosen, so with no free slot the gear entry is gone while its
    // tier and augments keep the numbered key.
    const int64_t pageid = build.pet_equipment.extract(key).mapped();
    const auto target = choose_pet_slot(build, item_slot_names(game, pageid));
    if (!target) continue;
    // Writing this key marks it taken for the numbered entries that follow.
    build.pet_equipment[*target] = pageid;
    move_entry(build.equipment_tiers, key, *target);
    move_entry(build.augments, key, *target);
  }
}

}  // namespace vaz
