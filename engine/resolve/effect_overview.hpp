#pragma once
// Every effect the equipped gear and its player-slot augments carry, in paperdoll order.
#include <vector>

#include "engine/model/build_input.hpp"
#include "engine/model/game_data.hpp"
#include "engine/model/resolved_build.hpp"
#include "engine/resolve/augment_grants.hpp"

namespace vaz {

std::vector<EffectOverviewEntry> effect_overview(const BuildInput& build, const GameData& data,
                                                 const AugmentGrants& grants);

}  // namespace vaz
