#pragma once
// A transaction on one connection: BEGIN IMMEDIATE takes the write lock up front (waiting at most
// the busy timeout), BEGIN DEFERRED takes it at the first write; anything not committed is rolled
// back when the guard goes away, so a command that fails part way leaves the store as it found it.
#include "app/db/sqlite.hpp"
#include "engine/support/expected.hpp"

namespace vaz {

class Transaction {
 public:
  static Result<Transaction> begin_immediate(const Connection& db);
  // A read transaction: every statement until the guard goes away reads one snapshot under one
  // shared lock, instead of taking and dropping the lock (and rechecking the file) per statement.
  static Result<Transaction> begin_read(const Connection& db);
  // The same for statements that pass over their tables once: SQLite's own small page cache is
  // kept, as a larger one would only hold pages that are not read again.
  static Result<Transaction> begin_scan(const Connection& db);
  static Result<Transaction> begin_deferred(const Connection& db);

  Transaction(Transaction&& other) noexcept : db_(other.db_) { other.db_ = nullptr; }
  Transaction& operator=(Transaction&&) = delete;
  ~Transaction();

  Result<void> commit();

 private:
  explicit Transaction(const Connection* db) : db_(db) {}
  const Connection* db_;  // null once committed or moved from
};

}  // namespace vaz
