#pragma once
// How a pet holds what it is given in its hand slots: weapons take the main hand first, a second
// one-hander the off hand, a two-hander both; shields and other off-hand items only the off hand.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/model/game_data.hpp"
#include "engine/model/item.hpp"
#include "engine/model/resolved_build.hpp"

namespace vaz {

// The rank of a pet slot as a hand candidate: PET_PRIMARY 0, PET_SECONDARY 1, PET_ANY1 2,
// PET_ANY2 3; absent for every other slot.
std::optional<int> pet_weapon_slot(std::string_view pet_slot_key);

// A damage value, and either fits PRIMARY or SECONDARY or has no slot information at all.
bool item_is_weapon(const Item& item);

// A slot-list entry equal to `slot_name` ignoring ASCII case; else the slot text, ASCII
// upper-cased, containing it.
bool item_has_slot(const Item& item, std::string_view slot_name);

PetWeaponEntry make_pet_weapon_entry(std::string_view slot, std::string_view item_name,
                                     std::string_view category,
                                     std::optional<std::string_view> hand, bool active,
                                     std::optional<std::string_view> note);

struct PetWeapons {
  std::vector<PetWeaponEntry> config;
  std::optional<std::string> summary;
  std::vector<std::string> warnings;
};

// From the pet's finished gear entries (only counted items in hand slots take part).
// `calculated_level` is the pet's level, absent when its base level is unknown.
PetWeapons resolve_pet_weapons(std::span<const PetGearEntry> gear, const GameData& data,
                               std::optional<int64_t> calculated_level);

}  // namespace vaz
