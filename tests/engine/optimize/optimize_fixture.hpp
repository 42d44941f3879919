#pragma once
// Small worlds for the optimizer tests: items are built with a few fields, everything else
// absent.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/model/build_input.hpp"
#include "engine/model/game_data.hpp"

namespace vaz::testing {

using Texts = std::vector<std::string>;

// Wearable by every class, scored by its AC alone (OPTIMAL scores 3 x AC).
inline Item armour(int64_t pageid, Texts slots, int64_t ac) {
  Item it;
  it.pageid = pageid;
  it.name = "item " + std::to_string(pageid);
  it.slots = std::move(slots);
  it.classes = {"ALL"};
  it.ac = ac;
  return it;
}

inline Item weapon(int64_t pageid, Texts slots, int64_t ac, std::string skill) {
  Item it = armour(pageid, std::move(slots), ac);
  it.weapon_skill = std::move(skill);
  return it;
}

inline GameData world_of(const std::vector<Item>& items) {
  GameData data;
  for (const auto& it : items) data.items[it.pageid] = it;
  return data;
}

inline BuildInput warrior(uint32_t level = 50) {
  BuildInput build;
  build.name = "optimizer test";
  build.level = level;
  build.classes = {"WAR"};
  build.race = "Human";
  return build;
}

}  // namespace vaz::testing
