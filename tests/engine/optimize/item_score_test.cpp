/*
 * Table-driven checks of the item scorer. They cover profile names read by
 * `parse_optimize_profile`, class codes folded into melee and caster groups by
 * `class_group_flags`, and whole-item totals from `gear_score` under each profile and group. They
 * also cover the value of a single augment effect from `item_effect_value`, which can look up
 * worn-spell stats in `GameData`, and the rank stripping done by `focus_family_name`.
 */
#include "engine/optimize/item_score.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/optimize/exaltation_value.hpp"
#include "engine/optimize/profile.hpp"

namespace vaz {
namespace {

using Texts = std::vector<std::string>;
// The two group sets used below: the warrior counts only as melee and the wizard only as an INT
// caster, so each case picks one weighting branch.
constexpr ClassGroupFlags kWarrior{.melee = true, .wis_caster = false, .int_caster = false};
constexpr ClassGroupFlags kWizard{.melee = false, .wis_caster = false, .int_caster = true};

TEST(OptimizeProfile, ReadsTheAcceptedSpellings) {
  for (const char* word : {"OPTIMAL", "optimal", "Optimal"}) {
    EXPECT_EQ(parse_optimize_profile(word), OptimizeProfile::OPTIMAL) << word;
  }
  for (const char* word : {"minmax", "MinMax", "min_max", "min-max"}) {
    EXPECT_EQ(parse_optimize_profile(word), OptimizeProfile::MINMAX) << word;
  }
  // A trailing space, an empty word or an inner space is rejected, and the error text carries the
  // raw word unchanged.
  for (const char* word : {"optimal ", "", "min max", "best"}) {
    EXPECT_EQ(parse_optimize_profile(word).error(),
              std::string("unknown optimize profile: ") + word);
  }
}

TEST(ClassGroupFlags, HybridsCountInBothGroups) {
  // A lower-case code is accepted, a single hybrid code can set two groups, and a list merges the
  // groups of its members; an empty list gives all flags false.
  EXPECT_EQ(class_group_flags(Texts{"pal"}), (ClassGroupFlags{true, true, false}));
  EXPECT_EQ(class_group_flags(Texts{"BRD", "NEC"}), (ClassGroupFlags{true, false, true}));
  EXPECT_EQ(class_group_flags(Texts{"WIZ"}), kWizard);
  EXPECT_EQ(class_group_flags(Texts{}), ClassGroupFlags{});
}

// AC 10, HP 100, MANA 50, STA 5, STR 4, INT 3, ATK 10, resists 12, haste 20, ratio 30/40 = 75;
// HP REGEN does not count.
Item scored_item() {
  Item it;
  it.ac = 10;
  it.dmg = 30;
  it.atk_delay = 40;
  it.haste_pct = 20;
  // HP REGEN is set high so that any weight on it would show up in every total.
  it.stats = {{"HP", 100}, {"MANA", 50},    {"STA", 5},      {"STR", 4},      {"INT", 3},
              {"ATK", 10}, {"SV FIRE", 10}, {"SV MAGIC", 2}, {"HP REGEN", 99}};
  return it;
}

TEST(GearScore, WeightsByProfileAndClassGroup) {
  struct Case {
    OptimizeProfile profile;
    ClassGroupFlags flags;
    bool with_delay;
    double score;
  };
  // The delay-free warrior case is 37.5 lower than the first, so dropping the delay removes only
  // the ratio term.
  const Case cases[] = {
      // 30 + 25 + 10 + 18 + 0 + 0 + 6 + 4 + 10 + 37.5
      {OptimizeProfile::OPTIMAL, kWarrior, true, 140.5},
      {OptimizeProfile::OPTIMAL, kWarrior, false, 103},
      // ATK and ratio at 0.3, INT as caster stat, 0.12 x MANA
      {OptimizeProfile::OPTIMAL, kWizard, true, 119.85},
      // 225 + 20 + 40 + 6 + 0 + 0 + 0 + 0.5 + 2.4 + 3 + 5
      {OptimizeProfile::MINMAX, kWarrior, true, 301.9},
      // ratio, ATK and STR at 0.2, INT and MANA fully
      {OptimizeProfile::MINMAX, kWizard, true, 107.6},
  };
  for (const auto& c : cases) {
    auto it = scored_item();
    if (!c.with_delay) it.atk_delay.reset();
    EXPECT_DOUBLE_EQ(gear_score(it, c.profile, c.flags), c.score)
        << static_cast<int>(c.profile) << " melee " << c.flags.melee << " delay " << c.with_delay;
  }
  Item nothing;
  // A zero delay with damage yields no ratio term, and with every other field empty the total is
  // exactly 0.0.
  nothing.atk_delay = 0;
  nothing.dmg = 5;
  EXPECT_EQ(gear_score(nothing, OptimizeProfile::MINMAX, kWarrior), 0.0);
}

// Builds a source with only socket and effect name set, so keyword scoring has nothing else to
// read.
AugmentSource candidate(std::string socket, std::string effect_name) {
  AugmentSource c;
  c.socket = std::move(socket);
  c.effect_name = std::move(effect_name);
  return c;
}

TEST(ItemEffectValue, KeywordsAndWornSpells) {
  GameData data;
  // Only spell 7 has stat effects, so spell id 8 finds nothing and scores 0, as does a source with
  // no spell id.
  data.spell_stat_effects[7] = {{"AC", 3.9}, {"HP", 10.7}, {"STR", 2}, {"HP REGEN", 40}};
  struct Case {
    AugmentSource source;
    double optimal;
    double minmax;
  };
  auto worn = candidate("WORN", "Stoneskin");
  worn.spell_id = 7;
  auto worn_no_effects = worn;
  worn_no_effects.spell_id = 8;
  auto worn_no_spell = worn;
  worn_no_spell.spell_id.reset();
  // FOCUS, CLICK and PROC values come from keywords in the effect name; a name without a scoring
  // keyword, or an ORNAMENTATION socket, is worth 0 under both profiles.
  const Case cases[] = {
      {candidate("FOCUS", "Improved Burning Healing"), 30, 30},
      {candidate("FOCUS", "Spell Haste III"), 0, 12},
      {candidate("FOCUS", "Extended Range"), 12, 12},
      {candidate("FOCUS", "Fire Duration"), 12, 30},
      {candidate("CLICK", "Shock of ICE"), 0, 10},
      {candidate("PROC", "Mind Blast"), 0, 10},
      {candidate("CLICK", "Healing Touch"), 0, 0},
      {candidate("ORNAMENTATION", "Fire Damage"), 0, 0},
      // AC 3 and HP 10 after truncation, STR 2: 9 + 2.5 + 1 and 3 + 0.4 + 0.9 + 0.5
      {worn, 12.5, 4.8},
      {worn_no_effects, 0, 0},
      {worn_no_spell, 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(item_effect_value(c.source, OptimizeProfile::OPTIMAL, kWarrior, data),
                     c.optimal)
        << c.source.effect_name;
    EXPECT_DOUBLE_EQ(item_effect_value(c.source, OptimizeProfile::MINMAX, kWarrior, data), c.minmax)
        << c.source.effect_name;
  }
}

TEST(FocusFamilyName, StripsOnlyATrailingRank) {
  const std::pair<const char*, const char*> cases[] = {
      {"Affliction Haste IV", "Affliction Haste"},
      {"Affliction Haste III", "Affliction Haste"},
      {"Vivid Vision", "Vivid Vision"},
      {"Rank X", "Rank X"},
      {"Mana Preservation 2", "Mana Preservation"},
      {"\u00a0Spell Haste I", "Spell Haste"},
      {"IV", ""},
  };
  // The test expects a trailing roman or arabic rank to be removed, a leading non-breaking space
  // to be trimmed, "Rank X" to come back unchanged, and a name that is only a rank to become
  // empty.
  for (const auto& [name, family] : cases) EXPECT_EQ(focus_family_name(name), family) << name;
}

}  // namespace
}  // namespace vaz
