/*
 * Wraps one SQLite connection for writing. TableWriter prepares one INSERT per table and binds
 * each row into it, while the Database keeps only the first error any writer reports, so callers
 * can write many rows and check status() once before close(). A TableWriter holds a reference to
 * its Database, so the Database must outlive every writer built on it.
 */
#include "tools/sample_wiki/sqlite_writer.hpp"

#include <utility>

namespace vaz::sample_wiki {

Result<Database> Database::create(const std::string& path) {
  sqlite3* db = nullptr;
  const int rc =
      sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    // A failed open can still hand back a handle that carries the message and must be closed; with
    // no handle, the message comes from the bare result code.
    std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close(db);
    return fail("cannot create " + path + ": " + text);
  }
  return Database(db);
}

Database::Database(Database&& other) noexcept
    : db_(std::exchange(other.db_, nullptr)), first_error_(std::move(other.first_error_)) {}

Database::~Database() {
  if (db_) sqlite3_close(db_);
}

Result<void> Database::exec(const std::string& sql) {
  char* message = nullptr;
  if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
    std::string text = message ? message : sqlite3_errmsg(db_);
    sqlite3_free(message);
    return fail(text);
  }
  return {};
}

void Database::record_error(std::string text) {
  if (first_error_.empty()) first_error_ = std::move(text);
}

Result<void> Database::status() const {
  if (!first_error_.empty()) return fail(first_error_);
  return {};
}

Result<void> Database::close() {
  // If close fails, db_ stays set, so the destructor tries to close again.
  if (db_ && sqlite3_close(db_) != SQLITE_OK) return fail(sqlite3_errmsg(db_));
  db_ = nullptr;
  return {};
}

TableWriter::TableWriter(Database& db, std::string_view table,
                         std::initializer_list<std::string_view> columns)
    : db_(db), table_(table), columns_(static_cast<int>(columns.size())) {
  // For table "race" with columns {"id","name"} this builds "INSERT INTO race(id,name)
  // VALUES(?,?)".
  std::string sql = "INSERT INTO " + table_ + "(";
  std::string marks;
  for (std::string_view column : columns) {
    if (!marks.empty()) {
      sql += ",";
      marks += ",";
    }
    sql += column;
    marks += "?";
  }
  sql += ") VALUES(" + marks + ")";
  // A failed prepare leaves stmt_ null, which turns every later row() into a no-op.
  if (sqlite3_prepare_v2(db_.handle(), sql.c_str(), -1, &stmt_, nullptr) != SQLITE_OK) {
    db_.record_error(table_ + ": " + sqlite3_errmsg(db_.handle()));
    stmt_ = nullptr;
  }
}

TableWriter::~TableWriter() {
  sqlite3_finalize(stmt_);
}

namespace {

int bind(sqlite3_stmt* stmt, int index, const Value& v) {
  switch (v.kind) {
    case Value::Kind::Null:
      return sqlite3_bind_null(stmt, index);
    case Value::Kind::Integer:
      return sqlite3_bind_int64(stmt, index, v.integer);
    case Value::Kind::Real:
      return sqlite3_bind_double(stmt, index, v.real);
    case Value::Kind::Text:
      // SQLITE_TRANSIENT makes SQLite copy the bytes, so the view may end right after binding.
      return sqlite3_bind_text(stmt, index, v.text.data(), static_cast<int>(v.text.size()),
                               SQLITE_TRANSIENT);
  }
  return SQLITE_MISUSE;
}

}  // namespace

void TableWriter::row(std::initializer_list<Value> values) {
  if (!stmt_) return;
  // A row with the wrong count is skipped whole, with nothing bound.
  if (static_cast<int>(values.size()) != columns_) {
    db_.record_error(table_ + ": row has " + std::to_string(values.size()) + " values for " +
                     std::to_string(columns_) + " columns");
    return;
  }
  int index = 1;
  for (const Value& v : values) {
    if (bind(stmt_, index++, v) != SQLITE_OK) {
      db_.record_error(table_ + ": " + sqlite3_errmsg(db_.handle()));
      sqlite3_reset(stmt_);
      return;
    }
  }
  if (sqlite3_step(stmt_) != SQLITE_DONE) {
    // The number in the message is one past the count of rows written so far, since rows_ only
    // counts successful rows.
    db_.record_error(table_ + " row " + std::to_string(rows_ + 1) + ": " +
                     sqlite3_errmsg(db_.handle()));
  } else {
    ++rows_;
  }
  // Reset is needed before the statement can be stepped again for the next row.
  sqlite3_reset(stmt_);
}

}  // namespace vaz::sample_wiki
