/*
 * Keeps a table of game item ids seen in the game's own catalogue. Each id is matched by
 * normalized name to a wiki page and its icon. Rows are upserted in one transaction, searched by
 * name fragment and counted. A reusable lookup answers the highest id stored under one name key.
 * The name key normalize_name_key produces links these steps: it is stored on write and matched on
 * search and lookup.
 */
#include "app/db/known_items.hpp"

#include "app/db/transaction.hpp"
#include "engine/model/names.hpp"
#include "engine/support/saturate.hpp"

namespace vaz {

namespace {

// A stored icon and page id survive a row that brings none.
constexpr std::string_view kUpsertSql =
    "INSERT INTO known_game_item(game_item_id, name, name_key, icon_id, pageid, source, updated) "
    "VALUES(?1, ?2, ?3, ?4, ?5, ?6, datetime('now')) ON CONFLICT(game_item_id) DO UPDATE SET "
    "name=excluded.name, name_key=excluded.name_key, "
    "icon_id=COALESCE(excluded.icon_id, known_game_item.icon_id), "
    "pageid=COALESCE(excluded.pageid, known_game_item.pageid), "
    "source=excluded.source, updated=excluded.updated";

// Binds SQL NULL for an absent value, which the upsert's COALESCE reads as keeping the stored icon
// or page id.
Result<void> bind_optional(Statement& st, int index, std::optional<int64_t> value) {
  if (value) return st.bind(index, *value);
  return st.bind_null(index);
}

// The row's own icon, else that of the game-data item its name matched.
std::optional<int64_t> row_icon(const CatalogRow& row, std::optional<int64_t> pageid,
                                const ItemCatalog& items) {
  if (row.icon_id) return row.icon_id;
  if (!pageid) return std::nullopt;
  const auto it = items.find(*pageid);
  return it == items.end() ? std::nullopt : it->second.icon_id;
}

Result<void> upsert_row(Statement& st, const CatalogRow& row, std::string_view source,
                        const ItemCatalog& items, const ItemNameIndex& names) {
  // The same normalized key is stored as name_key. first_pageid picks the game-data page for that
  // key, if any.
  const std::string key = normalize_name_key(row.name);
  const std::optional<int64_t> pageid = first_pageid(names, key);
  // The one statement is reused for every row, so it is reset before binding, and all six
  // parameters are bound again each time.
  st.reset();
  TRY_VOID(st.bind(1, row.game_item_id));
  TRY_VOID(st.bind(2, row.name));
  TRY_VOID(st.bind(3, key));
  TRY_VOID(bind_optional(st, 4, row_icon(row, pageid, items)));
  TRY_VOID(bind_optional(st, 5, pageid));
  TRY_VOID(st.bind(6, source));
  TRY_VOID(st.step());
  return {};
}

std::optional<KnownGameItem> map_catalog_row(const Statement& st) {
  KnownGameItem item;
  if (!read_fields(st, 0, item.game_item_id, item.name, item.icon_id, item.pageid)) {
    return std::nullopt;
  }
  return item;
}

}  // namespace

void write_json(JsonWriter& w, const KnownGameItem& item) {
  w.begin_object();
  field(w, "game_item_id", item.game_item_id);
  field(w, "name", item.name);
  field(w, "icon_id", item.icon_id);
  field(w, "pageid", item.pageid);
  w.end_object();
}

Result<uint64_t> upsert_known_game_items(const Connection& db, std::span<const CatalogRow> rows,
                                         std::string_view source, const ItemCatalog& items,
                                         const ItemNameIndex& names) {
  // All rows share one transaction. A failure on any row returns before commit, and the count is
  // answered only once the commit succeeds.
  TRY(transaction, Transaction::begin_deferred(db));
  TRY(st, db.prepare(kUpsertSql));
  uint64_t written = 0;
  for (const CatalogRow& row : rows) {
    // Rows with no positive id or no name are skipped and not counted. For example, three rows of
    // which one has id 0 answer 2.
    if (row.game_item_id <= 0 || row.name.empty()) continue;
    TRY_VOID(upsert_row(st, row, source, items, names));
    // Counts rows written, whether they inserted a new id or updated an existing one.
    ++written;
  }
  TRY_VOID(transaction.commit());
  return written;
}

Result<std::vector<KnownGameItem>> search_known_game_items(const Connection& db,
                                                           std::string_view query, uint64_t limit) {
  TRY(st, db.prepare("SELECT game_item_id, name, icon_id, pageid FROM known_game_item "
                     "WHERE name_key LIKE ?1 ORDER BY name LIMIT ?2"));
  // Wildcards typed in the query are left as they are: they widen the search on purpose.
  std::string pattern = "%";
  pattern += normalize_name_key(query);
  pattern += '%';
  TRY_VOID(st.bind(1, pattern));
  // sat_cast keeps a very large unsigned limit from wrapping to a negative bind value.
  TRY_VOID(st.bind(2, sat_cast<int64_t>(limit)));
  std::vector<KnownGameItem> found;
  while (true) {
    auto has_row = st.step();
    // A failing step ends the search with the rows found so far instead of an error. Rows that do
    // not read are skipped.
    if (!has_row || !*has_row) break;
    if (auto item = map_catalog_row(st)) found.push_back(std::move(*item));
  }
  return found;
}

Result<int64_t> count_known_game_items(const Connection& db) {
  TRY(st, db.prepare("SELECT COUNT(*) FROM known_game_item"));
  TRY(has_row, st.step());
  // COUNT always yields a row, so this branch only guards against an empty step and answers zero.
  if (!has_row) return int64_t{0};
  return read_column<int64_t>(st, 0);
}

KnownIdLookup::KnownIdLookup(const Connection& db) {
  // A failed prepare leaves statement_ empty, and every highest_id call then answers none instead
  // of failing.
  if (auto st = db.prepare("SELECT MAX(game_item_id) FROM known_game_item WHERE name_key=?1")) {
    statement_.emplace(std::move(*st));
  }
}

std::optional<int64_t> KnownIdLookup::highest_id(std::string_view name_key) {
  if (!statement_) return std::nullopt;
  // The statement is reused across calls, so it is reset before each new key is bound.
  statement_->reset();
  if (!statement_->bind(1, name_key)) return std::nullopt;
  auto has_row = statement_->step();
  if (!has_row || !*has_row) return std::nullopt;
  // MAX over no matching row is NULL, which reads as an empty optional. A read failure also
  // answers none, so callers cannot tell the two cases apart.
  return read_column<std::optional<int64_t>>(*statement_, 0).value_or(std::nullopt);
}

}  // namespace vaz
