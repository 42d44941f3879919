/*
 * Reads and writes the dimension-free rows of formula_table for the settings dialog and writes
 * them out as JSON. Listing and editing share one reading of a value: an edit stores text and
 * clears value_int, so the listing's COALESCE then shows exactly the edited text.
 */
#include "app/db/formula_store.hpp"

#include "app/db/transaction.hpp"

namespace vaz {

void write_json(JsonWriter& w, const FormulaEntry& entry) {
  w.begin_object();
  field(w, "formula_key", entry.formula_key);
  field(w, "value", entry.value);
  field(w, "description", entry.description);
  field(w, "verification_status", entry.verification_status);
  field(w, "source", entry.source);
  field(w, "is_user_edited", entry.is_user_edited);
  w.end_object();
}

Result<std::vector<FormulaEntry>> list_formula_entries(const Connection& db) {
  // With both columns set, value_text wins. A row holding only value_int lists it as decimal text,
  // and a row with neither lists as empty text, never as null.
  TRY(st, db.prepare(
              "SELECT formula_key, COALESCE(value_text, CAST(value_int AS TEXT), ''), description, "
              "verification_status, source, is_user_edited FROM formula_table "
              "WHERE dim1='' AND dim2='' AND dim3='' ORDER BY verification_status, formula_key"));
  std::vector<FormulaEntry> entries;
  TRY_VOID(for_each_row(st, [&](const Statement& row) -> Result<void> {
    auto cells = read_row<std::string, std::string, std::optional<std::string>, std::string,
                          std::optional<std::string>, bool>(row);
    // A row whose cells fail to read is skipped instead of failing the whole list.
    if (!cells) return {};
    auto& [key, value, description, status, source, edited] = *cells;
    entries.push_back({std::move(key), std::move(value), std::move(description), std::move(status),
                       std::move(source), edited});
    return {};
  }));
  return entries;
}

// Asks SQLite for its own clock, so the text has the same form as the datetime('now') values the
// store writes. A failed prepare, a failed step or an unreadable cell all give empty text.
std::string store_time_text(const Connection& db) {
  auto st = db.prepare("SELECT datetime('now')");
  if (!st) return {};
  auto has_row = st->step();
  if (!has_row || !*has_row) return {};
  return read_text(*st, 0).value_or(std::string());
}

Result<void> store_formula_edit(const Connection& db, std::string_view key, std::string_view value,
                                std::string_view status, std::string_view log_label) {
  // An immediate transaction takes the write lock before the update, so the edit and its log row
  // commit together or not at all.
  TRY(transaction, Transaction::begin_immediate(db));
  TRY(update,
      db.prepare(
          "UPDATE formula_table SET value_text=?1, value_int=NULL, is_user_edited=1, "
          "verification_status=?2 WHERE formula_key=?3 AND dim1='' AND dim2='' AND dim3=''"));
  TRY_VOID(update.bind(1, value));
  TRY_VOID(update.bind(2, status));
  TRY_VOID(update.bind(3, key));
  TRY_VOID(update.step());
  // The label is unique: a second edit of one key within the same second keeps only the first log
  // row. The log is a courtesy; its failure never undoes the edit.
  if (auto log = db.prepare("INSERT INTO formula_version(label, notes) VALUES(?1, 'user edit')")) {
    if (log->bind(1, log_label)) (void)log->step();
  }
  // Any failure among the bind and step calls above returns before this commit.
  return transaction.commit();
}

}  // namespace vaz
