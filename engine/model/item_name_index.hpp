#pragma once
// Game-data items by the name key of their names: how names from the game client's files (loot
// filters, inventory dumps) and from the catalog of known items find their game-data item.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/model/item.hpp"

namespace vaz {

struct ItemNameIndex {
  // name key → the page ids of the items with that key, ascending
  std::map<std::string, std::vector<int64_t>, std::less<>> pageids_by_key;
  std::size_t item_count = 0;  // how many items it was built from

  bool operator==(const ItemNameIndex&) const = default;
};

// Walks the items in page-id order, so each key's page ids come out ascending.
ItemNameIndex build_item_name_index(const std::map<int64_t, Item>& items);

// The lowest page id under `key`, or none.
std::optional<int64_t> first_pageid(const ItemNameIndex& index, std::string_view key);

// The index the snapshot carries when it was built from these items; otherwise one built into
// `own` (game data put together in code carries none).
const ItemNameIndex& item_name_index_of(const ItemNameIndex& carried,
                                        const std::map<int64_t, Item>& items,
                                        std::optional<ItemNameIndex>& own);

}  // namespace vaz
