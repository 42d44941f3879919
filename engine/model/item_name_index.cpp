#include "engine/model/item_name_index.hpp"

#include "engine/model/names.hpp"

namespace vaz {

ItemNameIndex build_item_name_index(const std::map<int64_t, Item>& items) {
  ItemNameIndex index;
  index.item_count = items.size();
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

const ItemNameIndex& item_name_index_of(const ItemNameIndex& carried,
                                        const std::map<int64_t, Item>& items,
                                        std::optional<ItemNameIndex>& own) {
  if (carried.item_count == items.size() && (items.empty() || !carried.pageids_by_key.empty())) {
    return carried;
  }
  own = build_item_name_index(items);
  return *own;
}

}  // namespace vaz
