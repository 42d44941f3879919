#pragma once
// The summoned pet of a build: whether the build can cast the summon, the pet's level after its
// upgrade tier, its scaled figures, its gear budget and the gear that counts, how it holds its
// weapons, the buffs that can reach it, and notes for the user. Reads the build and the game data
// only; computed in full even when the pet is not castable, so the page can still show it.
#include <optional>

#include "engine/model/build_input.hpp"
#include "engine/model/game_data.hpp"
#include "engine/model/resolved_build.hpp"
#include "engine/resolve/buff_lookup.hpp"

namespace vaz {

// Absent when the build has chosen no summon or the game data does not know it. Never fails.
std::optional<ResolvedPet> resolve_pet(const GameData& data, const BuildInput& build);

// The same, with the build's lookup sets already made (the resolve makes them once for both).
std::optional<ResolvedPet> resolve_pet(const GameData& data, const BuildInput& build,
                                       const BuffLookup& lookup);

}  // namespace vaz
