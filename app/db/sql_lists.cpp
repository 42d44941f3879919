#include "app/db/sql_lists.hpp"

#include "engine/support/format.hpp"

namespace vaz {

namespace {

template <class T>
Result<void> bind_values(Statement& st, int first, std::span<const T> values) {
  for (size_t i = 0; i < values.size(); ++i) {
    TRY_VOID(st.bind(first + static_cast<int>(i), values[i]));
  }
  return {};
}

template <class T>
Result<Statement> prepare_values(const Connection& db, std::string_view sql_with_list,
                                 std::span<const T> values, size_t extra) {
  TRY(st, db.prepare(vaz::format(fmt::runtime(sql_with_list), placeholder_list(values.size()))));
  TRY_VOID(expect_parameter_count(st, values.size() + extra));
  TRY_VOID(bind_values(st, 1, values));
  return st;
}

}  // namespace

std::string placeholder_list(size_t count) {
  std::string out;
  out.reserve(count * 2);
  for (size_t i = 0; i < count; ++i) out += i == 0 ? "?" : ",?";
  return out;
}

Result<void> expect_parameter_count(const Statement& st, size_t count) {
  if (static_cast<size_t>(sqlite3_bind_parameter_count(st.handle())) != count)
    return fail(sqlite3_errstr(SQLITE_RANGE));
  return {};
}

Result<void> bind_list(Statement& st, int first, std::span<const int64_t> values) {
  return bind_values(st, first, values);
}

Result<void> bind_list(Statement& st, int first, std::span<const std::string> values) {
  return bind_values(st, first, values);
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
