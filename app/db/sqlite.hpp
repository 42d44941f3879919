#pragma once
// Our thin layer over the SQLite C library: a connection and its prepared statements as owning
// values, and column readers that hold every value to the kind its column is read as. A value of
// another storage class is a read error, never a conversion: an integer column holding 2.0, '2' or
// null cannot be read. Errors carry SQLite's own message, except that a write the file system had
// no room for says so ("no space left on device"); a connection opened with a name begins every
// error of its own and of its statements with it.
#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

#include "engine/support/expected.hpp"

namespace vaz {

// The layer lives in its own namespace so that its read_text and read_u32 are found through their
// Statement argument and never join the overload sets of the JSON readers of the same names, which
// are passed around by name.
namespace sqlite {

// Every connection waits this long on a locked database before a statement fails.
inline constexpr int kBusyTimeoutMs = 5000;

class Statement;

class Connection {
 public:
  // Opens with the given SQLite open flags, extended result codes on and the busy timeout set.
  static Result<Connection> open(const std::string& path, int flags);
  // The same, every error then reading "{path}: {message}", the failed opening's too.
  static Result<Connection> open_named(const std::string& path, int flags);
  // The same under another name: a file opened through a URI is named as the user knows it.
  static Result<Connection> open_named(const std::string& path, int flags, std::string name);

  Result<Statement> prepare(std::string_view sql) const;
  // Runs a script of several statements in order; the first failing one stops it.
  Result<void> exec(const std::string& script) const;

  sqlite3* handle() const { return db_.get(); }
  std::string error_message() const;
  // Whether the last failure was another connection's lock outlasting the busy timeout.
  bool busy() const;
  // Whether SQLite opened the file for reading only, as it does with a file this process may not
  // write.
  bool read_only() const;

 private:
  struct Close {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
  };
  Connection(sqlite3* db, std::shared_ptr<const std::string> name)
      : db_(db), name_(std::move(name)) {}
  static Result<Connection> open(const std::string& path, int flags,
                                 std::shared_ptr<const std::string> name);
  std::unique_ptr<sqlite3, Close> db_;
  std::shared_ptr<const std::string> name_;  // null: errors as SQLite words them
};

class Statement {
 public:
  // Parameters are numbered from 1 as in the SQL text (?1, ?2, ...).
  Result<void> bind(int index, int64_t value);
  Result<void> bind(int index, std::string_view value);
  Result<void> bind_null(int index);
  // Back to before the first row, bindings kept, ready to be stepped again.
  void reset();
  // True with a row to read, false when done, or the database's error.
  Result<bool> step();

  int column_count() const { return sqlite3_column_count(stmt_.get()); }
  sqlite3_stmt* handle() const { return stmt_.get(); }
  // `message` as every error of this statement's connection begins.
  std::string named(std::string message) const;

 private:
  friend class Connection;
  struct Finalize {
    void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
  };
  Statement(sqlite3* db, sqlite3_stmt* stmt, std::shared_ptr<const std::string> name)
      : db_(db), stmt_(stmt), name_(std::move(name)) {}
  std::string error_message() const;
  sqlite3* db_;
  std::unique_ptr<sqlite3_stmt, Finalize> stmt_;
  std::shared_ptr<const std::string> name_;
};

// Column readers of the current row, one per column kind:
//   integer (int64_t)             only an integer
//   optional integer              null or an integer
//   unsigned 32-bit (uint32_t)    an integer from 0 to 4,294,967,295
//   float (double)                an integer (converted) or a real
//   text (std::string)            only text, and it must be valid UTF-8
//   flag (bool)                   an integer, true when not zero
// and std::optional<T> of each, which also takes null.
Result<int64_t> read_integer(const Statement& st, int column);
Result<uint32_t> read_u32(const Statement& st, int column);
Result<double> read_float(const Statement& st, int column);
Result<std::string> read_text(const Statement& st, int column);
Result<bool> read_flag(const Statement& st, int column);

// One column of the current row as SQLite holds it: its value and storage class (SQLITE_INTEGER,
// ...), looked up once, so that reading a column asks SQLite for it once instead of once for its
// class and again for its contents. The value belongs to the statement and is read on the thread
// that steps it, before it steps again.
struct Cell {
  sqlite3_value* value;
  int type;
};
inline Cell cell_of(const Statement& st, int column) {
  sqlite3_value* value = sqlite3_column_value(st.handle(), column);
  return {value, sqlite3_value_type(value)};
}

// The same readers given the column's cell already looked up.
Result<int64_t> read_integer(const Statement& st, int column, Cell cell);
Result<uint32_t> read_u32(const Statement& st, int column, Cell cell);
Result<double> read_float(const Statement& st, int column, Cell cell);
Result<std::string> read_text(const Statement& st, int column, Cell cell);
Result<bool> read_flag(const Statement& st, int column, Cell cell);
// The text reader's checks without the copy: the bytes stay SQLite's until the statement steps,
// resets or reads the column as another kind.
Result<std::string_view> read_text_view(const Statement& st, int column, Cell cell);

// Every kind also reads into a value that already exists (read_into), so that a reader filling the
// same record row after row reuses its texts' storage. On error the value is left as it was.

template <class T>
struct ColumnKind;
// A kind whose values own no storage: read, then assigned.
template <class T>
struct PlainColumnKind {
  static Result<void> read_into(const Statement& st, int c, Cell cell, T& out) {
    TRY(value, ColumnKind<T>::read(st, c, cell));
    out = value;
    return {};
  }
};
template <>
struct ColumnKind<int64_t> : PlainColumnKind<int64_t> {
  static Result<int64_t> read(const Statement& st, int c, Cell cell) {
    return read_integer(st, c, cell);
  }
};
template <>
struct ColumnKind<uint32_t> : PlainColumnKind<uint32_t> {
  static Result<uint32_t> read(const Statement& st, int c, Cell cell) {
    return read_u32(st, c, cell);
  }
};
template <>
struct ColumnKind<double> : PlainColumnKind<double> {
  static Result<double> read(const Statement& st, int c, Cell cell) {
    return read_float(st, c, cell);
  }
};
template <>
struct ColumnKind<std::string> {
  static Result<std::string> read(const Statement& st, int c, Cell cell) {
    return read_text(st, c, cell);
  }
  static Result<void> read_into(const Statement& st, int c, Cell cell, std::string& out) {
    TRY(text, read_text_view(st, c, cell));
    out.assign(text);
    return {};
  }
};
template <>
struct ColumnKind<bool> : PlainColumnKind<bool> {
  static Result<bool> read(const Statement& st, int c, Cell cell) { return read_flag(st, c, cell); }
};
template <class T>
struct ColumnKind<std::optional<T>> {
  static Result<std::optional<T>> read(const Statement& st, int c, Cell cell) {
    if (cell.type == SQLITE_NULL) return std::optional<T>{};
    TRY(value, ColumnKind<T>::read(st, c, cell));
    return std::optional<T>{std::move(value)};
  }
  static Result<void> read_into(const Statement& st, int c, Cell cell, std::optional<T>& out) {
    if (cell.type == SQLITE_NULL) {
      out.reset();
      return {};
    }
    if (out) return ColumnKind<T>::read_into(st, c, cell, *out);
    TRY(value, ColumnKind<T>::read(st, c, cell));
    out.emplace(std::move(value));
    return {};
  }
};

template <class T>
Result<T> read_column(const Statement& st, int column) {
  return ColumnKind<T>::read(st, column, cell_of(st, column));
}

template <class T>
Result<void> read_column_into(const Statement& st, int column, T& out) {
  return ColumnKind<T>::read_into(st, column, cell_of(st, column), out);
}

namespace detail {
template <class... Ts, size_t... I>
Result<std::tuple<Ts...>> read_row(const Statement& st, std::index_sequence<I...>) {
  std::tuple<Ts...> row;
  std::string error;
  // Reads left to right and stops at the first column that breaks its rule.
  const bool ok = ([&] {
    auto cell = read_column_into(st, static_cast<int>(I), std::get<I>(row));
    if (!cell) {
      error = std::move(cell).error();
      return false;
    }
    return true;
  }() && ...);
  if (!ok) return fail(std::move(error));
  return row;
}
}  // namespace detail

// The current row's first sizeof...(Ts) columns, each read by the kind of its type; the first
// column that breaks its rule makes the whole row unreadable.
template <class... Ts>
Result<std::tuple<Ts...>> read_row(const Statement& st) {
  return detail::read_row<Ts...>(st, std::index_sequence_for<Ts...>{});
}

// Reads columns first_column, first_column + 1, ... into `fields` by the kinds of their types,
// straight into the record that keeps them; stops at the first column that breaks its rule, and
// the fields read before it keep their new values.
template <class... Ts>
Result<void> read_fields(const Statement& st, int first_column, Ts&... fields) {
  int column = first_column;
  std::string error;
  const bool ok = ([&] {
    auto cell = read_column_into(st, column++, fields);
    if (!cell) {
      error = std::move(cell).error();
      return false;
    }
    return true;
  }() && ...);
  if (!ok) return fail(std::move(error));
  return {};
}

// Steps `st` to its end, calling `on_row(st)` for every row; `on_row` answers Result<void>, and its
// first error stops the walk and is returned, as is a failing step.
template <class OnRow>
Result<void> for_each_row(Statement& st, OnRow on_row) {
  while (true) {
    TRY(has_row, st.step());
    if (!has_row) return {};
    TRY_VOID(on_row(st));
  }
}

// Whether a table (not a view) of exactly that name exists, or the database's error when the
// question cannot even be asked.
Result<bool> table_present(const Connection& db, std::string_view table);

}  // namespace sqlite

using sqlite::Connection;
using sqlite::for_each_row;
using sqlite::kBusyTimeoutMs;
using sqlite::read_column;
using sqlite::read_column_into;
using sqlite::read_fields;
using sqlite::read_row;
using sqlite::read_text_view;
using sqlite::Statement;
using sqlite::table_present;

}  // namespace vaz
