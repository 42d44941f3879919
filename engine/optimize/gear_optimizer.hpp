#pragma once
// Proposing gear for a build by profile: the character's worn gear with its Exaltations, and the
// summoned pet's active slots. Greedy and deterministic; upgrade tiers are never chosen.
#include "engine/model/build_input.hpp"
#include "engine/model/game_data.hpp"
#include "engine/optimize/profile.hpp"
#include "engine/optimize/slot_search.hpp"

namespace vaz {

// The build with its worn gear replaced by the best item per slot (a two-hander when it beats the
// best one-hander and off-hand together) and up to eight Exaltations socketed. Player tiers and
// augments are dropped; pet gear, pet tiers, pet augments and every other field stay.
BuildInput optimize_gear(const BuildInput& build, OptimizeProfile profile, const GameData& data,
                         SearchMethod method = SearchMethod::RANKED);

// The build with its pet's active slots filled, best item first; the build unchanged when it has
// no pet that resolves or the pet may wear nothing. Pet tiers and pet augments are dropped.
BuildInput optimize_pet_gear(const BuildInput& build, OptimizeProfile profile, const GameData& data,
                             SearchMethod method = SearchMethod::RANKED);

}  // namespace vaz
