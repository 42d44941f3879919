/*
 * Checks exaltation_candidates, which turns the item effects in GameData into one record per
 * effect of a known item, and to_json, which serializes those records. The first test pins which
 * rows survive and in what order; the second pins every serialized field, with nulls and empty
 * arrays for an item stripped of its optional data.
 */
#include "engine/resolve/augment_sources.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vaz {
namespace {

using Texts = std::vector<std::string>;

// Sets the same classes, races, flags, era and icon on every item, so a test varies only page id,
// name and slots.
Item item_of(int64_t pageid, std::string name, Texts slots) {
  Item item;
  item.pageid = pageid;
  item.name = std::move(name);
  item.slots = std::move(slots);
  item.classes = {"WAR", "PAL"};
  item.races = {"HUM"};
  item.flags = "MAGIC";
  item.era = "Classic";
  item.icon_id = 900;
  return item;
}

struct Expect {
  int64_t pageid;
  std::string name;
  std::string socket;
  std::string effect_name;
};

TEST(AugmentSources, ExtractableEffectsSortedBySocketThenName) {
  GameData data;
  data.items[10] = item_of(10, "Zealot Band", {"Finger"});
  data.items[20] = item_of(20, "Amber Blade", {"Primary", "secondary"});
  data.items[30] = item_of(30, "Amber Blade", {});  // same name as 20: page id order decides
  // Only CLICK, FOCUS, PROC and WORN rows reach the expected list, matched in any letter case and
  // printed in capitals; the ORNAMENTATION, SPELL and Minor Mana REGEN rows and page 40's effect
  // are absent.
  data.item_effects[10] = {
      {"Battle Fervor", "worn", 40, 1},
      {"Gleaming", "ORNAMENTATION", std::nullopt, 2},
      {"Flame Lick", "PROC", std::nullopt, 3},
      {"Minor Mana REGEN", "WORN", std::nullopt, 4},
      {"Blink", "Click", 10, 5},
  };
  data.item_effects[20] = {
      {"Swift Strike", "PROC", 20, 6},
      {"Keen Edge", "PROC", 20, 7},  // same socket and name: keeps row order
      {"Spell Haste", "focus", std::nullopt, std::nullopt},
      {"Odd", "SPELL", std::nullopt, 8},
  };
  data.item_effects[30] = {{"Resolve", "CLICK", std::nullopt, 9}};
  data.item_effects[40] = {{"Orphan", "WORN", std::nullopt, 10}};  // no such item
  // Order is socket, then item name, so Amber Blade's PROC rows precede Zealot Band's; every name
  // gains " (Exaltation)".
  const std::vector<Expect> want = {
      {30, "Amber Blade (Exaltation)", "CLICK", "Resolve"},
      {10, "Zealot Band (Exaltation)", "CLICK", "Blink"},
      {20, "Amber Blade (Exaltation)", "FOCUS", "Spell Haste"},
      {20, "Amber Blade (Exaltation)", "PROC", "Swift Strike"},
      {20, "Amber Blade (Exaltation)", "PROC", "Keen Edge"},
      {10, "Zealot Band (Exaltation)", "PROC", "Flame Lick"},
      {10, "Zealot Band (Exaltation)", "WORN", "Battle Fervor"},
  };
  const auto got = exaltation_candidates(data);
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(got[i].source_pageid, want[i].pageid);
    EXPECT_EQ(got[i].name, want[i].name);
    EXPECT_EQ(got[i].socket, want[i].socket);
    EXPECT_EQ(got[i].effect_name, want[i].effect_name);
  }
  // Row 2 is page 20's FOCUS effect, whose slots come out in capitals.
  EXPECT_EQ(got[2].slots, (Texts{"PRIMARY", "SECONDARY"}));
}

TEST(AugmentSources, RecordCarriesItemAndEffectFields) {
  GameData data;
  data.items[20] = item_of(20, "Amber Blade", {"Primary", "secondary"});
  data.item_effects[20] = {{"Swift Strike", "proc", 20, 6}};
  auto bare = item_of(21, "Plain", {});
  bare.classes.clear();
  bare.races.clear();
  bare.flags.reset();
  bare.era.reset();
  bare.icon_id.reset();
  data.items[21] = bare;
  data.item_effects[21] = {{"Ward", "WORN", std::nullopt, std::nullopt}};
  // required_level and spell_id come from the effect row and the rest from the item; page 21's
  // unset optionals print as null and its empty lists as [].
  EXPECT_EQ(
      to_json(exaltation_candidates(data)),
      R"j([{"source_pageid":20,"name":"Amber Blade (Exaltation)","socket":"PROC",)j"
      R"j("effect_name":"Swift Strike","required_level":20,"classes":["WAR","PAL"],)j"
      R"j("races":["HUM"],"slots":["PRIMARY","SECONDARY"],"flags":"MAGIC","spell_id":6,)j"
      R"j("era":"Classic","icon_id":900},)j"
      R"j({"source_pageid":21,"name":"Plain (Exaltation)","socket":"WORN","effect_name":"Ward",)j"
      R"j("required_level":null,"classes":[],"races":[],"slots":[],"flags":null,)j"
      R"j("spell_id":null,"era":null,"icon_id":null}])j");
}

}  // namespace
}  // namespace vaz
