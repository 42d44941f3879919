#pragma once
// Loading every item of wiki.db with its class, stat, slot, race and deity lists.
#include <cstdint>
#include <map>

#include "app/db/sqlite.hpp"
#include "engine/model/item.hpp"
#include "engine/support/expected.hpp"

namespace vaz {

using ItemMap = std::map<int64_t, Item>;

// Item rows that cannot be read are left out; the side tables are all or nothing: one unreadable
// row, a missing required table or a failing step fails the whole load with the database's message.
Result<ItemMap> load_items(const Connection& db);

}  // namespace vaz
