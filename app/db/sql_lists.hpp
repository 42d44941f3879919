#pragma once
// Statements over a list of values of any length. SQLite caps the parameters of one statement, and
// a list from the page can be far longer, so the whole list goes in as one parameter: a JSON array
// whose values the statement reads back with json_each, as in "id IN (SELECT value FROM
// json_each(?))". Membership, its de-duplication and the statement's own order are those of an
// "IN (?,?,?)" list of the same values.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "app/db/sqlite.hpp"
#include "engine/support/expected.hpp"

namespace vaz {

// The subquery that stands where the list's values go; its one parameter takes the list.
inline constexpr std::string_view kListValues = "SELECT value FROM json_each(?)";

// Binds the whole list to parameter `index`, each text byte for byte. SQLite's JSON reader ends a
// text at an escaped NUL, so a text holding one would stand for a shorter one; no name or code
// holds a NUL, and such a value is left out (it matches nothing, as before).
Result<void> bind_list(Statement& st, int index, std::span<const int64_t> values);
Result<void> bind_list(Statement& st, int index, std::span<const std::string> values);

// Fails, with SQLite's own text for a parameter out of range, unless the statement declares
// exactly `count` parameters.
Result<void> expect_parameter_count(const Statement& st, size_t count);

// The statement with "{}" in `sql_with_list` replaced by kListValues, the list bound to parameter
// 1; `extra` more parameters, from 2 on, are left for the caller to bind.
Result<Statement> prepare_with_list(const Connection& db, std::string_view sql_with_list,
                                    std::span<const int64_t> values, size_t extra = 0);
Result<Statement> prepare_with_list(const Connection& db, std::string_view sql_with_list,
                                    std::span<const std::string> values, size_t extra = 0);

}  // namespace vaz
