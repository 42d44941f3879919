#pragma once
// Looking up an item's effects in the game data: all of them, or the one behind an augment socket.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/model/game_data.hpp"

namespace vaz {

// The item's effect rows in row order; null when the data has none for the page id.
const std::vector<ItemEffect>* item_effects_of(const GameData& data, int64_t pageid);

// The first effect of the item whose activation type is the socket kind, compared ASCII
// case-insensitively; null when there is none.
const ItemEffect* socket_effect(const GameData& data, int64_t pageid, std::string_view socket);

}  // namespace vaz
