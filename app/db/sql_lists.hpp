#pragma once
// Statements over a variable-length list of values: "IN (?,?,?)" with one placeholder per value,
// each value bound in the order given.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "app/db/sqlite.hpp"
#include "engine/support/expected.hpp"

namespace vaz {

// "?,?,?": one placeholder per value, joined by commas without blanks; empty for none.
std::string placeholder_list(size_t count);

// Binds values to parameters first, first + 1, ...
Result<void> bind_list(Statement& st, int first, std::span<const int64_t> values);
Result<void> bind_list(Statement& st, int first, std::span<const std::string> values);

// Fails, with SQLite's own text for a parameter out of range, unless the statement declares
// exactly `count` parameters.
Result<void> expect_parameter_count(const Statement& st, size_t count);

// The statement with "{}" in `sql_with_list` replaced by one placeholder per value, the values
// bound from parameter 1 on; `extra` more parameters are left for the caller to bind.
Result<Statement> prepare_with_list(const Connection& db, std::string_view sql_with_list,
                                    std::span<const int64_t> values, size_t extra = 0);
Result<Statement> prepare_with_list(const Connection& db, std::string_view sql_with_list,
                                    std::span<const std::string> values, size_t extra = 0);

}  // namespace vaz
