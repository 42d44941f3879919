// The ranked slot search must answer exactly what the plain catalogue walk answers. Random small
// worlds with many equal scores, two-handers, restrictions and effects put both optimizers through
// both searches.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/optimize/gear_optimizer.hpp"
#include "engine/optimize/splitmix64.hpp"

namespace vaz {
namespace {

using Texts = std::vector<std::string>;

// Besides the upper-case slot names this list holds "ANY" and the mixed-case "Head", so generated
// items carry spellings outside the plain set.
constexpr std::array<const char*, 20> kSlots{"EAR",     "HEAD",      "FACE",   "NECK",  "SHOULDERS",
                                             "ARMS",    "BACK",      "WRIST",  "RANGE", "HANDS",
                                             "PRIMARY", "SECONDARY", "FINGER", "CHEST", "LEGS",
                                             "FEET",    "WAIST",     "AMMO",   "ANY",   "Head"};
// "war" in lower case and "ALL" sit next to the plain codes, so restriction checks meet case and
// wildcard variants.
constexpr std::array<const char*, 7> kClasses{"ALL", "WAR", "CLR", "WIZ", "BST", "war", "MAG"};
constexpr std::array<const char*, 6> kStats{"HP", "MANA", "STR", "INT", "ATK", "SV FIRE"};
// " 2h Piercing" has a leading space and lower case, and "Archery" gives a ranged skill.
constexpr std::array<const char*, 4> kSkills{"1H Slashing", "2H Blunt", " 2h Piercing", "Archery"};
// Two ranks of one family and both focus-like and spell-like names, to be paired with any
// activation kind below.
constexpr std::array<const char*, 6> kEffects{"Healing Surge III", "Healing Surge IV",
                                              "Fire Damage",       "Mind Blast",
                                              "Stoneskin",         "Extended Haste"};
constexpr std::array<const char*, 4> kKinds{"FOCUS", "CLICK", "WORN", "PROC"};

// Every helper spends exactly one draw per call, so each world and build is fixed by the seed, and
// changing any draw count shifts every later round.
struct Dice {
  SplitMix64 rng;
  uint64_t below(uint64_t n) { return rng.next() % n; }
  // True when one draw mod 100 falls below the percent, so chance(3) holds about 3 times in 100.
  bool chance(uint64_t percent) { return below(100) < percent; }
  template <class List>
  std::string pick(const List& list) {
    return list[below(list.size())];
  }
};

Item random_item(Dice& dice, int64_t pageid) {
  Item it;
  it.pageid = pageid;
  it.name = dice.chance(3) ? "" : "item " + std::to_string(pageid);
  // Zero to two slots, so some items can go in no slot and some repeat a slot.
  for (uint64_t n = dice.below(3); n > 0; --n) it.slots.push_back(dice.pick(kSlots));
  for (uint64_t n = 1 + dice.below(2); n > 0; --n) it.classes.push_back(dice.pick(kClasses));
  if (dice.chance(10)) it.races = {"Troll"};
  if (dice.chance(5)) it.deities = {"Tarnok"};
  if (dice.chance(20)) it.era = dice.chance(50) ? "Classic" : "Velious";
  if (dice.chance(20)) it.required_level = static_cast<int64_t>(dice.below(60));
  // Few distinct values, so equal scores are common.
  if (dice.chance(60)) it.ac = static_cast<int64_t>(dice.below(5)) - 1;
  for (uint64_t n = dice.below(3); n > 0; --n) {
    // Each stat is -5, 0, 5 or 10, and a repeated stat name overwrites the earlier draw.
    it.stats[dice.pick(kStats)] = static_cast<int64_t>(dice.below(4)) * 5 - 5;
  }
  if (dice.chance(30)) {
    it.weapon_skill = dice.pick(kSkills);
    it.dmg = static_cast<int64_t>(dice.below(4));
    // Delay is 0, 10 or 20, so a zero delay appears in weapons with damage.
    if (dice.chance(80)) it.atk_delay = static_cast<int64_t>(dice.below(3)) * 10;
  }
  if (dice.chance(10)) it.haste_pct = 10;
  return it;
}

GameData random_world(Dice& dice) {
  GameData data;
  // 40 to 159 items with page ids from 1000.
  const int64_t count = 40 + static_cast<int64_t>(dice.below(120));
  for (int64_t i = 0; i < count; ++i) {
    Item it = random_item(dice, 1000 + i);
    if (dice.chance(25)) {
      // Effect spell ids are 0 to 2; only 1 and 2 have stat effects below, and 2 lowers STR.
      data.item_effects[it.pageid].push_back({dice.pick(kEffects), dice.pick(kKinds), std::nullopt,
                                              static_cast<int64_t>(dice.below(3))});
    }
    data.items[it.pageid] = std::move(it);
  }
  data.spell_stat_effects[1] = {{"HP", 30}, {"AC", 2}};
  data.spell_stat_effects[2] = {{"STR", -4}};
  // Pet slot counts of 1 to 12 vary how much pet gear can be placed.
  data.pet_rule.slots_base = 1 + dice.below(12);
  data.pet_summons[500] = PetSummonEstimate{
      .spell_id = 500,
      .name = "Summon",
      .base_pet_level = 20,
      .pet_classes = dice.chance(50) ? std::optional<std::string>("WAR/CLR") : std::nullopt,
      .pet_hp = 100,
      .pet_max_hit = 10,
      .class_levels = {{"MAG", 1}},
      .estimate_confidence = std::nullopt};
  return data;
}

BuildInput random_build_input(Dice& dice) {
  BuildInput build;
  build.name = "property";
  // Levels 0 to 60, so level 0 and every level requirement drawn above can occur.
  build.level = static_cast<uint32_t>(dice.below(61));
  // Zero to three classes with repeats allowed, including none at all.
  for (uint64_t n = dice.below(4); n > 0; --n) build.classes.push_back(dice.pick(kClasses));
  if (dice.chance(50)) build.race = "Human";
  if (dice.chance(50)) build.enabled_eras = {"Classic"};
  build.pet_summon_spell_id = 500;
  return build;
}

TEST(SlotSearchEquivalence, RankedAndPlainSearchesAgree) {
  // A fixed seed makes any failing round reproducible, and the message names it.
  Dice dice{SplitMix64(20261216)};
  for (int round = 0; round < 150; ++round) {
    const GameData data = random_world(dice);
    const BuildInput build = random_build_input(dice);
    for (const auto profile : {OptimizeProfile::OPTIMAL, OptimizeProfile::MINMAX}) {
      // Each round runs player gear and pet gear under both profiles and needs identical results
      // from the two search methods.
      EXPECT_EQ(optimize_gear(build, profile, data, SearchMethod::RANKED),
                optimize_gear(build, profile, data, SearchMethod::PLAIN))
          << "round " << round;
      EXPECT_EQ(optimize_pet_gear(build, profile, data, SearchMethod::RANKED),
                optimize_pet_gear(build, profile, data, SearchMethod::PLAIN))
          << "round " << round;
    }
  }
}

}  // namespace
}  // namespace vaz
