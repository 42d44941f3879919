#pragma once
// Socketing Exaltations into the gear the optimizer has just chosen.
#include <cstddef>

#include "engine/model/build_input.hpp"
#include "engine/model/game_data.hpp"
#include "engine/optimize/slot_search.hpp"

namespace vaz {

inline constexpr std::size_t kMaxExaltations = 8;

// Ranks the extractable effects the wearer may use by their value to the profile and sockets the
// best of them, at most eight, one per source item and one per focus family, into the build's
// filled slots in paperdoll order. Effects of weapon-only items go only into PRIMARY or SECONDARY.
void place_exaltations(BuildInput& build, const Wearer& wearer, const GameData& data);

}  // namespace vaz
