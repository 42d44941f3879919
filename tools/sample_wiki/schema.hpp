#pragma once
// The shape of wiki.db: every table and column the planner reads, declared STRICT so that a
// column the readers take as an integer can only ever hold an integer (and likewise for text
// and reals), with the "never null" and unsigned 32-bit rules of the readers as constraints.
#include "tools/sample_wiki/sqlite_writer.hpp"

namespace vaz::sample_wiki {

Result<void> create_tables(Database& db);
// Indexes are built after the rows are in: faster than maintaining them row by row.
Result<void> create_indexes(Database& db);

}  // namespace vaz::sample_wiki
