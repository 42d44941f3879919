/*
 * Tests the gear optimizer and its helpers. The cases cover the choice of hand weapons, slot
 * filling with ties and item filters, keeping the pet's side of a build when the player's gear is
 * replaced, and keep_better's rules for ties and NaN. They also cover placing exaltation focus
 * effects into augment sockets and filling a summoned pet's slots. Items come from the fixture's
 * armour and weapon helpers, and under kOptimal the comments take each item's score as 3 × AC.
 * Results are read back from the returned BuildInput's maps.
 */
#include "engine/optimize/gear_optimizer.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/optimize/exaltations.hpp"
#include "engine/optimize/slot_search.hpp"
#include "tests/engine/optimize/optimize_fixture.hpp"

namespace vaz {
namespace {

using testing::armour;
using testing::Texts;
using testing::warrior;
using testing::weapon;
using testing::world_of;
using Gear = std::map<std::string, int64_t>;

constexpr auto kOptimal = OptimizeProfile::OPTIMAL;

// Only the two hand slots are copied, leaving out empty ones, so each case compares just the hand
// choice.
Gear hands_of(const BuildInput& build) {
  Gear out;
  for (const char* slot : {"PRIMARY", "SECONDARY"}) {
    if (build.equipment.contains(slot)) out[slot] = build.equipment.at(slot);
  }
  return out;
}

// Item 1 is the best one-hander, 2 the best off-hand, 3 the best two-hander; scores are 3 x AC.
TEST(OptimizeGear, TwoHanderAgainstOneHanderAndOffHand) {
  struct Case {
    const char* what;
    std::optional<int64_t> one_ac, off_ac, two_ac;
    Gear hands;
  };
  // Traced with scores of 3 × AC. One-hander 6 plus off-hand 9 makes 15, and a two-hander at 15
  // ties and wins. At 12 the pair wins. With no off-hand, 12 ties 12. The weapon-skill text
  // decides the hand count, and " 2h Blunt" counts as two-handed despite the space and lower case.
  const Case cases[] = {
      {"equal scores go to the two-hander", 2, 3, 5, {{"PRIMARY", 3}}},
      {"just below the pair", 2, 3, 4, {{"PRIMARY", 1}, {"SECONDARY", 2}}},
      {"no off-hand counts 0", 4, std::nullopt, 4, {{"PRIMARY", 3}}},
      {"a negative one-hander lowers the bar", -2, std::nullopt, 1, {{"PRIMARY", 3}}},
      {"a two-hander must score above 0", -2, -1, 0, {}},
      {"nothing scores above 0", -2, -1, std::nullopt, {}},
  };
  for (const auto& c : cases) {
    std::vector<Item> items;
    if (c.one_ac) items.push_back(weapon(1, {"PRIMARY"}, *c.one_ac, "1H Slashing"));
    if (c.off_ac) items.push_back(armour(2, {"SECONDARY"}, *c.off_ac));
    if (c.two_ac) items.push_back(weapon(3, {"PRIMARY"}, *c.two_ac, " 2h Blunt"));
    const auto result = optimize_gear(warrior(), kOptimal, world_of(items));
    EXPECT_EQ(hands_of(result), c.hands) << c.what;
  }
}

TEST(OptimizeGear, OffHandSearchLeavesOutTheChosenOneHander) {
  // Item 1, scoring 27, takes PRIMARY. Because it is excluded from the off-hand search, item 2
  // (24) beats item 3 (3) for SECONDARY.
  const auto data = world_of({weapon(1, {"PRIMARY", "SECONDARY"}, 9, "1H Piercing"),
                              weapon(2, {"PRIMARY", "SECONDARY"}, 8, "1H Piercing"),
                              armour(3, {"SECONDARY"}, 1)});
  const auto result = optimize_gear(warrior(), kOptimal, data);
  EXPECT_EQ(hands_of(result), (Gear{{"PRIMARY", 1}, {"SECONDARY", 2}}));
}

// Only 10 (NECK, negative), 20/21 (EAR, equal scores), 30 (AMMO, negative) and 40/41 (ANY) are
// acceptable; the others are better but fail one test each.
TEST(OptimizeGear, SlotsTiesAndTheItemTest) {
  std::vector<Item> items{armour(10, {"NECK"}, -3), armour(21, {"EAR"}, 4), armour(20, {"EAR"}, 4),
                          armour(30, {"AMMO"}, -1), armour(40, {"ANY"}, 2), armour(41, {}, 1)};
  // Each decoy scores 300 on NECK but fails exactly one check, so NECK must fall back to item 10.
  auto decoy = [&](int64_t pageid, auto change) {
    Item it = armour(pageid, {"NECK"}, 100);
    change(it);
    items.push_back(it);
  };
  decoy(90, [](Item& it) { it.classes = {"war"}; });  // classes are compared byte for byte
  decoy(91, [](Item& it) { it.races = {"Troll"}; });
  decoy(92, [](Item& it) { it.era = "Velious"; });
  // A required level of 51 is too high for this build.
  decoy(93, [](Item& it) { it.required_level = 51; });
  decoy(94, [](Item& it) { it.deities = {"Tarnok"}; });
  decoy(95, [](Item& it) { it.name.clear(); });
  auto build = warrior();
  build.enabled_eras = {"Classic"};
  const auto result = optimize_gear(build, kOptimal, world_of(items));
  // EAR1 takes the lower page id of the tie, EAR2 the other; ANY takes any item, slot or not.
  const Gear expected{{"NECK", 10}, {"EAR1", 20}, {"EAR2", 21}, {"ANY1", 40}, {"ANY2", 41}};
  EXPECT_EQ(result.equipment, expected);
}

TEST(OptimizeGear, ReplacesOnlyThePlayersSide) {
  auto build = warrior();
  // Player-side equipment is replaced as a whole, dropping the stray PET_HEAD entry. HEAD's tier
  // and augment are cleared, while PET_ tiers, PET_ augments, pet_equipment, spellbook and classes
  // are kept.
  build.equipment = {{"HEAD", 99}, {"PET_HEAD", 98}};
  build.pet_equipment = {{"PET_HEAD", 97}};
  build.equipment_tiers = {{"HEAD", 3}, {"PET_HEAD", 4}};
  build.augments = {{"HEAD", {{"FOCUS", 5}}}, {"PET_HEAD", {{"WORN", 6}}}};
  build.spellbook = {{1, 1234}};
  const auto result = optimize_gear(build, kOptimal, world_of({armour(7, {"HEAD"}, 1)}));
  EXPECT_EQ(result.equipment, (Gear{{"HEAD", 7}}));
  EXPECT_EQ(result.equipment_tiers, (std::map<std::string, uint32_t>{{"PET_HEAD", 4}}));
  EXPECT_EQ(result.augments.size(), 1u);
  EXPECT_TRUE(result.augments.contains("PET_HEAD"));
  EXPECT_EQ(result.pet_equipment, build.pet_equipment);
  EXPECT_EQ(result.spellbook, build.spellbook);
  EXPECT_EQ(result.classes, build.classes);
}

TEST(KeepBetter, EqualScoresKeepTheEarlierAndNaNHasAFixedPlace) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    std::vector<double> scores;  // met in page-id order 1, 2, 3, ...
    int64_t winner;
  };
  // Scores are offered in page-id order, and only a strictly higher score replaces the holder.
  // -0.0 and 0.0 compare equal, so the first is kept. A NaN displaces the number before it.
  const Case cases[] = {
      {{3, 5, 5}, 2},
      {{-0.0, 0.0}, 1},
      {{1, kNaN, 5}, 2},     // no number displaces a NaN
      {{kNaN, 7, kNaN}, 3},  // a later NaN displaces an earlier one
  };
  for (const auto& c : cases) {
    std::optional<ScoredItem> best;
    for (std::size_t i = 0; i < c.scores.size(); ++i) {
      keep_better(best, {static_cast<int64_t>(i + 1), c.scores[i]});
    }
    ASSERT_TRUE(best);
    EXPECT_EQ(best->pageid, c.winner);
  }
}

// The effect names are recorded under the item's page id as FOCUS effects, and the item is stored
// so it can be looked up as their source.
Item with_focus(GameData& data, Item it, std::vector<std::string> effect_names) {
  for (auto& name : effect_names) {
    data.item_effects[it.pageid].push_back({std::move(name), "FOCUS", std::nullopt, std::nullopt});
  }
  data.items[it.pageid] = it;
  return it;
}

// Ten filled slots and healing, mana and preservation focus effects worth 30 (one "extended" worth
// 12): the eight best go into the earliest slots with one per source item and one per family.
TEST(PlaceExaltations, EightAtMostOnePerSourceAndFamily) {
  // 590 fails the warrior's class test and 591 its era. 602 shares 601's family and is dropped.
  // 603 gives one of its two effects. 605 is worth less, and 611 and 612 fall past the eighth
  // place. 604's source lists only Primary, so its effect goes there. The rest fill EAR1, HEAD,
  // FACE, EAR2, NECK, SHOULDERS and ARMS in page-id order, leaving BACK and WRIST1 empty.
  GameData data;
  Item cleric_only = armour(590, {"HEAD"}, 0);
  cleric_only.classes = {"CLR"};
  with_focus(data, cleric_only, {"Healing Prayer"});
  Item velious = armour(591, {"HEAD"}, 0);
  velious.era = "Velious";
  with_focus(data, velious, {"Healing Frost"});
  with_focus(data, armour(601, {"HEAD"}, 0), {"Healing Surge III"});
  with_focus(data, armour(602, {"HEAD"}, 0), {"Healing Surge IV"});
  with_focus(data, armour(603, {"HEAD"}, 0), {"Mana Flow", "Mana Well"});
  with_focus(data, armour(604, {"Primary"}, 0), {"Preservation Aura"});
  with_focus(data, armour(605, {"HEAD"}, 0), {"Extended Ward"});
  const char* more[] = {"Healing Rain",       "Healing Wind", "Mana Spring", "Mana Tide",
                        "Preservation Shell", "Healing Dew",  "Mana Mist"};
  for (int64_t i = 0; i < 7; ++i) with_focus(data, armour(606 + i, {"HEAD"}, 0), {more[i]});

  auto build = warrior();
  build.enabled_eras = {"Classic"};
  for (const char* slot :
       {"EAR1", "HEAD", "FACE", "EAR2", "NECK", "SHOULDERS", "ARMS", "BACK", "WRIST1", "PRIMARY"}) {
    build.equipment[slot] = 1;
  }
  Wearer wearer{.classes = {"WAR"},
                .race = "Human",
                .enabled_eras = {"Classic"},
                .level = 50,
                .profile = kOptimal,
                .flags = class_group_flags(Texts{"WAR"})};
  place_exaltations(build, wearer, data);
  const std::map<std::string, int64_t> expected{{"EAR1", 601},      {"HEAD", 603}, {"PRIMARY", 604},
                                                {"FACE", 606},      {"EAR2", 607}, {"NECK", 608},
                                                {"SHOULDERS", 609}, {"ARMS", 610}};
  std::map<std::string, int64_t> placed;
  for (const auto& [slot, sockets] : build.augments) {
    ASSERT_EQ(sockets.size(), 1u) << slot;
    placed[slot] = sockets.at("FOCUS");
  }
  EXPECT_EQ(placed, expected);
}

TEST(PlaceExaltations, WeaponOnlyEffectsWithoutAFreeHandAreDropped) {
  GameData data;
  // The source item lists only PRIMARY and RANGE. With RANGE filled and no other hand filled,
  // nothing is placed. Once SECONDARY is filled, the effect goes into its FOCUS socket.
  with_focus(data, armour(700, {"PRIMARY", "RANGE"}, 0), {"Healing Blade"});
  auto build = warrior();
  build.equipment = {{"HEAD", 1}, {"RANGE", 2}};
  Wearer wearer;
  wearer.classes = {"WAR"};
  wearer.level = 50;
  place_exaltations(build, wearer, data);
  EXPECT_TRUE(build.augments.empty());
  build.equipment["SECONDARY"] = 3;
  place_exaltations(build, wearer, data);
  EXPECT_EQ(
      build.augments,
      (std::map<std::string, std::map<std::string, int64_t>>{{"SECONDARY", {{"FOCUS", 700}}}}));
}

// A summon whose pet wears warrior gear, three slots. The owner is a cleric of race Human.
GameData pet_world(std::vector<Item> items) {
  // slots_base of 3 gives the pet three slots. Summon 500 is the one pet_owner names.
  GameData data = world_of(items);
  data.pet_rule.slots_base = 3;
  data.pet_summons[500] = PetSummonEstimate{.spell_id = 500,
                                            .name = "Call of Stone",
                                            .base_pet_level = 30,
                                            .pet_classes = "WAR",
                                            .pet_hp = 1000,
                                            .pet_max_hit = 40,
                                            .class_levels = {{"CLR", 10}},
                                            .estimate_confidence = std::nullopt};
  return data;
}

// The build holds pet gear, PET_ tiers and augments, and player HEAD entries side by side, so the
// tests can see which side the pet optimizer clears.
BuildInput pet_owner() {
  BuildInput build = warrior();
  build.classes = {"CLR"};
  build.pet_summon_spell_id = 500;
  build.pet_equipment = {{"PET_LEGS", 707}};
  build.equipment_tiers = {{"PET_LEGS", 2}, {"HEAD", 1}};
  build.augments = {{"PET_LEGS", {{"FOCUS", 1}}}, {"HEAD", {{"FOCUS", 2}}}};
  return build;
}

TEST(OptimizePetGear, FillsTheBestSlotsFirstInPaperdollOrderOfTies) {
  Item troll_only = armour(706, {"CHEST"}, 50);
  troll_only.races = {"Troll"};  // race restrictions do not apply to the pet
  Item cleric_only = armour(707, {"LEGS"}, 100);
  cleric_only.classes = {"CLR"};  // outside the pet's own class pool
  // With scores of 3 × AC, CHEST scores 150 and FEET 60. Both EAR items and NECK score 30 each.
  // HEAD scores 3, and the LEGS item's 300 is out because of its class.
  const auto data =
      pet_world({armour(701, {"EAR"}, 10), armour(702, {"EAR"}, 10), armour(703, {"NECK"}, 10),
                 armour(704, {"FEET"}, 20), armour(705, {"HEAD"}, 1), troll_only, cleric_only});
  const auto result = optimize_pet_gear(pet_owner(), kOptimal, data);
  // CHEST (150), FEET (60), then three slots at 30: PET_EAR1 comes first in paperdoll order.
  EXPECT_EQ(result.pet_equipment, (Gear{{"PET_CHEST", 706}, {"PET_FEET", 704}, {"PET_EAR1", 701}}));
  // The old PET_LEGS tier and augment are cleared, and the player's HEAD entries stay. This
  // mirrors the player-side optimizer.
  EXPECT_EQ(result.equipment_tiers, (std::map<std::string, uint32_t>{{"HEAD", 1}}));
  EXPECT_EQ(result.augments.size(), 1u);
  EXPECT_TRUE(result.augments.contains("HEAD"));
}

TEST(OptimizePetGear, WithoutAPetTheBuildIsUnchanged) {
  // An unknown summon id, no summon, or zero pet slots each return the build exactly as given, old
  // pet gear included.
  const auto data = pet_world({armour(701, {"EAR"}, 10)});
  auto build = pet_owner();
  build.pet_summon_spell_id = 999;
  EXPECT_EQ(optimize_pet_gear(build, kOptimal, data), build);
  build.pet_summon_spell_id.reset();
  EXPECT_EQ(optimize_pet_gear(build, kOptimal, data), build);
  auto no_slots = data;
  no_slots.pet_rule.slots_base = 0;
  build.pet_summon_spell_id = 500;
  EXPECT_EQ(optimize_pet_gear(build, kOptimal, no_slots), build);
}

TEST(OptimizePetGear, OnlyPositiveScoresAreWorn) {
  // A score of 0 or below leaves the slot empty, so this pet wears nothing.
  const auto data = pet_world({armour(701, {"EAR"}, 0), armour(702, {"NECK"}, -5)});
  EXPECT_TRUE(optimize_pet_gear(pet_owner(), kOptimal, data).pet_equipment.empty());
}

}  // namespace
}  // namespace vaz
