/*
 * Checks compute_stats end to end on small hand-built GameData. build_of makes the build, world
 * supplies Human bases, a WAR stat mod and level-50 HP and mana curves, and stats_of turns
 * (statistic, value) pairs into buff lines that each have one chosen buff, then calls
 * compute_stats with optional worn totals and gear. The tests cover the fixed set of stat codes,
 * how race and class bases combine, caps and over-cap amounts, non-finite totals, how buff
 * statistics map to codes, the caster stat curve, and the estimator and thought-experiment HP and
 * mana models with their formula overrides.
 */
#include "engine/resolve/stats.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/resolve/texts.hpp"
#include "engine/support/json_writer.hpp"

namespace vaz {
namespace {

using Texts = std::vector<std::string>;

// Race defaults to "Human" so most builds get the world() bases; pass std::nullopt for a build
// with no race.
BuildInput build_of(Texts classes, uint32_t level, std::optional<std::string> race = "Human") {
  BuildInput b;
  b.name = "stats test";
  b.classes = std::move(classes);
  b.level = level;
  b.race = std::move(race);
  return b;
}

// Human: STR 75, STA 300, INT 150, WIS 80. WAR adds STR 30. Curves only at level 50.
GameData world() {
  GameData data;
  data.race_base_stats["Human"] = {{"STR", 75}, {"STA", 300}, {"INT", 150}, {"WIS", 80}};
  data.class_stat_mods["WAR"] = {{"STR", 30}, {"STA", 0}};
  // Curve points are keyed by (level, class), so a build at any level other than 50 finds no
  // point, which the model tests use to force the thought experiment.
  data.class_base_curve = {
      {{50, "WAR"}, {.hp = 100, .hp_fac = 2, .mana = 0, .mana_fac = 0}},
      {{50, "MNK"}, {.hp = 90, .hp_fac = 1.5, .mana = 0, .mana_fac = 0}},
      {{50, "CLR"}, {.hp = 80, .hp_fac = 1, .mana = 200, .mana_fac = 3}},
      {{50, "WIZ"}, {.hp = 50, .hp_fac = 0.5, .mana = 300, .mana_fac = 4}},
  };
  return data;
}

// A buff line by its statistic, with one chosen buff of the value.
struct LineSetup {
  // Either field may be absent, which lets a test check that such a line adds nothing.
  std::optional<std::string> statistic;
  std::optional<double> value;
};

LineSetup line(std::optional<std::string> statistic, std::optional<double> value) {
  return {std::move(statistic), value};
}

StatsResult stats_of(const GameData& data, const BuildInput& build,
                     const std::vector<LineSetup>& setups = {}, StatTotals worn = {},
                     GearResult gear = {}) {
  std::vector<BuffLineChoice> lines;
  for (const auto& setup : setups) {
    BuffLineChoice& l = lines.emplace_back();
    l.line = "line";
    l.statistic = setup.statistic;
    l.usable.push_back({.name = "buff", .value = setup.value});
    // chosen points into the line's own usable list, so the single "buff" entry is the one
    // compute_stats counts.
    l.chosen = &l.usable.front();
  }
  return compute_stats(data, build, gear, lines, worn);
}

TEST(ComputeStats, AlwaysEighteenCodesInByteOrder) {
  // Empty GameData, no classes and no race still yield every code, each with a confidence text.
  const auto result = stats_of(GameData{}, build_of({}, 1, std::nullopt));
  Texts keys;
  for (const auto& [code, b] : result.stats) keys.push_back(code);
  // The map iterates in byte order, so "HP" comes before "HP REGEN" and the "SV" codes come after
  // "STR".
  EXPECT_EQ(keys, (Texts{"AC", "AGI", "ATK", "CHA", "DEX", "HP", "HP REGEN", "INT", "MANA",
                         "MANA REGEN", "STA", "STR", "SV COLD", "SV DISEASE", "SV FIRE", "SV MAGIC",
                         "SV POISON", "WIS"}));
  EXPECT_EQ(result.stats.at("STR").confidence, texts::kConfidenceNoRace);
  EXPECT_EQ(result.stats.at("ATK").confidence, texts::kConfidenceAtk);
  EXPECT_EQ(result.stats.at("SV FIRE").confidence, texts::kConfidenceGearAndBuffs);
}

TEST(ComputeStats, RaceAndClassBases) {
  struct Case {
    std::optional<std::string> race;
    std::string combine;
    int64_t str;
    std::string_view confidence;
  };
  // SUM adds Human STR 75 and WAR 30 for 105, and BEST_OF keeps the larger 75. With no race only
  // WAR's 30 remains. The class is given as "war" and still matches WAR, while the race must match
  // its case exactly.
  const std::vector<Case> cases = {
      {"Human", "SUM", 105, texts::kConfidencePartial},
      {"Human", "BEST_OF", 75, texts::kConfidencePartial},
      {"human", "SUM", 30, texts::kConfidenceNoRace},  // another letter case is no race
      {std::nullopt, "BEST_OF", 30, texts::kConfidenceNoRace},
  };
  for (const auto& c : cases) {
    auto data = world();
    data.formulas["class_attr_combine"] = c.combine;
    const auto stats = stats_of(data, build_of({"war"}, 50, c.race)).stats;
    EXPECT_EQ(stats.at("STR").base, c.str) << c.combine;
    EXPECT_EQ(stats.at("STR").confidence, c.confidence) << c.combine;
  }
}

TEST(ComputeStats, PartsCapsAndOverCap) {
  auto data = world();
  data.formulas = {{"stat_cap", "600"}, {"resist_cap", "+50"}};
  GearResult gear;
  // Gear STR 500 alone passes the cap. SV FIRE is 40 from gear plus 20 worn, which is 60 against
  // the resist cap of 50 read from "+50", so a leading plus sign is accepted.
  gear.equipment_totals = {{"STR", 500}, {"SV FIRE", 40}, {"AC", 900}};
  gear.tier_bonus_totals = {{"STR", 20}};
  const auto stats = stats_of(data, build_of({"WAR"}, 50), {line("Strength", 5.5)},
                              {{"STR", 9.5}, {"SV FIRE", 20}}, gear)
                         .stats;
  const auto& str = stats.at("STR");  // 105 + 500 + 20 + 9.5 + 5.5
  EXPECT_EQ(str.raw_total, 640);
  EXPECT_EQ(str.capped_total, 600);
  EXPECT_EQ(str.over_cap, 40);
  EXPECT_EQ(stats.at("SV FIRE").capped_total, 50);
  EXPECT_EQ(stats.at("SV FIRE").over_cap, 10);
  EXPECT_EQ(stats.at("AC").capped_total, 900);  // never capped
  // The cap is read as get_static reads it: a number cut toward zero, never trimmed.
  data.formulas = {{"stat_cap", "600.9"}};
  EXPECT_EQ(stats_of(data, build_of({"WAR"}, 50), {}, {}, gear).stats.at("STR").capped_total, 600);
  data.formulas = {{"stat_cap", " 600"}};
  // A leading space makes the cap unreadable, so the default 510 applies: 105 + 500 + 20 = 625,
  // capped to 510.
  EXPECT_EQ(stats_of(data, build_of({"WAR"}, 50), {}, {}, gear).stats.at("STR").capped_total, 510);
}

TEST(ComputeStats, NonFiniteRawTotalTakesTheCapAndWritesNull) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const auto stats = stats_of(GameData{}, build_of({}, 1), {}, {{"STR", nan}, {"AC", nan}}).stats;
  // A NaN STR total takes the default cap of 510 with no over-cap. AC has no cap, so it keeps the
  // NaN, and the JSON writer emits that as null.
  EXPECT_EQ(stats.at("STR").capped_total, 510);
  EXPECT_EQ(stats.at("STR").over_cap, 0);
  EXPECT_TRUE(std::isnan(stats.at("AC").capped_total));
  EXPECT_EQ(stats.at("AC").over_cap, 0);
  EXPECT_NE(to_json(stats.at("AC")).find("\"raw_total\":null"), std::string::npos);
}

TEST(ComputeStats, BuffStatisticsMapExactly) {
  // Only exact statistic texts map. Lower-case "stamina", a missing value, a missing statistic and
  // an unknown text each add nothing, so STA gets 10 from the "stacks with songs" line alone.
  const std::vector<LineSetup> lines = {
      line("Stamina (stacks with songs)", 10),
      line("stamina", 100),
      line("Stamina", std::nullopt),
      line(std::nullopt, 100),
      line("Haste", 30),
      line("Haste (v2)", 15),
      line("Fire Resistance", 7),
      line("Mana Regeneration", 2),
      line("Unheard Of", 100),
  };
  const auto result = stats_of(GameData{}, build_of({}, 1, std::nullopt), lines);
  EXPECT_EQ(result.stats.at("STA").buffs, 10);
  EXPECT_EQ(result.stats.at("SV FIRE").buffs, 7);
  EXPECT_EQ(result.stats.at("MANA REGEN").buffs, 2);
  // Both Haste lines go to the haste percent, 30 + 15 = 45, and not to any stat code.
  EXPECT_EQ(result.buff_haste_pct, 45);
  EXPECT_EQ(stat_code_for_statistic("Disease"), "SV DISEASE");
  EXPECT_FALSE(stat_code_for_statistic("Haste"));
}

TEST(CasterStatCurve, Bands) {
  // Negative input clamps to 0 and the curve is identity up to 100. From there it adds 2.5 per
  // point up to 200 (150 gives 225, 200 gives 350); 201 and 250 check the band above 200.
  const std::vector<std::pair<double, double>> cases = {
      {-5, 0}, {0, 0}, {100, 100}, {150, 225}, {200, 350}, {201, 353}, {250, 413},
  };
  for (const auto& [x, y] : cases) EXPECT_EQ(caster_stat_curve(x), y) << x;
}

// One row of the HP and mana model table: the build's classes and level, the formula overrides,
// and the expected base and confidence text for both HP and MANA.
struct ModelCase {
  const char* what;
  Texts classes;
  uint32_t level;
  Formulas formulas;
  int64_t hp;
  std::string_view hp_confidence;
  int64_t mana;
  std::string_view mana_confidence;
};

// STA 300 counts 255 + round(22.5) = 278 for the estimator; INT 150 curves to 225, WIS 80 stays.
// Curve values: WAR floor(2×278+100) = 656, MNK floor(1.5×278+90) = 507, CLR 358, WIZ 189;
// mana CLR floor(3×80+200) = 440, WIZ floor(4×225+300) = 1200.
TEST(ComputeStats, HitPointAndManaModels) {
  const auto est = texts::kConfidenceEstimator;
  const auto te = texts::kConfidenceThoughtExperiment;
  const auto unknown = texts::kConfidenceCurvesUnknown;
  // With three classes only the two best curve values count: for HP, WAR 656 and CLR 358; for
  // mana, WIZ 1200 and CLR 440. Melee curves carry no mana, so two melee classes give 0. Model
  // names are read whatever their letter case ("Off", "OFF").
  const std::vector<ModelCase> cases = {
      {"two melee", {"WAR", "MNK"}, 50, {}, 5 + 656 + 507, est, 0, est},
      {"best two of three", {"CLR", "WIZ", "WAR"}, 50, {}, 5 + 656 + 358, est, 1200 + 440, est},
      {"one class", {"wiz"}, 50, {}, 5 + 189, est, 1200, est},
      // No curve at level 40: the thought experiment, STA unsoftened (300):
      // WIZ 24×1×40 + 300×2×1 = 1560.
      {"no curve point", {"WIZ"}, 40, {}, 1560, te, 0, unknown},
      {"thought experiment chosen",
       {"WIZ"},
       50,
       {{"hp_model", "thought_experiment"}},
       24 * 50 + 600,
       te,
       0,
       unknown},
      {"hp off keeps mana", {"WIZ"}, 50, {{"hp_model", "Off"}}, 0, unknown, 1200, est},
      {"mana off", {"WIZ"}, 50, {{"mana_model", "OFF"}}, 5 + 189, est, 0, unknown},
  };
  for (const auto& c : cases) {
    auto data = world();
    // Assigning replaces the formulas whole, so rows with no overrides use the default models.
    data.formulas = c.formulas;
    const auto stats = stats_of(data, build_of(c.classes, c.level)).stats;
    EXPECT_EQ(stats.at("HP").base, c.hp) << c.what;
    EXPECT_EQ(stats.at("HP").confidence, c.hp_confidence) << c.what;
    EXPECT_EQ(stats.at("MANA").base, c.mana) << c.what;
    EXPECT_EQ(stats.at("MANA").confidence, c.mana_confidence) << c.what;
  }
}

// STA 100 from gear, no race. Per-level WAR 40, CLR 30, WIZ 24 sorts the classes WAR, CLR, WIZ.
TEST(ComputeStats, ThoughtExperimentWeightsAndGrowth) {
  struct Case {
    uint32_t level;
    Formulas formulas;
    int64_t hp;
  };
  // Each class adds per-level HP × weight × 50 at most, grown by hp_post50_growth (1.1 by default)
  // for each level above 50. It also adds STA × a class factor × weight (WAR 6, CLR 3.5, WIZ 2).
  // The weights "1.0,x,0.5" drop the unreadable entry, giving WAR 1.0 and CLR 0.5.
  const std::vector<Case> cases = {
      // 40×50 + 30×50 = 3500 grown by 1.1^10 = 9078.0986; STA 100 × (6 + 3.5) = 950.
      {60, {}, 10028},
      // Weights 1.0 and 0.5: 2000 + 750 = 2750; 100 × (6 + 1.75) = 775.
      {50, {{"hp_weights", "1.0,x,0.5"}}, 3525},
      // Growth 2 over one level doubles 3500: 7000 + 950.
      {51, {{"hp_post50_growth", "2"}}, 7950},
      {50, {{"hp_per_level_by_class", "WIZ=100"}, {"hp_weights", "1"}}, 100 * 50 + 200},
      // Weights an older version stored that give no weight at all: the shipped 1.0, 1.0, 0.0,
      // 2000 + 1500 + 950, never a base of 0.
      {50, {{"hp_weights", "abc"}}, 4450},
      {50, {{"hp_weights", ""}}, 4450},
      {50, {{"hp_weights", "1 1 0"}}, 4450},
      {50, {{"hp_weights", "1;1;0"}}, 4450},
      {50, {{"hp_weights", "-1,-2"}}, 4450},
  };
  for (const auto& c : cases) {
    GameData data;
    data.formulas = c.formulas;
    // Set after the copy so that every row runs the thought experiment; the upper-case value is
    // accepted.
    data.formulas["hp_model"] = "THOUGHT_EXPERIMENT";
    GearResult gear;
    gear.equipment_totals = {{"STA", 100}};
    const auto stats =
        stats_of(data, build_of({"WIZ", "WAR", "CLR"}, c.level, std::nullopt), {}, {}, gear).stats;
    EXPECT_EQ(stats.at("HP").base, c.hp) << c.level;
  }
}

}  // namespace
}  // namespace vaz
