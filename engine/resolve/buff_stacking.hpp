#pragma once
// Settles the buffs the character really carries: combination buffs take all of their lines or
// none, and when more distinct buffs are chosen than the slot cap allows, the weakest go.
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "engine/model/resolved_build.hpp"
#include "engine/resolve/buff_candidates.hpp"

namespace vaz {

// `spell_buff_lines` is the game data's map of spells sitting in two or more lines. A cap of 0
// counts as 1; with `enforce_cap` off nothing is dropped for the cap. Never fails.
BuffPlan stack_buffs(std::vector<BuffLineChoice> lines,
                     const FlatMap<int64_t, std::vector<std::string>>& spell_buff_lines,
                     uint64_t cap, bool enforce_cap);

// The same, given the ascending ids of the spells `spell_buff_lines` lists with two or more
// lines (the resolve index keeps them).
BuffPlan stack_buffs(std::vector<BuffLineChoice> lines,
                     const FlatMap<int64_t, std::vector<std::string>>& spell_buff_lines,
                     std::span<const int64_t> combination_spells, uint64_t cap, bool enforce_cap);

}  // namespace vaz
