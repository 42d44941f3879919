/*
 * Builds the name-key index over a catalogue and answers lookups from it. The accessor either
 * builds a private index into the caller's optional or, for a frozen snapshot, builds the shared
 * one once.
 */
#include "engine/model/item_name_index.hpp"

#include "engine/model/game_data.hpp"
#include "engine/model/names.hpp"

namespace vaz {

ItemNameIndex build_item_name_index(const ItemCatalog& items) {
  ItemNameIndex index;
  for (const auto& [pageid, item] : items) {
    index.pageids_by_key[normalize_name_key(item.name)].push_back(pageid);
  }
  return index;
}

std::optional<int64_t> first_pageid(const ItemNameIndex& index, std::string_view key) {
  const auto it = index.pageids_by_key.find(key);
  if (it == index.pageids_by_key.end() || it->second.empty()) return std::nullopt;
  return it->second.front();
}

const ItemNameIndex& item_name_index_of(const GameData& data, std::optional<ItemNameIndex>& own) {
  // Unfrozen data may still change, so each call rebuilds, and the caller's optional keeps the
  // result alive.
  if (!data.resolve_index.frozen()) return own.emplace(build_item_name_index(data.items));
  auto& state = *data.item_name_index.state_;
  // std::call_once lets racing first calls build only once.
  std::call_once(state.built, [&] { state.index.emplace(build_item_name_index(data.items)); });
  return *state.index;
}

}  // namespace vaz
