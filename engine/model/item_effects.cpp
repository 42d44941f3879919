/*
 * Finds an item's effect rows in the game data by page id; the socket lookup reuses that search,
 * so an unknown page id and a list with no matching row both give null.
 */
#include "engine/model/item_effects.hpp"

#include "engine/support/text.hpp"

namespace vaz {

const std::vector<ItemEffect>* item_effects_of(const GameData& data, int64_t pageid) {
  const auto it = data.item_effects.find(pageid);
  return it == data.item_effects.end() ? nullptr : &it->second;
}

const ItemEffect* socket_effect(const GameData& data, int64_t pageid, std::string_view socket) {
  const auto* effects = item_effects_of(data, pageid);
  if (!effects) return nullptr;
  for (const auto& effect : *effects) {
    if (ascii_iequals(effect.activation_type, socket)) return &effect;
  }
  return nullptr;
}

}  // namespace vaz
