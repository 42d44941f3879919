#pragma once
// Older releases keyed pet gear by number (PET_3); loading moves such entries to named pet slots.
#include <string_view>

#include "engine/model/build_input.hpp"
#include "engine/model/game_data.hpp"

namespace vaz {

// "PET_" followed by one or more ASCII digits and nothing else.
bool is_numbered_pet_key(std::string_view key);

// Moves every numbered pet entry, with its tier and augments, to the first free pet slot the item
// fits (a matching slot group, else ANY1/ANY2, else any free slot); with no free slot the item is
// dropped and its tier and augments stay where they were.
void migrate_numbered_pet_gear(BuildInput& build, const GameData& game);

}  // namespace vaz
