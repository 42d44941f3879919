#include "app/db/items.hpp"

#include <string_view>

#include "app/db/wiki_db.hpp"
#include "engine/support/format.hpp"

namespace vaz {

namespace {

// Older game data lacks the level and weight columns; preparing a probe tells.
bool column_exists(const Connection& db, std::string_view probe) { return db.prepare(probe).has_value(); }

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

using OptText = std::optional<std::string>;
using OptInt = std::optional<int64_t>;

std::optional<std::string> non_empty(std::optional<std::string> text) {
  if (text && text->empty()) return std::nullopt;
  return text;
}

Result<Item> read_item_row(const Statement& st) {
  TRY(row, (read_row<int64_t, std::string, OptText, OptInt, OptInt, OptInt, OptText, OptInt, OptText, OptText,
                     OptText, OptText, OptInt, OptInt, OptInt, OptText, std::optional<double>, OptText, OptText>(st)));
  auto& [pageid, name, slot, ac, dmg, atk_delay, weapon_skill, haste_pct, worn, focus, click, era, required,
         recommended, icon_id, flags, weight, size, merchant_value] = row;
  return Item{
      .pageid = pageid,
      .name = std::move(name),
      .icon_id = icon_id,
      .slot = std::move(slot),
      .slots = {},
      .classes = {},
      .races = {},
      .deities = {},
      .ac = ac,
      .dmg = dmg,
      .atk_delay = atk_delay,
      .weapon_skill = std::move(weapon_skill),
      .haste_pct = haste_pct,
      .required_level = required,
      .recommended_level = recommended,
      .stats = {},
      .worn_effect = std::move(worn),
      .focus_effect = std::move(focus),
      .click_effect = std::move(click),
      .era = std::move(era),
      .flags = non_empty(std::move(flags)),
      .weight = weight,
      .size = std::move(size),
      .merchant_value = non_empty(std::move(merchant_value)),
  };
}

Result<ItemMap> read_items(const Connection& db) {
  TRY(st, db.prepare(item_query(db)));
  ItemMap items;
  TRY_VOID(for_each_row(st, [&](const Statement& row) -> Result<void> {
    auto item = read_item_row(row);
    if (!item) return {};  // an unreadable item row is left out
    const int64_t pageid = item->pageid;
    items.insert_or_assign(items.end(), pageid, std::move(*item));
    return {};
  }));
  return items;
}

// Reads (pageid, text) rows and hands each to `attach` for the item it names; rows of page ids
// without an item are ignored. Strict: any unreadable row fails the step.
template <class Attach>
Result<void> attach_text_rows(const Connection& db, std::string_view sql, ItemMap& items, Attach attach) {
  TRY(st, db.prepare(sql));
  return for_each_row(st, [&](const Statement& row) -> Result<void> {
    TRY(cells, (read_row<int64_t, std::string>(row)));
    auto& [pageid, text] = cells;
    if (auto it = items.find(pageid); it != items.end()) attach(it->second, std::move(text));
    return {};
  });
}

Result<void> attach_stats(const Connection& db, ItemMap& items) {
  TRY(st, db.prepare("SELECT pageid, stat, value FROM item_stats"));
  return for_each_row(st, [&](const Statement& row) -> Result<void> {
    TRY(cells, (read_row<int64_t, std::string, int64_t>(row)));
    auto& [pageid, stat, value] = cells;
    if (auto it = items.find(pageid); it != items.end()) it->second.stats.insert_or_assign(std::move(stat), value);
    return {};
  });
}

// Game data marks line breaks after race names; every trailing one is cut, nothing else.
std::string without_line_breaks(std::string race) {
  constexpr std::string_view kBreak = "<BR>";
  while (std::string_view(race).ends_with(kBreak)) race.resize(race.size() - kBreak.size());
  return race;
}

Result<void> attach_side_tables(const Connection& db, ItemMap& items) {
  TRY_VOID(attach_text_rows(db, "SELECT pageid, class FROM item_classes", items,
                            [](Item& item, std::string text) { item.classes.push_back(std::move(text)); }));
  TRY_VOID(attach_stats(db, items));
  if (table_exists(db, "item_slots")) {
    TRY_VOID(attach_text_rows(db, "SELECT pageid, slot FROM item_slots", items,
                              [](Item& item, std::string text) { item.slots.push_back(std::move(text)); }));
  }
  TRY_VOID(attach_text_rows(db, "SELECT pageid, race FROM item_races", items, [](Item& item, std::string text) {
    item.races.push_back(without_line_breaks(std::move(text)));
  }));
  if (table_exists(db, "item_deity")) {
    TRY_VOID(attach_text_rows(db, "SELECT pageid, deity FROM item_deity", items,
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
