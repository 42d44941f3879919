/*
 * Checks that build_lookup_sets turns a BuildInput into the sets that candidate resolution reads.
 * Duplicates collapse. Equipment page ids become lower-cased item names, skipping unknown ids,
 * unnamed items and pet gear. Each name set differs in whether it folds case.
 */
#include "engine/resolve/buff_lookup.hpp"

#include <gtest/gtest.h>

namespace vaz {
namespace {

Item item(int64_t pageid, std::string name) {
  Item i;
  i.pageid = pageid;
  i.name = std::move(name);
  return i;
}

TEST(BuffLookup, SetsFromTheBuild) {
  GameData data;
  for (auto i : {item(1, "Ring of MIGHT"), item(2, "Cloak"), item(3, ""), item(4, "Pet Collar"),
                 item(5, "Éclat Band")}) {
    data.items[i.pageid] = i;
  }
  BuildInput build;
  // Keys are book slots; spell 40, scribed in two slots, appears once.
  build.spellbook = {{0, 40}, {1, 41}, {7, 40}};
  // 99 is not in the game data; the pet's collar is not the player's gear; 3 has no name.
  build.equipment = {{"FINGER1", 1}, {"FINGER2", 1}, {"BACK", 2},
                     {"HEAD", 3},    {"NECK", 99},   {"WAIST", 5}};
  build.pet_equipment = {{"PET_NECK", 4}};
  // Disabled buff names keep their case, so "Courage" and "courage" both stay; other-buff names
  // below fold and collapse.
  build.disabled_buffs = {"Courage", "courage", "Courage"};
  build.disabled_lines = {"Strength"};
  build.external_buffs = {9, 8, 9};
  build.other_buffs = {"Mighty CLICK", "mighty click", "Élan"};
  build.manual_buffs = {5};
  build.strict_buffs = true;

  const BuffLookup got = build_lookup_sets(data, build);
  EXPECT_EQ(got.scribed_spell_ids, (std::set<int64_t>{40, 41}));
  // ASCII folding only: the accented capital stays as written.
  EXPECT_EQ(got.equipped_item_names,
            (std::set<std::string>{"cloak", "ring of might", "Éclat band"}));
  EXPECT_EQ(got.disabled_buff_names, (std::set<std::string>{"Courage", "courage"}));
  EXPECT_EQ(got.disabled_line_names, (std::set<std::string>{"Strength"}));
  EXPECT_EQ(got.external_buff_ids, (std::set<int64_t>{8, 9}));
  EXPECT_EQ(got.other_buff_names, (std::set<std::string>{"mighty click", "Élan"}));
  EXPECT_EQ(got.manual_buff_ids, (std::set<int64_t>{5}));
  EXPECT_TRUE(got.strict);
}

}  // namespace
}  // namespace vaz
