#pragma once
// Buff candidates carry their spell's duration text so the Buffs tab can show it.
#include <vector>

#include "engine/model/game_data.hpp"
#include "engine/resolve/buff_candidates.hpp"

namespace vaz {

// Sets the duration of every candidate of every line (chosen, alternatives, usable) from the
// game data's durations, replacing what it had; absent when the spell has none.
void fill_durations(std::vector<LineCandidates>& lines, const GameData& data);

}  // namespace vaz
