#pragma once
// The 18 stat totals of a build: race and class bases, gear, upgrade tiers, worn effects and buffs,
// the attribute and resist caps, and the modelled base hit points and mana.
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/model/build_input.hpp"
#include "engine/model/game_data.hpp"
#include "engine/model/resolved_build.hpp"
#include "engine/resolve/classes_and_gear.hpp"

namespace vaz {

using StatTotals = std::map<std::string, double>;  // stat code → sum

struct StatsResult {
  std::map<std::string, StatBreakdown> stats;  // always all 18 codes
  double buff_haste_pct = 0;                   // uncapped
};

StatsResult compute_stats(const GameData& data, const BuildInput& build, const GearResult& gear,
                          std::span<const BuffLineChoice> buff_lines,
                          const StatTotals& worn_effect_totals);

// The stat code a buff line's statistic (already cut before " (" and trimmed) raises; exact.
std::optional<std::string_view> stat_code_for_statistic(std::string_view statistic);

// Diminishing return of INT and WIS above 100 as the mana estimator counts them.
double caster_stat_curve(double x);

}  // namespace vaz
