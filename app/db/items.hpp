#pragma once
// Loading every item of wiki.db with its class, stat, slot, race and deity lists.
#include <cstdint>
#include <functional>
#include <map>

#include "app/db/sqlite.hpp"
#include "engine/model/item.hpp"
#include "engine/support/expected.hpp"

namespace vaz {

using ItemMap = ItemCatalog;

// Item rows that cannot be read are left out; the side tables are all or nothing: one unreadable
// row, a missing required table or a failing step fails the whole load with the database's message.
Result<ItemMap> load_items(const Connection& db);

using ItemFilter = std::function<bool(const Item&)>;
using ItemSink = std::function<void(const Item&)>;

// The same items, handed to `on_item` one at a time in page-id order, each complete with its lists,
// reading the item table and the side tables in step instead of holding the catalogue (the item
// handed over is reused for the next one). `keep` is asked first, when only the item's page id and
// classes are read; the rest of an item it turns down is stepped over, not read. This works when
// every table lists its rows in ascending page id, as wiki.db does. Answers false when a table does
// not, and on any unreadable side-table row or failing statement, possibly after handing over some
// items: the caller then starts again with load_items, which gives the same items, or the error.
bool stream_items(const Connection& db, const ItemFilter& keep, const ItemSink& on_item);

}  // namespace vaz
