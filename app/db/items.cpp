#include "app/db/items.hpp"

#include <algorithm>
#include <string_view>
#include <vector>

#include "app/db/wiki_db.hpp"
#include "engine/support/format.hpp"

namespace vaz {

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

void drop_empty(std::optional<std::string>& text) {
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
void read_item_row(const Statement& st, ItemMap& items) {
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

Result<ItemMap> read_items(const Connection& db) {
  TRY(st, db.prepare(item_query(db)));
  ItemMap items;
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
  explicit ItemIndex(ItemMap& items) {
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

// Reads (pageid, text) rows and hands each to `attach` for the item it names; rows of page ids
// without an item are ignored. Strict: any unreadable row fails the step.
template <class Attach>
Result<void> attach_text_rows(const Connection& db, std::string_view sql, ItemIndex& cursor,
                              Attach attach) {
  TRY(st, db.prepare(sql));
  cursor.rewind();
  return for_each_row(st, [&](const Statement& row) -> Result<void> {
    TRY(cells, (read_row<int64_t, std::string>(row)));
    auto& [pageid, text] = cells;
    if (Item* item = cursor.find(pageid)) attach(*item, std::move(text));
    return {};
  });
}

Result<void> attach_stats(const Connection& db, ItemIndex& cursor) {
  TRY(st, db.prepare("SELECT pageid, stat, value FROM item_stats"));
  cursor.rewind();
  return for_each_row(st, [&](const Statement& row) -> Result<void> {
    TRY(cells, (read_row<int64_t, std::string, int64_t>(row)));
    auto& [pageid, stat, value] = cells;
    if (Item* item = cursor.find(pageid)) item->stats.insert_or_assign(std::move(stat), value);
    return {};
  });
}

constexpr size_t kUsualClassCount = 4;

// Game data marks line breaks after race names; every trailing one is cut, nothing else.
std::string without_line_breaks(std::string race) {
  constexpr std::string_view kBreak = "<BR>";
  while (std::string_view(race).ends_with(kBreak)) race.resize(race.size() - kBreak.size());
  return race;
}

Result<void> attach_side_tables(const Connection& db, ItemMap& map) {
  ItemIndex items(map);
  TRY_VOID(attach_text_rows(db, "SELECT pageid, class FROM item_classes", items,
                            [](Item& item, std::string text) {
                              // Items list a few classes each; one allocation instead of three.
                              if (item.classes.empty()) item.classes.reserve(kUsualClassCount);
                              item.classes.push_back(std::move(text));
                            }));
  TRY_VOID(attach_stats(db, items));
  if (table_exists(db, "item_slots")) {
    TRY_VOID(attach_text_rows(
        db, "SELECT pageid, slot FROM item_slots", items,
        [](Item& item, std::string text) { item.slots.push_back(std::move(text)); }));
  }
  TRY_VOID(attach_text_rows(db, "SELECT pageid, race FROM item_races", items,
                            [](Item& item, std::string text) {
                              item.races.push_back(without_line_breaks(std::move(text)));
                            }));
  if (table_exists(db, "item_deity")) {
    TRY_VOID(attach_text_rows(
        db, "SELECT pageid, deity FROM item_deity", items,
        [](Item& item, std::string text) { item.deities.push_back(std::move(text)); }));
  }
  return {};
}

}  // namespace

Result<ItemMap> load_items(const Connection& db) {
  TRY(items, read_items(db));
  TRY_VOID(attach_side_tables(db, items));
  return items;
}

}  // namespace vaz
