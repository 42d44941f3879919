/*
 * Implements the SQLite wrapper: opening connections with extended result codes and the busy
 * timeout, preparing and running statements, binding, stepping, and the typed column readers.
 * Every failure text passes through database_message, which reduces a full disk to one fixed
 * message. It then passes through with_name, which adds the connection's name as a prefix when
 * there is one. Statements share that name through the same shared pointer. Column readers check
 * the cell's storage class before reading, so a Cell reader and its column-only wrapper report the
 * same errors.
 */
#include "app/db/sqlite.hpp"

#include <cerrno>
#include <limits>

#include "engine/support/format.hpp"
#include "engine/support/text.hpp"

namespace vaz::sqlite {

namespace {

constexpr std::string_view kNoSpace = "no space left on device";

// SQLite's message for the connection's last failure. A full disk reaches SQLite either as a
// write it reports as SQLITE_FULL or, when the file system refuses to grow the shared-memory or
// journal files, as a bare I/O error whose system error tells the cause.
std::string database_message(sqlite3* db) {
  // Extended codes are on, so the mask recovers the primary code: SQLITE_IOERR_WRITE (778) & 0xff
  // is 10, SQLITE_IOERR.
  const int code = sqlite3_errcode(db) & 0xff;
  const bool io = code == SQLITE_IOERR || code == SQLITE_CANTOPEN;
  if (code == SQLITE_FULL || (io && sqlite3_system_errno(db) == ENOSPC)) {
    return std::string(kNoSpace);
  }
  return sqlite3_errmsg(db);
}

std::string with_name(const std::string* name, std::string message) {
  if (!name) return message;
  return vaz::format("{}: {}", *name, message);
}

std::string_view storage_class_name(int type) {
  switch (type) {
    case SQLITE_INTEGER:
      return "an integer";
    case SQLITE_FLOAT:
      return "a real";
    case SQLITE_TEXT:
      return "text";
    case SQLITE_BLOB:
      return "a blob";
    default:
      return "null";
  }
}

int type_of(const Statement& st, int column) {
  return sqlite3_column_type(st.handle(), column);
}

std::string column_label(const Statement& st, int column) {
  const char* name = sqlite3_column_name(st.handle(), column);
  return vaz::format("column {} ({})", column, name ? name : "?");
}

std::unexpected<std::string> wrong_kind(const Statement& st, int column,
                                        std::string_view expected) {
  return fail(st.named(vaz::format("{} holds {}, expected {}", column_label(st, column),
                                   storage_class_name(type_of(st, column)), expected)));
}

}  // namespace

Result<Connection> Connection::open(const std::string& path, int flags) {
  return open(path, flags, nullptr);
}

Result<Connection> Connection::open_named(const std::string& path, int flags) {
  return open(path, flags, std::make_shared<const std::string>(path));
}

Result<Connection> Connection::open_named(const std::string& path, int flags, std::string name) {
  return open(path, flags, std::make_shared<const std::string>(std::move(name)));
}

Result<Connection> Connection::open(const std::string& path, int flags,
                                    std::shared_ptr<const std::string> name) {
  // SQLite takes an empty name for a private temporary database, which loses whatever is written.
  if (path.empty()) return fail("the database path is empty");
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
  // Wrapped before rc is checked, so a handle that SQLite returns along with an error is still
  // closed by Close.
  Connection connection(raw, std::move(name));
  if (rc != SQLITE_OK) {
    // With no handle there is no connection message, only the result code's generic text.
    if (!raw) return fail(with_name(connection.name_.get(), sqlite3_errstr(rc)));
    sqlite3_extended_result_codes(raw, 1);
    return fail(connection.error_message());
  }
  sqlite3_extended_result_codes(raw, 1);
  sqlite3_busy_timeout(raw, kBusyTimeoutMs);
  return connection;
}

std::string Connection::error_message() const {
  return with_name(name_.get(), database_message(db_.get()));
}

bool Connection::read_only() const {
  return sqlite3_db_readonly(db_.get(), "main") == 1;
}

bool Connection::busy() const {
  // Reads the last error code, so it means something only right after a call on this connection
  // has failed.
  const int code = sqlite3_errcode(db_.get()) & 0xff;
  return code == SQLITE_BUSY || code == SQLITE_LOCKED;
}

Result<Statement> Connection::prepare(std::string_view sql) const {
  sqlite3_stmt* raw = nullptr;
  const int rc =
      sqlite3_prepare_v2(db_.get(), sql.data(), static_cast<int>(sql.size()), &raw, nullptr);
  // Wrapped before rc is checked so any statement is finalized. raw is null with SQLITE_OK for SQL
  // holding only whitespace or comments, which the next line turns into an error.
  Statement statement(db_.get(), raw, name_);
  if (rc != SQLITE_OK) return fail(error_message());
  if (!raw) return fail(with_name(name_.get(), "the statement is empty"));
  return statement;
}

Result<void> Connection::exec(const std::string& script) const {
  // The failing statement's message is the connection's too, where the full-disk cause is read.
  const int rc = sqlite3_exec(db_.get(), script.c_str(), nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) return {};
  return fail(error_message());
}

std::string Statement::error_message() const {
  return named(database_message(db_));
}

std::string Statement::named(std::string message) const {
  return with_name(name_.get(), std::move(message));
}

Result<void> Statement::bind(int index, int64_t value) {
  if (sqlite3_bind_int64(stmt_.get(), index, value) != SQLITE_OK) return fail(error_message());
  return {};
}

// SQLITE_TRANSIENT makes SQLite copy the bytes, so value need not outlive the call; the explicit
// length lets a view without a terminator be bound.
Result<void> Statement::bind(int index, std::string_view value) {
  if (sqlite3_bind_text64(stmt_.get(), index, value.data(), value.size(), SQLITE_TRANSIENT,
                          SQLITE_UTF8) != SQLITE_OK) {
    return fail(error_message());
  }
  return {};
}

Result<void> Statement::bind_null(int index) {
  if (sqlite3_bind_null(stmt_.get(), index) != SQLITE_OK) return fail(error_message());
  return {};
}

void Statement::reset() {
  // The return code is ignored: it repeats the last step's error, which step already reported.
  sqlite3_reset(stmt_.get());
}

Result<bool> Statement::step() {
  const int rc = sqlite3_step(stmt_.get());
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  return fail(error_message());
}

Result<int64_t> read_integer(const Statement& st, int column, Cell cell) {
  if (cell.type != SQLITE_INTEGER) return wrong_kind(st, column, "an integer");
  return static_cast<int64_t>(sqlite3_value_int64(cell.value));
}

Result<uint32_t> read_u32(const Statement& st, int column, Cell cell) {
  TRY(value, read_integer(st, column, cell));
  // Example: -1 or 4294967296 fails, naming the column and its value.
  if (value < 0 || value > std::numeric_limits<uint32_t>::max()) {
    return fail(st.named(vaz::format("{} holds {}, out of range for an unsigned 32-bit integer",
                                     column_label(st, column), value)));
  }
  return static_cast<uint32_t>(value);
}

Result<double> read_float(const Statement& st, int column, Cell cell) {
  // An integer widens to double, so an integer 3 reads as 3.0 instead of being refused.
  if (cell.type == SQLITE_INTEGER) return static_cast<double>(sqlite3_value_int64(cell.value));
  if (cell.type != SQLITE_FLOAT) return wrong_kind(st, column, "a real");
  return sqlite3_value_double(cell.value);
}

Result<std::string_view> read_text_view(const Statement& st, int column, Cell cell) {
  if (cell.type != SQLITE_TEXT) return wrong_kind(st, column, "text");
  const auto* bytes = reinterpret_cast<const char*>(sqlite3_value_text(cell.value));
  const auto size = static_cast<std::size_t>(sqlite3_value_bytes(cell.value));
  // A null pointer from SQLite reads as an empty text.
  std::string_view text(bytes ? bytes : "", bytes ? size : 0);
  // The bytes are checked, never repaired: a column holding invalid UTF-8 is a read error.
  if (!is_valid_utf8(text))
    return fail(
        st.named(vaz::format("{} holds text that is not valid UTF-8", column_label(st, column))));
  return text;
}

Result<std::string> read_text(const Statement& st, int column, Cell cell) {
  TRY(text, read_text_view(st, column, cell));
  return std::string(text);
}

Result<bool> read_flag(const Statement& st, int column, Cell cell) {
  TRY(value, read_integer(st, column, cell));
  // Any non-zero integer, such as 2 or -1, reads as true.
  return value != 0;
}

Result<int64_t> read_integer(const Statement& st, int column) {
  return read_integer(st, column, cell_of(st, column));
}
Result<uint32_t> read_u32(const Statement& st, int column) {
  return read_u32(st, column, cell_of(st, column));
}
Result<double> read_float(const Statement& st, int column) {
  return read_float(st, column, cell_of(st, column));
}
Result<std::string> read_text(const Statement& st, int column) {
  return read_text(st, column, cell_of(st, column));
}
Result<bool> read_flag(const Statement& st, int column) {
  return read_flag(st, column, cell_of(st, column));
}

Result<bool> table_present(const Connection& db, std::string_view table) {
  // ?1 binds the name as a value, so a name holding quotes is matched exactly rather than spliced
  // into the SQL.
  TRY(st, db.prepare("SELECT COUNT(*) FROM sqlite_master WHERE type='table' AND name=?1"));
  TRY_VOID(st.bind(1, table));
  TRY(has_row, st.step());
  // COUNT(*) yields one row even when nothing matches; this branch only guards the read below.
  if (!has_row) return false;
  TRY(count, read_integer(st, 0));
  return count > 0;
}

}  // namespace vaz::sqlite
