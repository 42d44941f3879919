#pragma once
// How many spell gems the character has: 8, one more per rank of Mnemonic Retention, 14 at most.
#include <cstdint>
#include <vector>

#include "engine/model/build_input.hpp"
#include "engine/model/game_data.hpp"

namespace vaz {

uint64_t spell_gem_count(const BuildInput& build, const std::vector<Aa>& aas);

}  // namespace vaz
