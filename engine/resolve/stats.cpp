/*
 * Builds each stat's breakdown from a shared Context: race and class bases, gear and tier totals,
 * worn effects and summed buff values, added together and then capped by group. The groups fill
 * one map in order: attributes, then the other stats, then resists. Later codes read earlier
 * results from that map, so the HP and mana models see the finished STA, INT and WIS. Depending on
 * the formula settings, base HP comes from the class-curve estimator or from the per-level thought
 * experiment.
 */
#include "engine/resolve/stats.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/model/vocabulary.hpp"
#include "engine/resolve/formula_values.hpp"
#include "engine/resolve/texts.hpp"
#include "engine/support/saturate.hpp"
#include "engine/support/text.hpp"

namespace vaz {

namespace {

struct StatisticCode {
  std::string_view statistic;
  std::string_view code;
};

// Searched in order by exact text. A short and a long name can share a code: Fire and Fire
// Resistance both give SV FIRE.
constexpr std::array<StatisticCode, 23> kStatisticCodes{{
    {"AC", "AC"},
    {"HP", "HP"},
    {"Mana", "MANA"},
    {"Fire", "SV FIRE"},
    {"Cold", "SV COLD"},
    {"Magic", "SV MAGIC"},
    {"Wisdom", "WIS"},
    {"Attack", "ATK"},
    {"Poison", "SV POISON"},
    {"Stamina", "STA"},
    {"Agility", "AGI"},
    {"Disease", "SV DISEASE"},
    {"Dexterity", "DEX"},
    {"Intelligence", "INT"},
    {"HP Regeneration", "HP REGEN"},
    {"Fire Resistance", "SV FIRE"},
    {"Cold Resistance", "SV COLD"},
    {"Magic Resistance", "SV MAGIC"},
    {"Mana Regeneration", "MANA REGEN"},
    {"Poison Resistance", "SV POISON"},
    {"Disease Resistance", "SV DISEASE"},
    {"Strength", "STR"},
    {"Charisma", "CHA"},
}};

constexpr std::string_view kHasteStatistic = "Haste";
// Classes without a mana pool, and the casters whose mana follows INT rather than WIS.
constexpr std::array<std::string_view, 4> kNoManaClasses{"WAR", "MNK", "ROG", "BER"};
constexpr std::array<std::string_view, 6> kIntCasters{"SHD", "BRD", "NEC", "WIZ", "MAG", "ENC"};
// STA above this counts half toward the estimator's hit points.
constexpr double kStaSoftCap = 255;
// Added once to the estimator's hit points, on top of the two highest class values.
constexpr double kHpEstimatorFlat = 5;
constexpr uint32_t kCurveLevelMax = 100;
constexpr uint32_t kFlatGrowthLevels = 50;

template <std::size_t N>
constexpr bool listed(const std::array<std::string_view, N>& list, std::string_view code) {
  return std::ranges::find(list, code) != list.end();
}

template <class Map>
auto value_or_zero(const Map& map, std::string_view key) -> typename Map::mapped_type {
  const auto it = map.find(std::string(key));
  return it == map.end() ? typename Map::mapped_type{} : it->second;
}

// Rounds half away from zero and lands in int64; a value that is not a number gives 0.
int64_t rounded_i64(double v) {
  return sat_double_to_i64(std::round(v));
}

// Descending, with any NaN after every number.
bool descending(double a, double b) {
  return !std::isnan(a) && (std::isnan(b) || a > b);
}

using BaseMap = std::map<std::string, int64_t>;

struct Bases {
  BaseMap values;
  std::string_view confidence = texts::kConfidencePartial;
};

Bases base_attributes(const GameData& data, const BuildInput& build,
                      std::span<const std::string> classes) {
  Bases bases;
  const auto race =
      build.race ? data.race_base_stats.find(*build.race) : data.race_base_stats.end();
  if (race != data.race_base_stats.end()) {
    bases.values = race->second;
  } else {
    // Without a race entry the bases start empty, so only the class mods make them up.
    bases.confidence = texts::kConfidenceNoRace;
  }
  const bool best_of = class_attr_best_of(data.formulas);
  for (const auto& code : classes) {
    const auto mods = data.class_stat_mods.find(code);
    if (mods == data.class_stat_mods.end()) continue;
    for (const auto& [stat, value] : mods->second) {
      auto& base = bases.values[stat];
      // In best-of mode the larger of the current base and the mod is kept; otherwise mods are
      // added with saturation. Race STR 75 with mods 10 and 5 stays 75 in best-of mode and becomes
      // 90 when summed. A stat the race lacks starts at 0.
      base = best_of ? std::max(base, value) : sat_add(base, value);
    }
  }
  return bases;
}

struct BuffSums {
  StatTotals sums;
  double haste = 0;
};

BuffSums buff_sums(std::span<const BuffLineChoice> lines) {
  BuffSums out;
  for (const auto& line : lines) {
    if (!line.chosen || !line.chosen->value || !line.statistic) continue;
    std::string_view statistic = *line.statistic;
    // Only the text before the first " (" counts, so "Fire Resistance (Greater)" adds to SV FIRE.
    // Haste goes to its own total, and statistics with no code are dropped.
    statistic = trim_unicode_whitespace(statistic.substr(0, statistic.find(" (")));
    const double value = *line.chosen->value;
    if (statistic == kHasteStatistic) {
      out.haste += value;
    } else if (const auto code = stat_code_for_statistic(statistic)) {
      out.sums[std::string(*code)] += value;
    }
  }
  return out;
}

struct EstimatorBases {
  int64_t hp = 0;
  int64_t mana = 0;
};

std::optional<EstimatorBases> estimator(const GameData& data, const BuildInput& build,
                                        std::span<const std::string> classes,
                                        const std::map<std::string, StatBreakdown>& done) {
  if (data.class_base_curve.empty()) return std::nullopt;
  // `done` must already hold STA, INT and WIS, since at() throws otherwise; those codes have to be
  // finished before HP and MANA.
  double sta = done.at("STA").capped_total;
  // STA 305 becomes 255 + round(50 × 0.5) = 280.
  if (sta > kStaSoftCap) sta = kStaSoftCap + std::round((sta - kStaSoftCap) * 0.5);
  const double intel = caster_stat_curve(done.at("INT").capped_total);
  const double wis = caster_stat_curve(done.at("WIS").capped_total);
  const uint32_t level = std::clamp<uint32_t>(build.level, 1, kCurveLevelMax);
  std::vector<double> hp, mana;
  for (const auto& code : classes) {
    const auto point = data.class_base_curve.find(ClassCurveKey{level, code});
    // A class with no curve point at this level adds nothing. If no class has one, the estimator
    // declines and its callers fall back.
    if (point == data.class_base_curve.end()) continue;
    const ClassCurvePoint& p = point->second;
    hp.push_back(std::floor(p.hp_fac * sta + p.hp));
    if (listed(kNoManaClasses, code)) continue;
    mana.push_back(std::floor(p.mana_fac * (listed(kIntCasters, code) ? intel : wis) + p.mana));
  }
  if (hp.empty()) return std::nullopt;
  std::ranges::sort(hp, descending);
  std::ranges::sort(mana, descending);
  EstimatorBases out;
  // Only the two highest class values count: hit points of 400, 300 and 250 give 5 + 400 + 300 =
  // 705. For mana, a negative value counts as 0.
  out.hp = rounded_i64(kHpEstimatorFlat + hp[0] + (hp.size() > 1 ? hp[1] : 0.0));
  if (!mana.empty()) {
    out.mana =
        rounded_i64(std::max(mana[0], 0.0) + (mana.size() > 1 ? std::max(mana[1], 0.0) : 0.0));
  }
  return out;
}

int64_t thought_experiment_hp(const Formulas& formulas, const BuildInput& build,
                              std::vector<std::string> classes, double sta) {
  const ClassTable per_level = hp_per_level_by_class(formulas);
  const ClassTable coeff = hp_sta_coeff_by_class(formulas);
  const std::vector<double> weights = hp_weights(formulas);
  // Classes are ordered by per-level hit points, highest first; a class missing from the table
  // counts as 0, and ties keep build order. Only the first three are weighted, and a weight
  // missing from the list counts as 0.
  std::ranges::stable_sort(classes, descending,
                           [&](const std::string& code) { return value_or_zero(per_level, code); });
  const double flat_levels = std::min(build.level, kFlatGrowthLevels);
  double total = 0, sum = 0;
  for (std::size_t i = 0; i < std::min<std::size_t>(classes.size(), 3); ++i) {
    const double w = i < weights.size() ? weights[i] : 0.0;
    total += value_or_zero(per_level, classes[i]) * w * flat_levels;
    sum += value_or_zero(coeff, classes[i]) * w;
  }
  // The flat part uses at most 50 levels and then compounds once per level above 50; the guard
  // keeps the unsigned subtraction positive. At level 40, one class with 10 per level, weight 1
  // and coefficient 2, plus STA 100, gives 10 × 40 + 100 × 2 = 600.
  if (build.level > kFlatGrowthLevels) {
    total *=
        std::pow(hp_post50_growth(formulas), static_cast<double>(build.level - kFlatGrowthLevels));
  }
  return rounded_i64(sta * sum + total);
}

struct ModelBase {
  int64_t base = 0;
  std::string_view confidence;
};

enum class StatGroup { ATTRIBUTE, OTHER, RESIST };

struct Context {
  const GameData& data;
  const BuildInput& build;
  const GearResult& gear;
  const StatTotals& worn;
  std::span<const std::string> classes;
  Bases bases;
  BuffSums buffs;
  double stat_cap = 0;
  double resist_cap = 0;
  HpModel hp_model = HpModel::ESTIMATOR;
  bool mana_model = true;
};

ModelBase hp_base(const Context& c, const std::map<std::string, StatBreakdown>& done) {
  if (c.hp_model == HpModel::ESTIMATOR) {
    // The estimator is tried only under the estimator model. When it declines, or under any other
    // model that is not off, the thought experiment runs on capped STA.
    if (const auto est = estimator(c.data, c.build, c.classes, done)) {
      return {est->hp, texts::kConfidenceEstimator};
    }
  }
  std::vector<std::string> classes(c.classes.begin(), c.classes.end());
  return {thought_experiment_hp(c.data.formulas, c.build, std::move(classes),
                                done.at("STA").capped_total),
          texts::kConfidenceThoughtExperiment};
}

ModelBase mana_base(const Context& c, const std::map<std::string, StatBreakdown>& done) {
  // Every model except the thought experiment uses the estimator for mana, OFF included. Without
  // an estimate, mana's base is 0 rather than the race and class value.
  if (c.hp_model != HpModel::THOUGHT_EXPERIMENT) {
    if (const auto est = estimator(c.data, c.build, c.classes, done)) {
      return {est->mana, texts::kConfidenceEstimator};
    }
  }
  return {0, texts::kConfidenceCurvesUnknown};
}

ModelBase base_of(const Context& c, std::string_view code, StatGroup group,
                  const std::map<std::string, StatBreakdown>& done) {
  // The race and class base; HP and MANA replace it with a model unless their model is off.
  const int64_t plain = value_or_zero(c.bases.values, code);
  if (group == StatGroup::ATTRIBUTE) return {plain, c.bases.confidence};
  if (code == "HP") {
    if (c.hp_model != HpModel::OFF) return hp_base(c, done);
    return {plain, texts::kConfidenceCurvesUnknown};
  }
  if (code == "MANA") {
    if (c.mana_model) return mana_base(c, done);
    return {plain, texts::kConfidenceCurvesUnknown};
  }
  if (code == "ATK") return {plain, texts::kConfidenceAtk};
  return {plain, texts::kConfidenceGearAndBuffs};
}

StatBreakdown breakdown(const Context& c, std::string_view code, StatGroup group,
                        const std::map<std::string, StatBreakdown>& done) {
  const ModelBase base = base_of(c, code, group, done);
  StatBreakdown out;
  out.base = base.base;
  out.equipment = value_or_zero(c.gear.equipment_totals, code);
  out.tier_bonus = value_or_zero(c.gear.tier_bonus_totals, code);
  out.item_effects = value_or_zero(c.worn, code);
  out.buffs = value_or_zero(c.buffs.sums, code);
  out.raw_total = static_cast<double>(out.base) + static_cast<double>(out.equipment) +
                  static_cast<double>(out.tier_bonus) + out.item_effects + out.buffs;
  out.capped_total = out.raw_total;
  if (group != StatGroup::OTHER) {
    const double cap = group == StatGroup::ATTRIBUTE ? c.stat_cap : c.resist_cap;
    // Attributes take the stat cap, resists the resist cap, and other stats stay uncapped; a NaN
    // total is set to the cap. STR 320 with a cap of 255 gives 255 and an over_cap of 65.
    out.capped_total = std::isnan(out.raw_total) ? cap : std::min(out.raw_total, cap);
  }
  const double over = out.raw_total - out.capped_total;
  out.over_cap = std::isnan(over) || over < 0 ? 0.0 : over;
  out.confidence = std::string(base.confidence);
  return out;
}

template <std::size_t N>
void compute_group(const Context& c, const std::array<std::string_view, N>& codes, StatGroup group,
                   std::map<std::string, StatBreakdown>& done) {
  for (const auto code : codes) {
    // Each result is stored before the next code is computed, so later codes can read it through
    // `done`.
    done.insert_or_assign(std::string(code), breakdown(c, code, group, done));
  }
}

}  // namespace

std::optional<std::string_view> stat_code_for_statistic(std::string_view statistic) {
  for (const auto& entry : kStatisticCodes) {
    if (entry.statistic == statistic) return entry.code;
  }
  return std::nullopt;
}

double caster_stat_curve(double x) {
  if (x <= 0) return 0;
  if (x <= 100) return x;
  // Between 100 and 200, each point above 100 counts 2.5: 150 gives round(450 × 0.5) = 225, and
  // 200 gives 350.
  if (x <= 200) return std::round((5 * x - 300) * 0.5);
  // Above 200 the value is halved toward 200 first and then put through the same formula: 300
  // becomes 250, then round(950 × 0.5) = 475.
  return std::round((5 * std::round((x + 200) * 0.5) - 300) * 0.5);
}

StatsResult compute_stats(const GameData& data, const BuildInput& build, const GearResult& gear,
                          std::span<const BuffLineChoice> buff_lines,
                          const StatTotals& worn_effect_totals) {
  // The class list is rebuilt from the build here. Context keeps a span over it, so it must
  // outlive `c`.
  const std::vector<std::string> classes = upper_class_list(build);
  Context c{.data = data,
            .build = build,
            .gear = gear,
            .worn = worn_effect_totals,
            .classes = classes,
            .bases = base_attributes(data, build, classes),
            .buffs = buff_sums(buff_lines),
            .stat_cap = static_cast<double>(stat_cap(data.formulas)),
            .resist_cap = static_cast<double>(resist_cap(data.formulas)),
            .hp_model = hp_model(data.formulas),
            .mana_model = mana_model_on(data.formulas)};
  StatsResult out;
  compute_group(c, ATTRIBUTE_STATS, StatGroup::ATTRIBUTE, out.stats);
  compute_group(c, OTHER_STATS, StatGroup::OTHER, out.stats);
  compute_group(c, RESIST_STATS, StatGroup::RESIST, out.stats);
  out.buff_haste_pct = c.buffs.haste;
  return out;
}

}  // namespace vaz
