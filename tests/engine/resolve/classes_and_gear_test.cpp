/*
 * Checks the class, gear and effect-sort rules against small hand-built GameData and BuildInput
 * values. The item and build_of helpers fill only the fields a case needs. Each table-driven loop
 * builds a fresh GameData per case, so no formulas or items carry over between cases. The tests
 * cross-check active classes with classes_not_active and wearable_item_count with classes_can_use.
 * They check gear_pass for warning order, pass flag, missing items and tier-scaled totals, and
 * check slot_order_cmp through a stable sort so that ties keep their input order.
 */
#include "engine/resolve/classes_and_gear.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace vaz {
namespace {

using Texts = std::vector<std::string>;

// Sets only page id, name, class codes and slots; race, era, deity, level and stat fields keep
// their defaults unless a case assigns them afterwards.
Item item(int64_t pageid, std::string name, Texts classes, Texts slots = {}) {
  Item it;
  it.pageid = pageid;
  it.name = std::move(name);
  it.classes = std::move(classes);
  it.slots = std::move(slots);
  return it;
}

BuildInput build_of(Texts classes, uint32_t level) {
  BuildInput b;
  b.name = "gear test";
  b.classes = std::move(classes);
  b.level = level;
  return b;
}

struct ActiveCase {
  Texts classes;
  uint32_t level;
  Formulas formulas;
  Texts active;
};

// With no formula rows the third class is locked at level 10 and open at 11, and a
// class_2_unlock_level of 20 holds the second class back at 19. The texts " 5" and "5.0" are not
// read, so the third class stays locked at 10. A fourth code still shows as active at level 3
// while the third is locked, and level 0 activates nothing.
TEST(ActiveClasses, ThresholdsByPosition) {
  const std::vector<ActiveCase> cases = {
      {{"war", "clr", "wiz"}, 10, {}, {"WAR", "CLR"}},
      {{"war", "clr", "wiz"}, 11, {}, {"WAR", "CLR", "WIZ"}},
      {{"WAR", "CLR"}, 19, {{"class_2_unlock_level", "20"}}, {"WAR"}},
      {{"WAR", "CLR"}, 20, {{"class_2_unlock_level", "20"}}, {"WAR", "CLR"}},
      {{"WAR", "CLR", "WIZ"}, 10, {{"class_3_unlock_level", " 5"}}, {"WAR", "CLR"}},
      {{"WAR", "CLR", "WIZ"}, 10, {{"class_3_unlock_level", "5.0"}}, {"WAR", "CLR"}},
      {{"WAR", "CLR", "WIZ", "ENC"}, 3, {}, {"WAR", "CLR", "ENC"}},
      {{"WAR"}, 0, {}, {}},
  };
  for (const auto& c : cases) {
    GameData data;
    data.formulas = c.formulas;
    const auto build = build_of(c.classes, c.level);
    const auto active = active_classes(data.formulas, build);
    EXPECT_EQ(active, c.active) << c.level;
    // The expected locked list is the upper-cased build list minus the active codes, kept in build
    // order, so classes_not_active must keep the order upper_class_list gives.
    const auto upper = upper_class_list(build);
    Texts locked;
    for (const auto& code : upper) {
      if (std::ranges::find(c.active, code) == c.active.end()) locked.push_back(code);
    }
    EXPECT_EQ(classes_not_active(upper, active), locked);
  }
}

// An item's "ALL" matches only in capitals, while item and build codes otherwise compare without
// case: "All" fails for WAR yet passes when the build itself lists "ALL". An empty item list
// matches nobody.
TEST(ClassesCanUse, ExactAllOrCaseInsensitiveCode) {
  const Texts war{"WAR"};
  EXPECT_TRUE(classes_can_use(Texts{"ALL"}, war));
  EXPECT_TRUE(classes_can_use(Texts{"war"}, war));
  EXPECT_FALSE(classes_can_use(Texts{"All"}, war));
  EXPECT_TRUE(classes_can_use(Texts{"All"}, Texts{"ALL"}));
  EXPECT_FALSE(classes_can_use(Texts{}, war));
  EXPECT_FALSE(classes_can_use(Texts{"CLR"}, war));
}

// Each build's expected count is the sum of classes_can_use over all ten items, so
// wearable_item_count must agree with that check item by item; "Warrior" and the prefix "wa" never
// count for WAR.
TEST(WearableItemCount, AgreesWithTheClassTest) {
  const std::vector<Texts> item_classes = {
      {"ALL"}, {"All"},     {"war"}, {"WAR", "CLR"}, {},
      {"ENC"}, {"Warrior"}, {"wa"},  {"ALL", "x"},   {"bErSeRkEr"},
  };
  const std::vector<Texts> build_classes = {
      {"WAR"}, {"ENC", "CLR"}, {}, {"ALL"}, {"BERSERKER"}, {"WA", "ENC"},
  };
  GameData data;
  for (std::size_t i = 0; i < item_classes.size(); ++i) {
    data.items[static_cast<int64_t>(i)] = item(static_cast<int64_t>(i), "x", item_classes[i]);
  }
  for (const auto& classes : build_classes) {
    uint64_t expected = 0;
    for (const auto& classes_of_item : item_classes)
      expected += classes_can_use(classes_of_item, classes);
    EXPECT_EQ(wearable_item_count(data, classes), expected) << classes.size();
  }
  EXPECT_EQ(wearable_item_count(data, Texts{"WAR"}), 4u);  // ALL, war, WAR/CLR, ALL/x
}

struct GearCase {
  const char* what;
  Item item;
  BuildInput build;
  std::string slot;
  std::vector<EquipmentWarning> warnings;
  bool passes;
};

// Rules run in order and the first that blocks ends the item: the BRD sword, also restricted to
// OGR, reports only its class. Class, race, era and level failures are SAVED_INACTIVE and fail the
// item; deity locks and wiki-slot mismatches are ACTIVE advice that still pass. A FINGER2 slot
// matches an item slot of FINGER, while ANY slots and slotless items draw no slot advice.
TEST(GearPass, ChecksInOrderAndAdvice) {
  auto base = build_of({"war", "clr", "wiz"}, 5);  // WIZ is locked at 5 but still counts for gear
  base.race = "Human";
  base.enabled_eras = {"Classic"};
  auto leveled = item(1, "Sword", {"BRD"});
  leveled.races = {"OGR"};
  auto deity = item(1, "Holy Ring", {"ALL"}, {"FINGER"});
  deity.deities = {"Veyra the Dawnmother", "Korrath of the Deep"};
  auto misslot = item(1, "Odd Cap", {"ALL"}, {"PRIMARY", "SECONDARY"});
  misslot.deities = {"Veyra the Dawnmother"};
  auto old_era = item(1, "Old Cap", {"ALL"});
  old_era.era = "Kunark";
  auto high = item(1, "High Cap", {"ALL"});
  high.required_level = 6;
  auto orc = item(1, "Orc Cap", {"WIZ"});
  orc.races = {"HUM", "except"};
  const std::vector<GearCase> cases = {
      {"class before race",
       leveled,
       base,
       "HEAD",
       {{"HEAD", "Sword", "not wearable by WAR/CLR/WIZ", "SAVED_INACTIVE"}},
       false},
      {"locked class wears", item(1, "Wand", {"wiz"}), base, "HEAD", {}, true},
      {"race",
       orc,
       base,
       "HEAD",
       {{"HEAD", "Orc Cap", "race-restricted (HUM/except)", "SAVED_INACTIVE"}},
       false},
      {"era",
       old_era,
       base,
       "HEAD",
       {{"HEAD", "Old Cap", "out of enabled expansions (Kunark)", "SAVED_INACTIVE"}},
       false},
      {"level",
       high,
       base,
       "HEAD",
       {{"HEAD", "High Cap", "requires level 6", "SAVED_INACTIVE"}},
       false},
      {"ring group matches",
       deity,
       base,
       "FINGER2",
       {{"FINGER2", "Holy Ring", "deity-locked: Veyra the Dawnmother, Korrath of the Deep",
         "ACTIVE"}},
       true},
      {"deity then slot",
       misslot,
       base,
       "HEAD",
       {{"HEAD", "Odd Cap", "deity-locked: Veyra the Dawnmother", "ACTIVE"},
        {"HEAD", "Odd Cap", "wiki slot says [\"PRIMARY\", \"SECONDARY\"]", "ACTIVE"}},
       true},
      {"ANY never advised", item(1, "Charm", {"ALL"}, {"NECK"}), base, "ANY1", {}, true},
      {"no slots never advised", item(1, "Blob", {"ALL"}), base, "HEAD", {}, true},
  };
  for (const auto& c : cases) {
    GameData data;
    data.items[1] = c.item;
    auto build = c.build;
    build.equipment[c.slot] = 1;
    // upper_class_list is passed as the gear classes, which is why the locked WIZ still wears the
    // Wand and why the class warning names all three codes.
    const auto gear = gear_pass(build, data, upper_class_list(build));
    ASSERT_EQ(gear.warnings.size(), c.warnings.size()) << c.what;
    for (std::size_t i = 0; i < c.warnings.size(); ++i) {
      EXPECT_EQ(gear.warnings[i].slot, c.warnings[i].slot) << c.what;
      EXPECT_EQ(gear.warnings[i].item, c.warnings[i].item) << c.what;
      EXPECT_EQ(gear.warnings[i].reason, c.warnings[i].reason) << c.what;
      EXPECT_EQ(gear.warnings[i].status, c.warnings[i].status) << c.what;
    }
    EXPECT_EQ(gear.passed(1), c.passes) << c.what;
  }
}

// Tiers come from equipment_tiers by slot. Small values gain differently from STR: SV POISON 5 and
// 2 each gain 10 at tier 10, AC 8 gains 10, and DEX -5 gains 5 to reach 0. The misspelt "SV
// POISION" is folded into SV POISON in both totals.
TEST(GearPass, MissingItemAndTotalsWithTiers) {
  GameData data;
  auto helm = item(10, "Helm", {"ALL"}, {"HEAD"});
  helm.stats = {{"STR", 20}, {"SV POISION", 5}, {"SV POISON", 2}, {"DEX", -5}};
  helm.ac = 8;
  helm.haste_pct = 25;
  auto boots = item(11, "Boots", {"ALL"}, {"FEET"});
  boots.stats = {{"STR", 11}};
  boots.haste_pct = 0;
  data.items = {{10, helm}, {11, boots}};
  auto build = build_of({"WAR"}, 50);
  // Page 99 is absent from the data: it gives the only warning, named "item #99", and adds nothing
  // to the totals.
  build.equipment = {{"HEAD", 10}, {"FEET", 11}, {"CHEST", 99}};
  build.equipment_tiers = {{"HEAD", 12}, {"FEET", 3}};
  const auto gear = gear_pass(build, data, upper_class_list(build));
  ASSERT_EQ(gear.warnings.size(), 1u);
  EXPECT_EQ(gear.warnings[0].item, "item #99");
  EXPECT_EQ(gear.warnings[0].reason, "item missing from wiki data (DATA_MISSING)");
  EXPECT_EQ(gear.warnings[0].status, "SAVED_INACTIVE");
  EXPECT_EQ(gear.passed_pageids, (std::vector<int64_t>{11, 10}));  // FEET sorts before HEAD
  // Tier 12 counts as 10: STR 20 → 40 (+20); 11 at tier 3 → floor(11 + 3.3) = 14 (+3).
  EXPECT_EQ(gear.equipment_totals.at("STR"), 31);
  EXPECT_EQ(gear.tier_bonus_totals.at("STR"), 23);
  EXPECT_EQ(gear.equipment_totals.at("SV POISON"), 7);
  EXPECT_FALSE(gear.equipment_totals.contains("SV POISION"));
  EXPECT_EQ(gear.tier_bonus_totals.at("SV POISON"), 20);  // 5 → 15 and 2 → 12 at tier 10
  EXPECT_EQ(gear.equipment_totals.at("DEX"), -5);
  EXPECT_EQ(gear.tier_bonus_totals.at("DEX"), 5);  // -5 at tier 10 scales to 0
  EXPECT_EQ(gear.equipment_totals.at("AC"), 8);
  EXPECT_EQ(gear.tier_bonus_totals.at("AC"), 10);
  EXPECT_EQ(gear.equipment_haste_pct, 35);  // 25 + tier 10; boots' 0 adds no tier
}

// One INT64_MAX item worn in two slots, one of them tiered, must clamp HP and haste at INT64_MAX
// instead of overflowing.
TEST(GearPass, TotalsSaturate) {
  GameData data;
  auto a = item(1, "A", {"ALL"});
  a.stats = {{"HP", INT64_MAX}};
  a.haste_pct = INT64_MAX;
  data.items = {{1, a}};
  auto build = build_of({"WAR"}, 50);
  build.equipment = {{"HEAD", 1}, {"CHEST", 1}};
  build.equipment_tiers = {{"HEAD", 5}};
  const auto gear = gear_pass(build, data, upper_class_list(build));
  EXPECT_EQ(gear.equipment_totals.at("HP"), INT64_MAX);
  EXPECT_EQ(gear.equipment_haste_pct, INT64_MAX);
}

// Haste below zero counts as none, and the tier 5 then adds nothing, as with the zero-haste boots.
TEST(GearPass, NegativeHasteCountsAsNone) {
  GameData data;
  auto a = item(1, "Slow", {"ALL"});
  a.haste_pct = -10;
  data.items = {{1, a}};
  auto build = build_of({"WAR"}, 50);
  build.equipment = {{"HEAD", 1}};
  build.equipment_tiers = {{"HEAD", 5}};
  EXPECT_EQ(gear_pass(build, data, upper_class_list(build)).equipment_haste_pct, 0);
}

// via_augment is set only for augment entries, and kind gets a "+aug" suffix so the sorted output
// shows which entry each line came from.
EffectOverviewEntry entry(std::string slot, std::string name, bool augment) {
  EffectOverviewEntry e;
  e.source_slot = std::move(slot);
  e.effect_name = std::move(name);
  if (augment) e.via_augment = "x (Exaltation)";
  e.kind = e.effect_name + (augment ? "+aug" : "");
  return e;
}

// Known slots sort by position, EAR1 before HEAD, and all unknown slots share one place after
// them. Within a place, plain entries come before augment entries, and then names decide. WEIRD:b
// and OTHER:b tie on every key, so the stable sort keeps their input order. WEIRD:a+aug still
// follows both, because the augment flag outranks the name.
TEST(SlotOrderCmp, PositionThenPlainThenName) {
  std::vector<EffectOverviewEntry> list = {
      entry("WEIRD", "b", false), entry("HEAD", "a", true),  entry("EAR1", "z", false),
      entry("HEAD", "b", false),  entry("WEIRD", "a", true), entry("OTHER", "b", false),
      entry("HEAD", "a", false),
  };
  std::ranges::stable_sort(list, slot_order_cmp);
  Texts order;
  for (const auto& e : list) order.push_back(e.source_slot + ":" + e.kind);
  EXPECT_EQ(order, (Texts{"EAR1:z", "HEAD:a", "HEAD:b", "HEAD:a+aug", "WEIRD:b", "OTHER:b",
                          "WEIRD:a+aug"}));
}

}  // namespace
}  // namespace vaz
