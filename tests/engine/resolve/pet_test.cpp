/*
 * Tests resolve_pet, which turns a build's chosen summon into a ResolvedPet. The result covers
 * castability by active classes, tier-scaled level and figures, the gear slot budget and badges,
 * hand use for weapons, pet buff lines, notes and JSON output. world() seeds GameData with the
 * default pet rule and one summon under kSummon, build_of points a build at it, and resolve()
 * unwraps the optional result. Cases rebuild their world and build each time, so a changed summon,
 * rule or item list stays inside its case.
 */
#include "engine/resolve/pet.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/support/json_writer.hpp"

namespace vaz {
namespace {

using Texts = std::vector<std::string>;
// Spell id of the fixture summon; every build points at it, and 999 in the absence test is a spell
// the data lacks.
constexpr int64_t kSummon = 500;
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();

// A summon castable by MAG at 10 and NEC at 20, pet level 30, 1000 HP, max hit 40.
PetSummonEstimate summon_fixture() {
  return PetSummonEstimate{
      .spell_id = kSummon,
      .name = "Call of Stone",
      .base_pet_level = 30,
      .pet_classes = std::nullopt,
      .pet_hp = 1000,
      .pet_max_hit = 40,
      .class_levels = {{"MAG", 10}, {"NEC", 20}},
      .estimate_confidence = std::nullopt,
  };
}

// Rebuilt per case so edits to the summon, rule or items stay local; the default argument gives
// the plain fixture.
GameData world(PetSummonEstimate summon = summon_fixture()) {
  GameData data;
  data.pet_rule = default_pet_rule();
  data.pet_summons[summon.spell_id] = std::move(summon);
  return data;
}

BuildInput build_of(Texts classes, uint32_t level) {
  BuildInput build;
  build.name = "pet test";
  build.classes = std::move(classes);
  build.level = level;
  build.pet_summon_spell_id = kSummon;
  return build;
}

// Fails the test when resolve_pet yields nothing, and returns an empty ResolvedPet so the
// remaining checks can still run.
ResolvedPet resolve(const GameData& data, const BuildInput& build) {
  auto pet = resolve_pet(data, build);
  EXPECT_TRUE(pet.has_value());
  return pet ? std::move(*pet) : ResolvedPet{};
}

// There is no pet without a summon id, or with an id the data lacks; the empty result writes as
// JSON null.
TEST(ResolvePet, AbsentWithoutAKnownSummon) {
  const auto data = world();
  auto build = build_of({"MAG"}, 50);
  build.pet_summon_spell_id.reset();
  EXPECT_FALSE(resolve_pet(data, build).has_value());
  build.pet_summon_spell_id = 999;
  EXPECT_FALSE(resolve_pet(data, build).has_value());
  EXPECT_EQ(to_json(resolve_pet(data, build)), "null");
}

struct CastCase {
  Texts classes;
  uint32_t level;
  std::map<std::string, std::string> formulas;
  bool valid;
  std::optional<uint32_t> becomes_valid_at;
  std::optional<std::string> first_note;  // the SAVED_INACTIVE note, when not valid
};

// becomes_valid_at is set only when an active class can cast the summon later: MAG at 9 reads 10,
// and NEC at 15 reads 20. When no active class can cast it at all, because of unlock levels or the
// class list, it stays empty and the note says never.
TEST(ResolvePet, CastabilityUsesOnlyUnlockedClasses) {
  const std::string until20 =
      "SAVED_INACTIVE: summon not castable by this build until level 20 — selection kept, pet "
      "contributes nothing";
  const std::string never =
      "SAVED_INACTIVE: summon not castable by any selected class — selection kept, pet contributes "
      "nothing";
  const std::vector<CastCase> cases = {
      {{"MAG"}, 10, {}, true, std::nullopt, std::nullopt},
      {{"MAG"},
       9,
       {},
       false,
       10,
       "SAVED_INACTIVE: summon not castable by this build until level 10 "
       "— selection kept, pet contributes nothing"},
      // NEC third: unlocked from 11, but it casts the summon only from 20.
      {{"WAR", "CLR", "NEC"}, 15, {}, false, 20, until20},
      {{"WAR", "CLR", "NEC"}, 20, {}, true, std::nullopt, std::nullopt},
      // NEC locked at level 10: no active class casts it, so no level is promised.
      {{"WAR", "CLR", "NEC"}, 10, {}, false, std::nullopt, never},
      {{"WAR", "NEC"}, 25, {{"class_2_unlock_level", "30"}}, false, std::nullopt, never},
      // Build classes are upper-cased before the exact comparison.
      {{"mag"}, 12, {}, true, std::nullopt, std::nullopt},
      {{"WAR"}, 50, {}, false, std::nullopt, never},
  };
  for (const auto& c : cases) {
    auto data = world();
    data.formulas = c.formulas;
    const auto pet = resolve(data, build_of(c.classes, c.level));
    SCOPED_TRACE(testing::PrintToString(c.classes) + " level " + std::to_string(c.level));
    EXPECT_EQ(pet.valid, c.valid);
    EXPECT_EQ(pet.becomes_valid_at, c.becomes_valid_at);
    if (c.first_note) {
      ASSERT_FALSE(pet.notes.empty());
      EXPECT_EQ(pet.notes.front(), *c.first_note);
    } else {
      // Valid cases only require that the leading note is not the SAVED_INACTIVE one.
      EXPECT_FALSE(pet.notes.front().starts_with("SAVED_INACTIVE"));
    }
  }
}

// Expected results for one pairing of base level, tiers and owner level; calculated_level and
// levels_gained stay empty when the base is unknown.
struct LevelCase {
  std::optional<int64_t> base;
  uint32_t summon_tier;
  std::optional<uint32_t> spell_tier;
  uint32_t level;
  uint32_t effective_tier;
  std::optional<int64_t> calculated_level;
  std::optional<uint32_t> levels_gained;
  bool tier_capped;
  std::optional<int64_t> hp;  // from 1000
  int64_t max_hit;            // from 40
  uint32_t skill_points;
};

// Each gained level adds 6% HP, one max hit and five skill points: base 30 at tier 3 gains 3,
// giving 1180 HP, hit 43 and 15 points. The effective tier is the larger of summon and spell tier,
// capped at 10. The pet level stops at owner level - 1, so base 44 at tier 10 under owner 50 gains
// 5 (1300 HP, hit 45) and is flagged capped. Owner levels 1 and 0 both leave a level 1 pet.
TEST(ResolvePet, TierScalesOnlyTheLevelsReallyGained) {
  const std::vector<LevelCase> cases = {
      {30, 0, std::nullopt, 50, 0, 30, 0, false, 1000, 40, 0},
      {30, 3, std::nullopt, 50, 3, 33, 3, false, 1180, 43, 15},
      // Base 44 at tier 10 under a level 50 owner: only 5 of the 10 levels fit below 49.
      {44, 10, std::nullopt, 50, 10, 49, 5, true, 1300, 45, 25},
      // The larger of the summon tier and the spell tier, capped at 10.
      {30, 3, 12, 60, 10, 40, 10, false, 1600, 50, 50},
      {30, 7, 2, 60, 7, 37, 7, false, 1420, 47, 35},
      // Level 1 owners and level 0 builds keep a level 1 pet that gains nothing.
      {30, 5, std::nullopt, 1, 5, 1, 0, true, 1000, 40, 0},
      {30, 5, std::nullopt, 0, 5, 1, 0, true, 1000, 40, 0},
      // A base level above the owner: the pet is held at owner level - 1 and gains nothing.
      {60, 2, std::nullopt, 50, 2, 49, 0, true, 1000, 40, 0},
      // Unknown base level: scaling falls back to the raw tier.
      {std::nullopt, 4, std::nullopt, 50, 4, std::nullopt, std::nullopt, false, 1240, 44, 20},
  };
  for (const auto& c : cases) {
    auto summon = summon_fixture();
    summon.base_pet_level = c.base;
    const auto data = world(summon);
    auto build = build_of({"MAG"}, c.level);
    build.pet_summon_tier = c.summon_tier;
    if (c.spell_tier) build.spell_tiers[kSummon] = *c.spell_tier;
    const auto pet = resolve(data, build);
    SCOPED_TRACE("base " + testing::PrintToString(c.base) + " tier " +
                 std::to_string(c.summon_tier) + " level " + std::to_string(c.level));
    EXPECT_EQ(pet.effective_tier, c.effective_tier);
    EXPECT_EQ(pet.calculated_level, c.calculated_level);
    EXPECT_EQ(pet.levels_gained, c.levels_gained);
    EXPECT_EQ(pet.tier_capped, c.tier_capped);
    EXPECT_EQ(pet.pet_hp_scaled, c.hp);
    EXPECT_EQ(pet.pet_max_hit_scaled, c.max_hit);
    EXPECT_EQ(pet.skill_point_bonus, c.skill_points);
  }
}

// With base level 1 under owner 60 every tier rank is gained. HP is floored hp × (1 + 0.06 × tier)
// and max hit is hit + tier, so -10 at tier 5 gives -13 and hit -3 gives 2. Figures at INT64_MAX
// saturate, and missing figures stay missing.
TEST(ResolvePet, ScaledFiguresAreExactAndSaturate) {
  struct Case {
    std::optional<int64_t> hp;
    std::optional<int64_t> max_hit;
    uint32_t tier;
    std::optional<int64_t> want_hp;
    std::optional<int64_t> want_max_hit;
  };
  const std::vector<Case> cases = {
      // 1.3 × 10 is 12.999… in floating point; the pet still has 13.
      {10, 1, 5, 13, 6},
      {7, 0, 1, 7, 1},  // 7.42 floors to 7
      {-10, -3, 5, -13, 2},
      {-7, 0, 1, -8, 1},  // floored, not truncated
      {kMax, kMax, 10, kMax, kMax},
      {std::nullopt, std::nullopt, 3, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    auto summon = summon_fixture();
    summon.pet_hp = c.hp;
    summon.pet_max_hit = c.max_hit;
    summon.base_pet_level = 1;
    auto build = build_of({"MAG"}, 60);
    build.pet_summon_tier = c.tier;
    const auto pet = resolve(world(summon), build);
    EXPECT_EQ(pet.pet_hp_scaled, c.want_hp) << testing::PrintToString(c.hp);
    EXPECT_EQ(pet.pet_max_hit_scaled, c.want_max_hit) << testing::PrintToString(c.max_hit);
  }
}

// A summon with known classes uses them as the equip pool, parsed from "war / bst" and
// upper-cased. Otherwise the pool is the owner's upper-cased classes in build order, and the
// intrinsic list stays empty.
TEST(ResolvePet, ClassPoolIsThePetsOwnWhenKnown) {
  auto summon = summon_fixture();
  summon.pet_classes = "war / bst";
  auto pet = resolve(world(summon), build_of({"mag", "nec"}, 50));
  EXPECT_EQ(pet.intrinsic_classes, (Texts{"WAR", "BST"}));
  EXPECT_EQ(pet.equip_class_pool, (Texts{"WAR", "BST"}));

  pet = resolve(world(), build_of({"mag", "WAR", "nec"}, 5));
  EXPECT_TRUE(pet.intrinsic_classes.empty());
  EXPECT_EQ(pet.equip_class_pool, (Texts{"MAG", "WAR", "NEC"}));  // locked classes too
}

// Notes come in a fixed order: the SAVED_INACTIVE note first, then the pool note, the proc note
// and the gained-level note. After those come, as they apply, the capped note or the raw-tier,
// research-workbook and unknown-base notes in that order. The raw-tier note needs a non-zero tier,
// so an unknown base at tier 0 omits it.
TEST(ResolvePet, NotesComeInTheirOrder) {
  const std::string pool_own =
      "pet item pool = the PET's own classes, not the owner's (user-verified in game 2026-07-21: "
      "WAR/BST pet uses WAR gear the owner trio can't)";
  const std::string pool_owner =
      "pet item pool: this summon's own classes are unknown in the wiki data — falling back to the "
      "owner's classes until measured";
  const std::string procs =
      "pets always respect proc level requirements (Pet Guide, WIKI_CONFIRMED)";
  const std::string gained =
      "only ACTUALLY GAINED levels grant stats: +6% HP, +1 base damage, +5 skill points each "
      "(official 7/7 notes) — tier ranks eaten by the player-1 cap grant nothing";
  const std::string raw_tier =
      "base pet level unknown: stat scaling falls back to the raw tier (may overstate a capped "
      "pet)";
  const std::string unknown_base =
      "base pet level unknown for this summon (wiki silent) — enter it via overrides when measured "
      "in game (checklist V1)";
  const std::string not_castable =
      "SAVED_INACTIVE: summon not castable by any selected class — selection kept, pet contributes "
      "nothing";
  struct Case {
    std::string what;
    std::optional<int64_t> base;
    std::optional<std::string> pet_classes;
    std::optional<std::string> confidence;
    Texts classes;
    uint32_t tier;
    Texts notes;
  };
  const std::vector<Case> cases = {
      {"plain", 30, "WAR", std::nullopt, {"MAG"}, 0, {pool_own, procs, gained}},
      {"capped",
       44,
       std::nullopt,
       std::nullopt,
       {"MAG"},
       10,
       {pool_owner, procs, gained,
        "tier 10 attempted +10 levels but only +5 fit under player level - 1 — the capped ranks "
        "grant no stats"}},
      {"unknown base, tier 12",
       std::nullopt,
       std::nullopt,
       "workbook v3",
       {"WAR"},
       12,
       {not_castable, pool_owner, procs, gained, raw_tier,
        "level/HP/hit partly from the research workbook (workbook v3) — validate in game",
        unknown_base}},
      {"unknown base, no tier",
       std::nullopt,
       "WAR",
       std::nullopt,
       {"MAG"},
       0,
       {pool_own, procs, gained, unknown_base}},
  };
  for (const auto& c : cases) {
    auto summon = summon_fixture();
    summon.base_pet_level = c.base;
    summon.pet_classes = c.pet_classes;
    summon.estimate_confidence = c.confidence;
    auto build = build_of(c.classes, 50);
    build.pet_summon_tier = c.tier;
    EXPECT_EQ(resolve(world(summon), build).notes, c.notes) << c.what;
  }
}

// Slot budget expectations: the computed default, the count used after any override, whether the
// override took, and the text naming the bonus classes.
struct BudgetCase {
  PetRule rule;
  Texts classes;
  uint32_t level;
  std::optional<uint32_t> override_count;
  uint64_t default_count;
  uint64_t count;
  bool overridden;
  std::optional<std::string> bonus_text;
};

// The default rule gives 4 base slots plus 3 for MAG and 2 for NEC; only active classes add, and
// the bonus text follows build order. An override of 15 lands at 12 and 2 is used as is, while 0
// is ignored and keeps the default. A base of UINT64_MAX plus 5 saturates.
TEST(ResolvePet, SlotBudgetFromActiveClassesAndOverride) {
  const PetRule rule = default_pet_rule();
  const std::vector<BudgetCase> cases = {
      {rule, {"MAG", "NEC"}, 50, std::nullopt, 9, 9, false, "MAG+3 NEC+2"},
      {rule, {"NEC", "MAG"}, 50, std::nullopt, 9, 9, false, "NEC+2 MAG+3"},
      // SHD's zero bonus names nothing; locked classes add nothing.
      {rule, {"SHD", "WAR", "BST"}, 10, std::nullopt, 4, 4, false, std::nullopt},
      {rule, {"SHD", "WAR", "BST"}, 11, std::nullopt, 7, 7, false, "BST+3"},
      {rule, {"MAG"}, 50, 15, 7, 12, true, "MAG+3"},
      {rule, {"MAG"}, 50, 2, 7, 2, true, "MAG+3"},
      {rule, {"MAG"}, 50, 0, 7, 7, false, "MAG+3"},
      // Bonus codes are exact: a lower-case rule key never matches the upper-cased class.
      {PetRule{.slots_base = 1, .bonus = {{"mag", 5}}},
       {"mag"},
       50,
       std::nullopt,
       1,
       1,
       false,
       std::nullopt},
      {PetRule{.slots_base = UINT64_MAX, .bonus = {{"MAG", 5}}},
       {"MAG"},
       50,
       std::nullopt,
       UINT64_MAX,
       UINT64_MAX,
       false,
       "MAG+5"},
  };
  for (const auto& c : cases) {
    auto data = world();
    data.pet_rule = c.rule;
    auto build = build_of(c.classes, c.level);
    build.pet_slot_override = c.override_count;
    const auto pet = resolve(data, build);
    SCOPED_TRACE(testing::PrintToString(c.classes));
    EXPECT_EQ(pet.default_slot_count, c.default_count);
    EXPECT_EQ(pet.slot_count, c.count);
    EXPECT_EQ(pet.slot_count_overridden, c.overridden);
    EXPECT_EQ(pet.slot_bonus_class, c.bonus_text);
    // Gear entries cover all 23 pet slots whatever the budget.
    EXPECT_EQ(pet.gear.size(), 23u);
  }
}

// icon_id is the page id plus 1000, so checks can tell an entry's icon came from its own item.
Item item_fixture(int64_t pageid, std::string name, Texts classes) {
  Item item;
  item.pageid = pageid;
  item.name = std::move(name);
  item.icon_id = pageid + 1000;
  item.classes = std::move(classes);
  return item;
}

// Returns the entry for a pet slot key, or records a failure and falls back to the first entry so
// the caller's checks still run.
const PetGearEntry& entry_at(const ResolvedPet& pet, std::string_view slot) {
  for (const auto& entry : pet.gear) {
    if (entry.slot == slot) return entry;
  }
  ADD_FAILURE() << "no gear entry " << slot;
  return pet.gear.front();
}

// The budget is spent in paperdoll order: the first nine filled slots are FULLY_ACTIVE, and
// PET_WRIST2, the tenth, is OVER_CAP with its item still reported. An empty slot is active only
// while budget remains.
TEST(ResolvePet, GearBudgetCountsInPaperdollOrder) {
  auto data = world();
  // MAG and NEC: 9 slots. Ten items, all wearable.
  const Texts keys = {"PET_EAR1",    "PET_NECK",   "PET_FACE", "PET_HEAD",  "PET_EAR2",
                      "PET_FINGER1", "PET_WRIST1", "PET_ARMS", "PET_HANDS", "PET_WRIST2"};
  auto build = build_of({"MAG", "NEC"}, 50);
  for (size_t i = 0; i < keys.size(); ++i) {
    const int64_t id = 100 + static_cast<int64_t>(i);
    data.items[id] = item_fixture(id, "Charm " + std::to_string(i), {"ALL"});
    build.pet_equipment[keys[i]] = id;
  }
  build.pet_equipment["PET_BOGUS"] = 100;  // not a pet slot key: neither counted nor filled
  auto pet = resolve(data, build);
  for (size_t i = 0; i < 9; ++i) {
    EXPECT_EQ(entry_at(pet, keys[i]).badge, "FULLY_ACTIVE") << keys[i];
    EXPECT_TRUE(entry_at(pet, keys[i]).active);
  }
  const auto& over = entry_at(pet, "PET_WRIST2");
  EXPECT_EQ(over.badge, "OVER_CAP");
  EXPECT_EQ(over.item_pageid, 109);
  EXPECT_EQ(over.item_name, "Charm 9");
  EXPECT_EQ(over.icon_id, 1109);
  EXPECT_EQ(over.reason, "over the 9-slot budget for this class combo — contributes nothing");
  EXPECT_FALSE(over.active);
  const auto& empty = entry_at(pet, "PET_FINGER2");
  EXPECT_EQ(empty.badge, "EMPTY");
  EXPECT_FALSE(empty.active);  // ten filled, nine slots
  EXPECT_FALSE(empty.item_pageid.has_value());
  EXPECT_FALSE(empty.reason.has_value());
  // Entries run in paperdoll order from PET_EAR1 to PET_ANY2.
  EXPECT_EQ(pet.gear.front().slot, "PET_EAR1");
  EXPECT_EQ(pet.gear.back().slot, "PET_ANY2");

  build.pet_equipment.erase("PET_WRIST2");
  build.pet_equipment.erase("PET_HANDS");
  pet = resolve(data, build);
  EXPECT_TRUE(entry_at(pet, "PET_FINGER2").active);  // eight filled, nine slots
}

// One gear-judging case for a WAR/BST pet whose level is base_level at tier 0, or unknown.
struct JudgeCase {
  std::string what;
  Item item;
  std::vector<ItemEffect> effects;
  std::optional<int64_t> base_level;  // pet level 30 + tier 0 when known
  std::string badge;
  std::optional<std::string> reason;
};

// Checks run class, then era, then proc level, so INVALID_CLASS hides an out-of-era item. Only
// effects whose kind is exactly PROC or WORN are level-checked, which lets CLICK 99 and lower-case
// "proc" pass. The reason names the first effect above the pet's level, or, when that level is
// unknown, the first effect that has a level.
TEST(ResolvePet, GearBadgesAndReasons) {
  auto with_era = [](Item item, std::string era) {
    item.era = std::move(era);
    return item;
  };
  const ItemEffect proc40{"Stone Fist", "PROC", 40, 7};
  const ItemEffect worn20{"Stone Skin", "WORN", 20, 8};
  const ItemEffect click99{"Far Call", "CLICK", 99, 9};
  const ItemEffect lower_proc{"Lower Proc", "proc", 99, 9};
  const std::vector<JudgeCase> cases = {
      {"war gear fits the WAR pet",
       item_fixture(1, "Warplate", {"WAR"}),
       {},
       30,
       "FULLY_ACTIVE",
       std::nullopt},
      {"lower-case class",
       item_fixture(1, "Warplate", {"war"}),
       {},
       30,
       "FULLY_ACTIVE",
       std::nullopt},
      {"ALL", item_fixture(1, "Bauble", {"ALL"}), {}, 30, "FULLY_ACTIVE", std::nullopt},
      {"All is no ALL",
       item_fixture(1, "Bauble", {"All"}),
       {},
       30,
       "INVALID_CLASS",
       "classes All outside the pet pool WAR/BST"},
      {"no classes",
       item_fixture(1, "Bauble", {}),
       {},
       30,
       "INVALID_CLASS",
       "classes  outside the pet pool WAR/BST"},
      {"caster gear",
       item_fixture(1, "Robe", {"MAG", "NEC"}),
       {},
       30,
       "INVALID_CLASS",
       "classes MAG/NEC outside the pet pool WAR/BST"},
      {"class before era",
       with_era(item_fixture(1, "Robe", {"MAG"}), "Kunark"),
       {},
       30,
       "INVALID_CLASS",
       "classes MAG outside the pet pool WAR/BST"},
      {"era",
       with_era(item_fixture(1, "Warplate", {"WAR"}), "Kunark"),
       {},
       30,
       "OUT_OF_ERA",
       "out of enabled expansions (Kunark)"},
      {"enabled era",
       with_era(item_fixture(1, "Warplate", {"WAR"}), "Classic"),
       {},
       30,
       "FULLY_ACTIVE",
       std::nullopt},
      {"proc above pet level",
       item_fixture(1, "Fist", {"WAR"}),
       {click99, worn20, proc40},
       30,
       "PROC_INACTIVE",
       "Stone Fist inactive: pet requires level 40"},
      {"proc at pet level",
       item_fixture(1, "Fist", {"WAR"}),
       {{"Edge", "PROC", 30, 1}},
       30,
       "FULLY_ACTIVE",
       std::nullopt},
      {"kinds are exact",
       item_fixture(1, "Fist", {"WAR"}),
       {lower_proc, click99},
       30,
       "FULLY_ACTIVE",
       std::nullopt},
      {"unknown level gates the first gated effect",
       item_fixture(1, "Fist", {"WAR"}),
       {click99, {"Ungated", "WORN", std::nullopt, 1}, worn20, proc40},
       std::nullopt,
       "PROC_INACTIVE",
       "Stone Skin gate unknown (pet level unknown)"},
  };
  // Every case wears one item in PET_CHEST with Classic enabled, so only the badges and reasons
  // differ.
  for (const auto& c : cases) {
    auto summon = summon_fixture();
    summon.pet_classes = "WAR/BST";
    summon.base_pet_level = c.base_level;
    auto data = world(summon);
    data.items[1] = c.item;
    if (!c.effects.empty()) data.item_effects[1] = c.effects;
    auto build = build_of({"MAG"}, 50);
    build.enabled_eras = {"Classic"};
    build.pet_equipment["PET_CHEST"] = 1;
    const auto pet = resolve(data, build);
    const auto& entry = entry_at(pet, "PET_CHEST");
    SCOPED_TRACE(c.what);
    EXPECT_EQ(entry.badge, c.badge);
    EXPECT_EQ(entry.reason, c.reason);
    EXPECT_EQ(entry.item_name, c.item.name);
    EXPECT_EQ(entry.icon_id, c.item.icon_id);
    // Every badge here still holds a budget slot, so the entry stays active.
    EXPECT_TRUE(entry.active);
  }

  // A page id the data lacks still takes a slot of the budget.
  auto data = world();
  // One slot and no bonus: the missing page 77 in PET_EAR1 spends it, and the Bauble in PET_NECK
  // is over cap.
  data.pet_rule = PetRule{.slots_base = 1, .bonus = {}};
  data.items[2] = item_fixture(2, "Bauble", {"ALL"});
  auto build = build_of({"MAG"}, 50);
  build.pet_equipment = {{"PET_EAR1", 77}, {"PET_NECK", 2}};
  const auto pet = resolve(data, build);
  const auto& missing = entry_at(pet, "PET_EAR1");
  EXPECT_EQ(missing.badge, "INVALID_CLASS");
  EXPECT_EQ(missing.reason, "item missing from wiki data");
  EXPECT_EQ(missing.item_pageid, 77);
  EXPECT_FALSE(missing.item_name.has_value());
  EXPECT_TRUE(missing.active);
  EXPECT_EQ(entry_at(pet, "PET_NECK").badge, "OVER_CAP");
}

// Totals sum the items in the pool that hold a budget slot, PROC_INACTIVE ones included. Each item
// counts at its slot's tier from equipment_tiers under the PET_ keys; the player HEAD tier 9 is
// ignored.
TEST(ResolvePet, GearTotalsOfCountedItemsAtTheirTiers) {
  auto data = world();
  auto helm = item_fixture(1, "Helm", {"ALL"});
  helm.stats = {{"STR", 20}, {"SV POISION", 5}, {"HP", -5}};
  helm.ac = 12;
  auto ring = item_fixture(2, "Ring", {"ALL"});
  ring.stats = {{"SV POISON", 3}, {"STA", kMax}};
  auto robe = item_fixture(3, "Robe", {"ENC"});  // outside the pool: adds nothing
  robe.stats = {{"STR", 100}};
  auto proc = item_fixture(4, "Fist", {"ALL"});  // proc-gated items still add their stats
  proc.stats = {{"STR", 1}, {"STA", 1}};
  data.item_effects[4] = {{"Stone Fist", "PROC", 60, 1}};
  for (auto* item : {&helm, &ring, &robe, &proc}) data.items[item->pageid] = *item;
  auto build = build_of({"MAG"}, 50);
  build.pet_equipment = {{"PET_HEAD", 1}, {"PET_FINGER1", 2}, {"PET_CHEST", 3}, {"PET_HANDS", 4}};
  build.equipment_tiers = {{"PET_HEAD", 3}, {"PET_FINGER1", 12}, {"HEAD", 9}};
  const auto pet = resolve(data, build);
  const std::map<std::string, int64_t> want = {
      {"AC", 15},         // 12 at tier 3: floor(12 + 3.6)
      {"HP", -2},         // penalties shrink toward zero
      {"STA", kMax},      // saturates instead of wrapping
      {"STR", 27},        // 20 at tier 3 = 26, plus 1 from the fist
      {"SV POISON", 21},  // the misspelt 5 at tier 3 (8) and 3 at tier 12 read as 10 (13)
  };
  EXPECT_EQ(pet.gear_totals, want);
  EXPECT_EQ(entry_at(pet, "PET_HANDS").badge, "PROC_INACTIVE");
}

struct WeaponSlot {
  std::string key;
  Item item;
};

// Items by pet slot key, the pet's base level, and the expected weapon_config entries, summary and
// warnings.
struct WeaponCase {
  std::string what;
  std::vector<WeaponSlot> slots;
  int64_t base_level;  // pet level is this + 0 (tier 0)
  std::vector<PetWeaponEntry> config;
  std::optional<std::string> summary;
  Texts warnings;
};

// A 10-damage one-hander for PRIMARY or SECONDARY unless another skill or slots are given.
Item weapon(int64_t id, std::string name, std::string skill = "1H Slashing",
            Texts slots = {"PRIMARY", "SECONDARY"}) {
  auto item = item_fixture(id, std::move(name), {"ALL"});
  item.dmg = 10;
  item.weapon_skill = std::move(skill);
  item.slots = std::move(slots);
  return item;
}

// An off-hand item; with an AC it reads as SHIELD in the cases, and without one as OFFHAND.
Item offhand(int64_t id, std::string name, std::optional<int64_t> ac) {
  auto item = item_fixture(id, std::move(name), {"ALL"});
  item.slots = {"SECONDARY"};
  item.ac = ac;
  return item;
}

// Builds a PetWeaponEntry in field order: slot, name, category, the hand or none when not held,
// the active flag and the note.
PetWeaponEntry held(std::string slot, std::string name, std::string category,
                    std::optional<std::string> hand, bool active = true,
                    std::optional<std::string> note = std::nullopt) {
  return {std::move(slot), std::move(name), std::move(category),
          std::move(hand), active,          std::move(note)};
}

// Hands are filled in passes. A main weapon takes PRIMARY, and one-handers then take SECONDARY
// before off-hand items do, so an Axe in PET_ANY1 displaces a Buckler in PET_SECONDARY and
// weapon_config lists the Axe first. A two-hander takes both hands, blocks later weapons and
// off-hand items, and is refused once a hand is used. Dual wield below pet level 5 only warns.
TEST(ResolvePet, WeaponPasses) {
  const auto sword = weapon(1, "Sword");
  const auto axe = weapon(2, "Axe");
  const auto mace = weapon(3, "Mace");
  // The skill text " 2h blunt", lower-case with a leading space, still marks a two-hander.
  const auto maul = weapon(4, "Maul", " 2h blunt", {"PRIMARY"});
  const auto shield = offhand(5, "Buckler", 8);
  const auto orb = offhand(6, "Orb", std::nullopt);
  auto bare = item_fixture(7, "Claw", {"ALL"});  // damage and no slot information: a weapon
  bare.dmg = 4;
  auto sloted_text = item_fixture(8, "Dirk", {"ALL"});  // fits through its slot text
  sloted_text.dmg = 3;
  sloted_text.slot = "Primary Secondary";
  sloted_text.slots = {"RANGE"};
  auto bow = weapon(9, "Bow", "Archery", {"RANGE"});  // damage but no hand slot: not a candidate
  const std::vector<WeaponCase> cases = {
      {"two one-handers and a third",
       {{"PET_PRIMARY", sword}, {"PET_SECONDARY", axe}, {"PET_ANY1", mace}},
       30,
       {held("PET_PRIMARY", "Sword", "1H", "PRIMARY"),
        held("PET_SECONDARY", "Axe", "1H", "SECONDARY"),
        held("PET_ANY1", "Mace", "1H", std::nullopt, false, "both hands are already in use")},
       "dual-wielding Sword + Axe",
       {"Mace can't be dual-wielded — both hands are already in use"}},
      {"young dual wielder",
       {{"PET_PRIMARY", sword}, {"PET_SECONDARY", axe}},
       4,
       {held("PET_PRIMARY", "Sword", "1H", "PRIMARY"),
        held("PET_SECONDARY", "Axe", "1H", "SECONDARY")},
       "dual-wielding Sword + Axe",
       {"dual wield begins at pet level 5 — this pet is level 4 and may not use the second weapon "
        "yet"}},
      {"level 5 dual wielder",
       {{"PET_PRIMARY", sword}, {"PET_SECONDARY", axe}},
       5,
       {held("PET_PRIMARY", "Sword", "1H", "PRIMARY"),
        held("PET_SECONDARY", "Axe", "1H", "SECONDARY")},
       "dual-wielding Sword + Axe",
       {}},
      {"two-hander and shield",
       {{"PET_PRIMARY", maul}, {"PET_SECONDARY", shield}},
       30,
       {held("PET_PRIMARY", "Maul", "2H", "PRIMARY"),
        held("PET_SECONDARY", "Buckler", "SHIELD", std::nullopt, false,
             "two-hander occupies both hands")},
       "wielding Maul (two-handed)",
       {"off-hand Buckler is unused — a two-handed weapon occupies both hands"}},
      {"two-hander after a one-hander, then a one-hander",
       {{"PET_PRIMARY", sword}, {"PET_ANY1", maul}, {"PET_ANY2", axe}},
       30,
       {held("PET_PRIMARY", "Sword", "1H", "PRIMARY"),
        held("PET_ANY1", "Maul", "2H", std::nullopt, false, "hands already in use"),
        held("PET_ANY2", "Axe", "1H", "SECONDARY")},
       "dual-wielding Sword + Axe",
       {"Maul (2H) can't be wielded — the pet's hands are already in use"}},
      {"one-hander behind a two-hander",
       {{"PET_SECONDARY", maul}, {"PET_ANY1", sword}},
       30,
       {held("PET_SECONDARY", "Maul", "2H", "PRIMARY"),
        held("PET_ANY1", "Sword", "1H", std::nullopt, false, "a two-hander occupies both hands")},
       "wielding Maul (two-handed)",
       {"Sword can't be dual-wielded — a two-hander occupies both hands"}},
      {"shield alone",
       {{"PET_SECONDARY", shield}},
       30,
       {held("PET_SECONDARY", "Buckler", "SHIELD", "SECONDARY", true,
             "off-hand with no main weapon")},
       "holding Buckler (no main weapon)",
       {}},
      {"sword and orb, then a second off-hand",
       {{"PET_PRIMARY", sword}, {"PET_SECONDARY", orb}, {"PET_ANY2", shield}},
       30,
       {held("PET_PRIMARY", "Sword", "1H", "PRIMARY"),
        held("PET_SECONDARY", "Orb", "OFFHAND", "SECONDARY"),
        held("PET_ANY2", "Buckler", "SHIELD", std::nullopt, false, "off-hand already occupied")},
       "Sword + Orb (offhand)",
       {"off-hand Buckler is unused — the off-hand is already occupied"}},
      {"weapons take the off hand before off-hand items",
       {{"PET_PRIMARY", sword}, {"PET_SECONDARY", shield}, {"PET_ANY1", axe}},
       30,
       {held("PET_PRIMARY", "Sword", "1H", "PRIMARY"), held("PET_ANY1", "Axe", "1H", "SECONDARY"),
        held("PET_SECONDARY", "Buckler", "SHIELD", std::nullopt, false,
             "off-hand already occupied")},
       "dual-wielding Sword + Axe",
       {"off-hand Buckler is unused — the off-hand is already occupied"}},
      {"one-hander only in ANY2",
       {{"PET_ANY2", sword}},
       30,
       {held("PET_ANY2", "Sword", "1H", "PRIMARY")},
       "wielding Sword (off-hand empty)",
       {}},
      {"slotless claw and slot-text dirk; bow and ranged slots ignored",
       {{"PET_RANGE", sword},
        {"PET_PRIMARY", bare},
        {"PET_SECONDARY", sloted_text},
        {"PET_ANY1", bow}},
       30,
       {held("PET_PRIMARY", "Claw", "1H", "PRIMARY"),
        held("PET_SECONDARY", "Dirk", "1H", "SECONDARY")},
       "dual-wielding Claw + Dirk",
       {}},
      {"nothing held", {}, 30, {}, std::nullopt, {}},
  };
  // Owner level 60 and tier 0 keep the pet at its base level.
  for (const auto& c : cases) {
    auto summon = summon_fixture();
    summon.base_pet_level = c.base_level;
    auto data = world(summon);
    auto build = build_of({"MAG"}, 60);
    for (const auto& slot : c.slots) {
      data.items[slot.item.pageid] = slot.item;
      build.pet_equipment[slot.key] = slot.item.pageid;
    }
    const auto pet = resolve(data, build);
    SCOPED_TRACE(c.what);
    EXPECT_EQ(to_json(pet.weapon_config), to_json(c.config));
    EXPECT_EQ(pet.weapon_summary, c.summary);
    EXPECT_EQ(pet.weapon_warnings, c.warnings);
  }
}

// Only counted hand items are wielded: the WIZ blade falls outside the owner-derived pool and is
// skipped, while the PROC_INACTIVE Axe is still held.
TEST(ResolvePet, OnlyCountedHandItemsAreHeld) {
  auto summon = summon_fixture();
  summon.base_pet_level = std::nullopt;  // unknown level: no dual-wield warning
  auto data = world(summon);
  auto robe_sword = weapon(1, "Caster Blade");
  robe_sword.classes = {"WIZ"};
  data.items[1] = robe_sword;
  data.items[2] = weapon(2, "Sword");
  data.items[3] = weapon(3, "Axe");
  data.item_effects[3] = {{"Cleave", "PROC", 10, 1}};  // PROC_INACTIVE still counts
  auto build = build_of({"MAG"}, 60);
  build.pet_equipment = {{"PET_PRIMARY", 1}, {"PET_SECONDARY", 2}, {"PET_ANY1", 3}};
  const auto pet = resolve(data, build);
  EXPECT_EQ(entry_at(pet, "PET_ANY1").badge, "PROC_INACTIVE");
  EXPECT_EQ(pet.weapon_summary, "dual-wielding Sword + Axe");
  EXPECT_TRUE(pet.weapon_warnings.empty());
}

// A buff line with a single SPELL member of the given base value.
BuffLine line_of(int64_t id, std::string name, std::string category, int64_t spell_id,
                 double value) {
  BuffLineMember member;
  member.spell_id = spell_id;
  member.source_kind = "SPELL";
  member.value_base = value;
  BuffLine line;
  line.id = id;
  line.name = std::move(name);
  line.category = std::move(category);
  line.members = {member};
  return line;
}

// Only PET_SEED lines are resolved, and the HASTE line is dropped. MAG casts spell 70 at 15, under
// the owner's 20, so the choice is SELF_CAST.
TEST(ResolvePet, BuffLinesArePetSeedLinesOnly) {
  auto data = world();
  data.spell_class_levels = {{70, {{"MAG", 15}}}, {71, {{"MAG", 5}}}};
  data.spell_names = {{70, "Shield of Stone"}, {71, "Inner Fire"}};
  data.buff_lines = {line_of(1, "Player Haste", "HASTE", 71, 10.0),
                     line_of(2, "Pet Shield", "PET_SEED", 70, 25.0)};
  auto build = build_of({"mag"}, 20);
  build.spell_tiers[70] = 3;
  const auto pet = resolve(data, build);
  ASSERT_EQ(pet.buff_lines.size(), 1u);
  const auto& line = pet.buff_lines.front();
  EXPECT_EQ(line.line, "Pet Shield");
  ASSERT_TRUE(line.chosen);
  EXPECT_EQ(line.chosen->status, BuffStatus::SELF_CAST);
  EXPECT_EQ(line.chosen->value, 29.0);  // 25 plus the tier-3 bonus
  EXPECT_FALSE(line.chosen->duration);
}

// to_json writes the summon first and keeps empty totals, an empty weapon list and a null summary
// as keys.
TEST(ResolvePet, WritesEveryKey) {
  const GameData data = world();  // the buff lines refer to it
  const auto pet = resolve(data, build_of({"MAG"}, 50));
  const auto json = to_json(pet);
  EXPECT_TRUE(json.starts_with(R"({"summon":{"spell_id":500,"name":"Call of Stone",)")) << json;
  EXPECT_NE(json.find(R"("gear_totals":{},"weapon_config":[],"weapon_summary":null,)"),
            std::string::npos)
      << json;
}

}  // namespace
}  // namespace vaz
