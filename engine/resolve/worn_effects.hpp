#pragma once
// Stat changes from the worn effects of counted gear and of WORN-socket augments. An effect whose
// name is already an active buff adds nothing here: the buff plan counts it.
#include <cstdint>

#include "engine/model/build_input.hpp"
#include "engine/model/game_data.hpp"
#include "engine/model/resolved_build.hpp"
#include "engine/resolve/augment_grants.hpp"
#include "engine/resolve/classes_and_gear.hpp"
#include "engine/resolve/stats.hpp"

namespace vaz {

// Adds every flat stat change of the spell to `totals` (a new stat starts at 0).
void add_spell_stat_effects(const GameData& data, int64_t spell_id, StatTotals& totals);

StatTotals worn_effect_totals(const BuildInput& build, const GameData& data, const GearResult& gear,
                              const AugmentGrants& grants, const BuffPlan& plan);

}  // namespace vaz
