#pragma once
// Game-data items by the name key of their names: how names from the game client's files (loot
// filters, inventory dumps) and from the catalog of known items find their game-data item.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/model/item.hpp"

namespace vaz {

struct GameData;

struct ItemNameIndex {
  // name key → the page ids of the items with that key, ascending
  std::map<std::string, std::vector<int64_t>, std::less<>> pageids_by_key;

  bool operator==(const ItemNameIndex&) const = default;
};

// Walks the items in page-id order, so each key's page ids come out ascending.
ItemNameIndex build_item_name_index(const ItemCatalog& items);

// The lowest page id under `key`, or none.
std::optional<int64_t> first_pageid(const ItemNameIndex& index, std::string_view key);

// Where a snapshot keeps its item-name index. Only the loot filter and the inventory import read
// it, so it is built on the first of their calls and kept for the snapshot's life, instead of at
// every load; and only for a frozen snapshot (see ResolveIndexSlot), whose items can no longer
// change. A copy of the game data starts with an empty slot, as the copy may be changed.
class ItemNameIndexSlot {
 public:
  ItemNameIndexSlot() = default;
  ItemNameIndexSlot(const ItemNameIndexSlot&) noexcept {}
  ItemNameIndexSlot& operator=(const ItemNameIndexSlot&) noexcept {
    state_ = std::make_unique<State>();
    return *this;
  }

 private:
  friend const ItemNameIndex& item_name_index_of(const GameData& data,
                                                 std::optional<ItemNameIndex>& own);
  struct State {
    std::once_flag built;
    std::optional<ItemNameIndex> index;
  };
  std::unique_ptr<State> state_ = std::make_unique<State>();
};

// The index of the game data's items: a frozen snapshot's own, built on the first call; other game
// data (put together in code, or a copy being changed) gets one built into `own`.
const ItemNameIndex& item_name_index_of(const GameData& data, std::optional<ItemNameIndex>& own);

}  // namespace vaz
