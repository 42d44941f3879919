#include "app/db/items.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "app/db/wiki_db.hpp"
#include "engine/support/format.hpp"

namespace vaz {

// An item's optional texts read as optional text columns do: null is absent, anything else must be
// valid UTF-8 text.
template <>
struct sqlite::ColumnKind<OptionalText> {
  static Result<void> read_into(const Statement& st, int c, Cell cell, OptionalText& out) {
    if (cell.type == SQLITE_NULL) {
      out.reset();
      return {};
    }
    TRY(text, read_text_view(st, c, cell));
    out = text;
    return {};
  }
};

namespace {

// Older game data lacks the level and weight columns; preparing a probe tells.
bool column_exists(const Connection& db, std::string_view probe) {
  return db.prepare(probe).has_value();
}

std::string item_query(const Connection& db) {
  const std::string_view levels = column_exists(db, "SELECT required_level FROM items LIMIT 1")
                                      ? "i.required_level, i.recommended_level"
                                      : "NULL, NULL";
  const std::string_view weight =
      column_exists(db, "SELECT weight FROM items LIMIT 1") ? "i.weight, i.size" : "NULL, NULL";
  return vaz::format(
      "SELECT i.pageid, i.name, i.slot, i.ac, i.dmg, i.atk_delay, i.weapon_skill, i.haste_pct, "
      "i.worn_effect, i.focus_effect, i.click_effect, i.era, {}, i.icon_id, i.flags, {}, "
      "i.merchant_value FROM items i",
      levels, weight);
}

void drop_empty(OptionalText& text) {
  if (text && text->empty()) text.reset();
}

// Columns 1 to 18 of the item query, read into the item in place.
Result<void> read_item_columns(const Statement& st, Item& item) {
  TRY_VOID(read_fields(st, 1, item.name, item.slot, item.ac, item.dmg, item.atk_delay,
                       item.weapon_skill, item.haste_pct, item.worn_effect, item.focus_effect,
                       item.click_effect, item.era, item.required_level, item.recommended_level,
                       item.icon_id, item.flags, item.weight, item.size, item.merchant_value));
  drop_empty(item.flags);
  drop_empty(item.merchant_value);
  return {};
}

// Reads each row straight into its map node, which arrives in page-id order from the table; a row
// that cannot be read is left out, and a page id read twice keeps its last readable row.
void read_item_row(const Statement& st, std::map<int64_t, Item>& items) {
  const auto pageid = read_column<int64_t>(st, 0);
  if (!pageid) return;
  const size_t before = items.size();
  const auto node = items.try_emplace(items.end(), *pageid);
  if (items.size() == before) {
    Item again;
    again.pageid = *pageid;
    if (read_item_columns(st, again)) node->second = std::move(again);
    return;
  }
  node->second.pageid = *pageid;
  if (!read_item_columns(st, node->second)) items.erase(node);
}

Result<std::map<int64_t, Item>> read_items(const Connection& db) {
  TRY(st, db.prepare(item_query(db)));
  std::map<int64_t, Item> items;
  TRY_VOID(for_each_row(st, [&](const Statement& row) -> Result<void> {
    read_item_row(row, items);
    return {};
  }));
  return items;
}

// Finds the item of each side-table row. Side tables mostly list an item's rows together and items
// in page-id order, so the item of the previous row, or the one after it, is tried before a binary
// search; all of it over one array of the items in page-id order, built once for the five tables.
class ItemIndex {
 public:
  explicit ItemIndex(std::map<int64_t, Item>& items) {
    by_pageid_.reserve(items.size());
    for (auto& [pageid, item] : items) by_pageid_.push_back(&item);
  }

  // Starts each table from the first item again.
  void rewind() { at_ = 0; }

  Item* find(int64_t pageid) {
    if (at_ < by_pageid_.size() && by_pageid_[at_]->pageid == pageid) return by_pageid_[at_];
    if (at_ + 1 < by_pageid_.size() && by_pageid_[at_ + 1]->pageid == pageid)
      return by_pageid_[++at_];
    const auto found = std::ranges::lower_bound(by_pageid_, pageid, {}, &Item::pageid);
    if (found == by_pageid_.end() || (*found)->pageid != pageid) return nullptr;
    at_ = static_cast<size_t>(found - by_pageid_.begin());
    return *found;
  }

 private:
  std::vector<Item*> by_pageid_;
  size_t at_ = 0;
};

// Game data marks line breaks after race names; every trailing one is cut, nothing else.
std::string_view without_line_breaks(std::string_view race) {
  constexpr std::string_view kBreak = "<BR>";
  while (race.ends_with(kBreak)) race.remove_suffix(kBreak.size());
  return race;
}

// The text of column 1, which every list table holds.
Result<std::string_view> list_text(const Statement& row) {
  return read_text_view(row, 1, cell_of(row, 1));
}

// One side table: its statement (page id first), the table it needs when that one is optional,
// and how a row joins its item. The page id is read before a row is handed over; the rest of the
// row is read even when no item takes it, since any unreadable row fails the load.
struct SideTable {
  std::string_view sql;
  std::string_view optional_table;  // empty when the table is required
  Result<void> (*read)(const Statement& row, Item* item);
};

Result<void> read_class(const Statement& row, Item* item) {
  TRY(text, list_text(row));
  if (!item) return {};
  item->classes.emplace_back(text);
  return {};
}

Result<void> read_stat(const Statement& row, Item* item) {
  TRY(stat, list_text(row));
  TRY(value, read_column<int64_t>(row, 2));
  if (item) item->stats.insert_or_assign(stat, value);
  return {};
}

Result<void> read_slot(const Statement& row, Item* item) {
  TRY(text, list_text(row));
  if (item) item->slots.emplace_back(text);
  return {};
}

Result<void> read_race(const Statement& row, Item* item) {
  TRY(text, list_text(row));
  if (item) item->races.emplace_back(without_line_breaks(text));
  return {};
}

Result<void> read_deity(const Statement& row, Item* item) {
  TRY(text, list_text(row));
  if (item) item->deities.emplace_back(text);
  return {};
}

// The class table comes first: streaming reads it before the rest of an item.
constexpr std::array<SideTable, 5> kSideTables{{
    {"SELECT pageid, class FROM item_classes", "", read_class},
    {"SELECT pageid, stat, value FROM item_stats", "", read_stat},
    {"SELECT pageid, slot FROM item_slots", "item_slots", read_slot},
    {"SELECT pageid, race FROM item_races", "", read_race},
    {"SELECT pageid, deity FROM item_deity", "item_deity", read_deity},
}};

bool side_table_present(const Connection& db, const SideTable& table) {
  return table.optional_table.empty() || table_exists(db, table.optional_table);
}

// Strict: any unreadable row fails the step; rows of page ids without an item are ignored.
Result<void> attach_rows(const Connection& db, const SideTable& table, ItemIndex& cursor) {
  TRY(st, db.prepare(table.sql));
  cursor.rewind();
  return for_each_row(st, [&](const Statement& row) -> Result<void> {
    TRY(pageid, read_column<int64_t>(row, 0));
    return table.read(row, cursor.find(pageid));
  });
}

Result<void> attach_side_tables(const Connection& db, std::map<int64_t, Item>& map) {
  ItemIndex items(map);
  for (const SideTable& table : kSideTables) {
    if (side_table_present(db, table)) {
      TRY_VOID(attach_rows(db, table, items));
    }
  }
  return {};
}

// A side table read in step with the items, for streaming: its rows must come in ascending page
// id, and every one must be readable.
class SideCursor {
 public:
  SideCursor(const SideTable& table, Statement st) : table_(&table), st_(std::move(st)) {}

  bool start() { return advance(); }

  // Reads the rows up to and including `pageid`, handing those of `pageid` to `item` (null for an
  // item that is left out). False when a row is out of order or unreadable, or a step fails.
  bool take_up_to(int64_t pageid, Item* item) {
    while (has_row_ && pageid_ <= pageid) {
      if (!table_->read(st_, pageid_ == pageid ? item : nullptr)) return false;
      if (!advance()) return false;
    }
    return true;
  }
  bool drain() { return take_up_to(INT64_MAX, nullptr) && !has_row_; }

 private:
  bool advance() {
    auto stepped = st_.step();
    if (!stepped) return false;
    has_row_ = *stepped;
    if (!has_row_) return true;
    const auto pageid = read_column<int64_t>(st_, 0);
    if (!pageid || (started_ && *pageid < pageid_)) return false;
    started_ = true;
    pageid_ = *pageid;
    return true;
  }

  const SideTable* table_;
  Statement st_;
  bool has_row_ = false;
  bool started_ = false;
  int64_t pageid_ = 0;
};

void clear_lists(Item& item) {
  item.slots.clear();
  item.classes.clear();
  item.races.clear();
  item.deities.clear();
  item.stats.clear();
}

// The item being streamed: the last readable row of its page id, or none.
struct PendingItem {
  Item item;
  bool present = false;   // a row of this page id was seen
  bool wanted = false;    // the caller keeps it, by its classes
  bool readable = false;  // one of them could be read
};

class ItemStream {
 public:
  // `sides` starts with the class table.
  ItemStream(std::vector<SideCursor> sides, const ItemFilter& keep, const ItemSink& on_item)
      : sides_(std::move(sides)), keep_(keep), on_item_(on_item) {}

  bool start() {
    return std::ranges::all_of(sides_, [](SideCursor& side) { return side.start(); });
  }

  // One row of the item statement; false when page ids go down.
  bool row(const Statement& st) {
    const auto pageid = read_column<int64_t>(st, 0);
    if (!pageid) return true;  // an unreadable item row is left out
    if (pending_.present && *pageid == pending_.item.pageid) {
      if (!pending_.wanted) return true;
      Item again;
      again.pageid = *pageid;
      if (read_item_columns(st, again)) {
        again.classes = std::move(pending_.item.classes);
        pending_.item = std::move(again);
        pending_.readable = true;
      }
      return true;
    }
    if (pending_.present && *pageid < pending_.item.pageid) return false;
    if (!flush()) return false;
    clear_lists(pending_.item);
    pending_.item.pageid = *pageid;
    pending_.present = true;
    // The classes are read before anything else, so that an item the caller does not want costs
    // no more than stepping over its rows.
    if (!sides_.front().take_up_to(*pageid, &pending_.item)) return false;
    pending_.wanted = keep_(pending_.item);
    pending_.readable = pending_.wanted && read_item_columns(st, pending_.item).has_value();
    return true;
  }

  bool finish() {
    return flush() && std::ranges::all_of(sides_, [](SideCursor& side) { return side.drain(); });
  }

 private:
  bool flush() {
    if (!pending_.present) return true;
    Item* item = pending_.readable ? &pending_.item : nullptr;
    for (auto& side : sides_) {
      if (!side.take_up_to(pending_.item.pageid, item)) return false;
    }
    if (item) on_item_(*item);
    pending_.present = false;
    return true;
  }

  std::vector<SideCursor> sides_;
  const ItemFilter& keep_;
  const ItemSink& on_item_;
  PendingItem pending_;
};

}  // namespace

Result<ItemMap> load_items(const Connection& db) {
  TRY(items, read_items(db));
  TRY_VOID(attach_side_tables(db, items));
  return ItemMap(std::move(items));
}

bool stream_items(const Connection& db, const ItemFilter& keep, const ItemSink& on_item) {
  auto st = db.prepare(item_query(db));
  if (!st) return false;
  std::vector<SideCursor> sides;
  for (const SideTable& table : kSideTables) {
    if (!side_table_present(db, table)) continue;
    auto side = db.prepare(table.sql);
    if (!side) return false;
    sides.emplace_back(table, std::move(*side));
  }
  ItemStream stream(std::move(sides), keep, on_item);
  if (!stream.start()) return false;
  while (true) {
    auto stepped = st->step();
    if (!stepped) return false;
    if (!*stepped) break;
    if (!stream.row(*st)) return false;
  }
  return stream.finish();
}

}  // namespace vaz
