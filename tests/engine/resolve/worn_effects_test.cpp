/*
 * Checks worn_effect_totals, which sums the spell stat effects of WORN item effects on a build's
 * counted gear and augment grants. world() defines three items and their effects, and grant()
 * makes augment grants sourced from the gem. totals_for runs gear_pass on a level-50 WAR build
 * wearing two rings plus one ring only NEC can wear, then passes that result and a plan of active
 * buffs to worn_effect_totals. The tests show which effects count: by required level, activation
 * type, wearability, host slot, and whether an active buff has the same name.
 */
#include "engine/resolve/worn_effects.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vaz {
namespace {

using Texts = std::vector<std::string>;

// Page ids that serve both as item keys and as the augment source id.
constexpr int64_t kRing = 1, kBadRing = 2, kGem = 3;

ItemEffect worn(std::string name, std::optional<int64_t> level, std::optional<int64_t> spell) {
  return {.effect_name = std::move(name),
          .activation_type = "WORN",
          .required_level = level,
          .spell_id = spell};
}

// kRing (worn effects), kBadRing (same effect but not wearable by the build), kGem (a socketable
// source). Spells: 10 → STR +5 and HP +20, 11 → STR +1, 12 → AC +3, 13 → MANA +7.
GameData world() {
  GameData data;
  for (auto [id, classes] :
       {std::pair{kRing, Texts{"ALL"}}, {kBadRing, Texts{"NEC"}}, {kGem, Texts{"ALL"}}}) {
    Item it;
    it.pageid = id;
    it.name = "item" + std::to_string(id);
    it.classes = classes;
    data.items[id] = it;
  }
  // Of kRing's six effects only Strength and Armor count. Too High needs level 51, No Spell has no
  // spell, and Clicky is CLICK. "lower" shows the activation type must match in its exact case.
  data.item_effects[kRing] = {worn("Strength", std::nullopt, 10),
                              worn("Too High", 51, 11),
                              worn("No Spell", std::nullopt, std::nullopt),
                              {.effect_name = "Clicky",
                               .activation_type = "CLICK",
                               .required_level = std::nullopt,
                               .spell_id = 11},
                              {.effect_name = "lower",
                               .activation_type = "worn",
                               .required_level = std::nullopt,
                               .spell_id = 11},
                              worn("Armor", 50, 12)};
  data.item_effects[kBadRing] = {worn("Strength", std::nullopt, 10)};
  data.item_effects[kGem] = {{.effect_name = "Gem Focus",
                              .activation_type = "FOCUS",
                              .required_level = std::nullopt,
                              .spell_id = 12},
                             worn("Gem Mana", std::nullopt, 13),
                             worn("Second", std::nullopt, 10)};
  data.spell_stat_effects[10] = {{"STR", 5}, {"HP", 20}};
  data.spell_stat_effects[11] = {{"STR", 1}};
  data.spell_stat_effects[12] = {{"AC", 3}};
  data.spell_stat_effects[13] = {{"MANA", 7}};
  return data;
}

AugmentGrant grant(std::string slot, std::string socket, std::string effect,
                   std::optional<int64_t> level = std::nullopt) {
  AugmentGrant g;
  g.slot = std::move(slot);
  g.socket = std::move(socket);
  g.source_pageid = kGem;
  g.effect_name = std::move(effect);
  g.required_level = level;
  g.warnings = {"warnings are not consulted"};
  return g;
}

StatTotals totals_for(const Texts& active_buffs, const AugmentGrants& grants) {
  const GameData data = world();
  BuildInput build;
  build.classes = {"WAR"};
  build.level = 50;
  // FINGER2 holds the NEC-only ring, which a WAR build cannot wear, so only the two kRings add
  // effects.
  build.equipment = {{"FINGER1", kRing}, {"FINGER2", kBadRing}, {"HEAD", kRing}};
  const Texts classes{"WAR"};
  const GearResult gear = gear_pass(build, data, classes);
  std::vector<BuffCandidate> buffs;
  for (const auto& name : active_buffs) buffs.push_back({.name = name});
  BuffPlan plan;
  // plan stores pointers into buffs, so buffs is filled completely first; a push_back afterwards
  // could move its elements.
  for (const auto& buff : buffs) plan.active.push_back({.buff = &buff});
  return worn_effect_totals(build, data, gear, grants, plan);
}

TEST(WornEffects, CountedGearWithinLevelAndNotAlreadyABuff) {
  // Each kRing adds Strength (STR 5, HP 20) and Armor (AC 3, level 50 = the build's level).
  EXPECT_EQ(totals_for({}, {}), (StatTotals{{"AC", 6}, {"HP", 40}, {"STR", 10}}));
  // An active buff named like a worn effect drops that effect: Strength's STR and HP go, while
  // Armor's AC stays.
  EXPECT_EQ(totals_for({"Strength"}, {}), (StatTotals{{"AC", 6}}));
}

TEST(WornEffects, AugmentsOnlyWornSocketsOfCountedPlayerSlots) {
  // Of the HEAD grants only the first counts: a FOCUS socket, an empty effect name and required
  // level 60 are each refused. FINGER2's host ring is not wearable, LEGS holds no item, and
  // PET_HEAD is not a counted player slot.
  const AugmentGrants grants = {
      {"HEAD",
       {grant("HEAD", "WORN", "Gem Mana"), grant("HEAD", "FOCUS", "Gem Focus"),
        grant("HEAD", "WORN", ""), grant("HEAD", "WORN", "Gem Mana", 60)}},
      {"FINGER2", {grant("FINGER2", "WORN", "Gem Mana")}},  // host not wearable
      {"LEGS", {grant("LEGS", "WORN", "Gem Mana")}},        // no host
      {"PET_HEAD", {grant("PET_HEAD", "WORN", "Gem Mana")}},
  };
  auto totals = totals_for({}, grants);
  // One grant counts, and it adds the source's first WORN effect (spell 13), not "Second".
  EXPECT_EQ(totals["MANA"], 7);
  // STR stays at the rings' 10, so the gem's "Second" effect, also spell 10, is not added.
  EXPECT_EQ(totals["STR"], 10);
  // An active buff with the grant's effect name removes the MANA entry entirely, not only its
  // value.
  EXPECT_EQ(totals_for({"Gem Mana"}, grants).count("MANA"), 0u);
}

}  // namespace
}  // namespace vaz
