#include "app/db/transaction.hpp"

namespace vaz {

Result<Transaction> Transaction::begin_immediate(const Connection& db) {
  TRY_VOID(db.exec("BEGIN IMMEDIATE"));
  return Transaction(&db);
}

Result<Transaction> Transaction::begin_read(const Connection& db) {
  // The per-item lookups come back to the same pages over and over: keep them in memory.
  TRY_VOID(db.exec("PRAGMA cache_size = -65536; BEGIN"));
  return Transaction(&db);
}

Result<Transaction> Transaction::begin_scan(const Connection& db) {
  TRY_VOID(db.exec("BEGIN"));
  return Transaction(&db);
}

Result<Transaction> Transaction::begin_deferred(const Connection& db) {
  TRY_VOID(db.exec("BEGIN DEFERRED"));
  return Transaction(&db);
}

Transaction::~Transaction() {
  // A failed COMMIT leaves the transaction open; SQLite may also have ended it already after an
  // I/O error, in which case there is nothing to roll back.
  if (db_ && !sqlite3_get_autocommit(db_->handle())) (void)db_->exec("ROLLBACK");
}

Result<void> Transaction::commit() {
  TRY_VOID(db_->exec("COMMIT"));
  db_ = nullptr;
  return {};
}

}  // namespace vaz
