#pragma once
// One build and one game-data snapshot in, everything the page shows about the build out. Pure:
// opens nothing, keeps nothing between calls, never fails; gaps in the data become warnings,
// notes or absent values. The answer's buff plan refers to `data` (line names, durations), so the
// data must outlive the answer until it is written.
#include "engine/model/build_input.hpp"
#include "engine/model/game_data.hpp"
#include "engine/model/resolved_build.hpp"

namespace vaz {

ResolvedBuild resolve_build(const BuildInput& build, const GameData& data);

}  // namespace vaz
