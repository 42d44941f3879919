#include "engine/optimize/item_score.hpp"

#include <string_view>

#include "engine/model/vocabulary.hpp"

namespace vaz {

namespace {

// The numbers a score reads, as doubles; absent values are 0.
struct ScoreInputs {
  double ac = 0, hp = 0, mana = 0, sta = 0, str = 0, dex = 0, agi = 0, cha = 0, int_ = 0, wis = 0,
         atk = 0, haste = 0, resists = 0, attrs = 0, ratio = 0, casterstat = 0;
};

// Items keep their stats in a map-like container; only find/end is used, so any such container
// serves.
template <class Stats>
double stat(const Stats& stats, std::string_view code) {
  const auto found = stats.find(std::string(code));
  return found == stats.end() ? 0.0 : static_cast<double>(found->second);
}

double number(std::optional<int64_t> value) {
  return value ? static_cast<double>(*value) : 0.0;
}

double weapon_ratio(const Item& item) {
  if (!item.dmg || !item.atk_delay || *item.atk_delay <= 0) return 0.0;
  return static_cast<double>(*item.dmg) / static_cast<double>(*item.atk_delay) * 100.0;
}

template <class Stats>
ScoreInputs score_inputs(std::optional<int64_t> ac, const Stats& stats,
                         const ClassGroupFlags& flags) {
  ScoreInputs in;
  in.ac = number(ac);
  in.hp = stat(stats, "HP");
  in.mana = stat(stats, "MANA");
  in.sta = stat(stats, "STA");
  in.str = stat(stats, "STR");
  in.dex = stat(stats, "DEX");
  in.agi = stat(stats, "AGI");
  in.cha = stat(stats, "CHA");
  in.int_ = stat(stats, "INT");
  in.wis = stat(stats, "WIS");
  in.atk = stat(stats, "ATK");
  for (const auto code : RESIST_STATS) in.resists += stat(stats, code);
  in.attrs = in.sta + in.str + in.agi + in.dex + in.wis + in.int_ + in.cha;
  in.casterstat = (flags.int_caster ? in.int_ : 0.0) + (flags.wis_caster ? in.wis : 0.0);
  return in;
}

double optimal_score(const ScoreInputs& in, const ClassGroupFlags& flags) {
  const double j = flags.melee ? 1.0 : 0.3;
  const double mana = flags.caster() ? 0.12 * in.mana : 0.0;
  return 3 * in.ac + 0.25 * in.hp + 2 * in.sta + 1.5 * in.resists + 0.8 * in.casterstat + mana +
         0.5 * in.attrs + 0.4 * in.atk * j + 0.5 * in.haste + 0.5 * in.ratio * j;
}

double minmax_score(const ScoreInputs& in, const ClassGroupFlags& flags) {
  const double j = flags.melee ? 1.0 : 0.2;
  const double k = flags.caster() ? 1.0 : 0.2;
  return 3 * in.ratio * j + 2 * in.atk * j + 2 * in.haste + 1.5 * in.str * j + 1.2 * in.dex * j +
         0.3 * in.agi + 1.5 * in.casterstat * k + 0.05 * in.mana * k + 0.2 * in.attrs +
         0.3 * in.ac + 0.05 * in.hp;
}

double profile_score(const ScoreInputs& in, OptimizeProfile profile, const ClassGroupFlags& flags) {
  return profile == OptimizeProfile::OPTIMAL ? optimal_score(in, flags) : minmax_score(in, flags);
}

}  // namespace

double gear_score(const Item& item, OptimizeProfile profile, const ClassGroupFlags& flags) {
  ScoreInputs in = score_inputs(item.ac, item.stats, flags);
  in.haste = number(item.haste_pct);
  in.ratio = weapon_ratio(item);
  return profile_score(in, profile, flags);
}

double stats_only_score(std::optional<int64_t> ac, const std::map<std::string, int64_t>& stats,
                        OptimizeProfile profile, const ClassGroupFlags& flags) {
  return profile_score(score_inputs(ac, stats, flags), profile, flags);
}

}  // namespace vaz
