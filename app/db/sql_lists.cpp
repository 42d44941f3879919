/*
 * Builds the JSON array text that stands for a list of integers or texts, and binds it as a single
 * statement parameter for the SQL to read back through json_each. prepare_values puts kListValues
 * into the caller's SQL and checks that the statement declares exactly one list parameter plus the
 * caller's extras. It then binds the list to parameter 1. bind_list only binds, for statements the
 * caller prepared.
 */
#include "app/db/sql_lists.hpp"

#include <charconv>

#include "engine/support/format.hpp"

namespace vaz {

namespace {

void append_value(std::string& out, int64_t value) {
  // 24 bytes cover the longest int64 text, 20 characters with its minus sign
  // (-9223372036854775808).
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out.append(digits, end);
}

// Quotes, backslashes and control characters escaped; every other byte as it stands, so the text
// SQLite reads back is the value's own bytes (the answer writer would replace invalid UTF-8).
void append_value(std::string& out, const std::string& value) {
  constexpr std::string_view kHex = "0123456789abcdef";
  out += '"';
  for (const char c : value) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20) {
      out += "\\u00";
      out += kHex[byte >> 4];
      out += kHex[byte & 0xf];
    } else {
      out += c;
    }
  }
  out += '"';
}

// Every integer can be listed; only texts are ever left out.
bool listable(int64_t) {
  return true;
}

bool listable(const std::string& value) {
  return value.find('\0') == std::string::npos;
}

template <class T>
std::string values_json(std::span<const T> values) {
  std::string out = "[";
  // A rough guess of about 8 bytes per value; the string still grows past it when needed.
  out.reserve(values.size() * 8 + 2);
  for (const T& value : values) {
    if (!listable(value)) continue;
    // The comma goes in only once something follows the opening bracket, so skipped values leave
    // no empty slots or leading comma.
    if (out.size() > 1) out += ',';
    append_value(out, value);
  }
  out += ']';
  return out;
}

template <class T>
Result<Statement> prepare_values(const Connection& db, std::string_view sql_with_list,
                                 std::span<const T> values, size_t extra) {
  TRY(st, db.prepare(vaz::format(fmt::runtime(sql_with_list), kListValues)));
  // Counts every parameter of the final SQL, the list's own included; a mismatch fails before
  // anything is bound.
  TRY_VOID(expect_parameter_count(st, 1 + extra));
  TRY_VOID(st.bind(1, values_json(values)));
  return st;
}

}  // namespace

Result<void> expect_parameter_count(const Statement& st, size_t count) {
  if (static_cast<size_t>(sqlite3_bind_parameter_count(st.handle())) != count)
    return fail(sqlite3_errstr(SQLITE_RANGE));
  return {};
}

Result<void> bind_list(Statement& st, int index, std::span<const int64_t> values) {
  return st.bind(index, values_json(values));
}

Result<void> bind_list(Statement& st, int index, std::span<const std::string> values) {
  return st.bind(index, values_json(values));
}

Result<Statement> prepare_with_list(const Connection& db, std::string_view sql_with_list,
                                    std::span<const int64_t> values, size_t extra) {
  return prepare_values(db, sql_with_list, values, extra);
}

Result<Statement> prepare_with_list(const Connection& db, std::string_view sql_with_list,
                                    std::span<const std::string> values, size_t extra) {
  return prepare_values(db, sql_with_list, values, extra);
}

}  // namespace vaz
