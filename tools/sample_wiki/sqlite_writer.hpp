#pragma once
// Thin write-only layer over SQLite for the generator: one connection, prepared inserts, and a
// sticky first error so the world tables can be written as plain row lists and checked once.
#include <sqlite3.h>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "engine/support/expected.hpp"

namespace vaz::sample_wiki {

// One cell of a row. Text is copied by SQLite when bound, so views into temporaries are fine.
struct Value {
  enum class Kind { Null, Integer, Real, Text };
  Kind kind = Kind::Null;
  int64_t integer = 0;
  double real = 0.0;
  std::string_view text;

  Value(std::nullptr_t) {}
  Value(int v) : kind(Kind::Integer), integer(v) {}
  Value(int64_t v) : kind(Kind::Integer), integer(v) {}
  Value(uint32_t v) : kind(Kind::Integer), integer(v) {}
  Value(double v) : kind(Kind::Real), real(v) {}
  Value(const char* v) : kind(Kind::Text), text(v) {}
  Value(std::string_view v) : kind(Kind::Text), text(v) {}
  Value(const std::string& v) : kind(Kind::Text), text(v) {}
  template <class T>
  Value(const std::optional<T>& v) {
    if (v) *this = Value(*v);
  }
};

class Database;

// A prepared INSERT into one table; rows that fail record the first error on the database.
class TableWriter {
 public:
  TableWriter(Database& db, std::string_view table,
              std::initializer_list<std::string_view> columns);
  ~TableWriter();
  TableWriter(const TableWriter&) = delete;
  TableWriter& operator=(const TableWriter&) = delete;

  void row(std::initializer_list<Value> values);
  int64_t rows_written() const { return rows_; }

 private:
  Database& db_;
  sqlite3_stmt* stmt_ = nullptr;
  std::string table_;
  int columns_ = 0;
  int64_t rows_ = 0;
};

class Database {
 public:
  static Result<Database> create(const std::string& path);
  Database(Database&& other) noexcept;
  Database& operator=(Database&&) = delete;
  Database(const Database&) = delete;
  ~Database();

  Result<void> exec(const std::string& sql);
  // The first error any writer met, or success.
  Result<void> status() const;
  Result<void> close();

  sqlite3* handle() { return db_; }
  void record_error(std::string text);

 private:
  explicit Database(sqlite3* db) : db_(db) {}
  sqlite3* db_ = nullptr;
  std::string first_error_;
};

}  // namespace vaz::sample_wiki
