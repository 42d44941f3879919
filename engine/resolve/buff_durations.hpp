#pragma once
// Buff candidates carry their spell's duration text so the Buffs tab can show it.
#include <vector>

#include "engine/model/game_data.hpp"
#include "engine/resolve/buff_candidates.hpp"

namespace vaz {

// Points every usable candidate of every line at its spell's duration in the game data, which the
// chosen buffs and alternatives show through it; null when the spell has none.
void fill_durations(std::vector<BuffLineChoice>& lines, const GameData& data);

}  // namespace vaz
