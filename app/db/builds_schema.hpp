#pragma once
// What every opening of builds.db runs in full: in one transaction, the tables, seed rows and
// corrections of outdated seed values, then the connection's pragmas. Every statement is
// idempotent; the one step that is not, the rebuild of a build table made before build ids were
// kept unique, runs only on such a table.
#include <string>
#include <string_view>

namespace vaz {

std::string_view builds_pragmas_sql();
const std::string& builds_schema_sql();
// The build table rebuilt as the schema makes it, every build keeping its id. It drops the old
// table, so it runs only with foreign keys off: on, the drop would delete every build's rows.
const std::string& build_table_rebuild_sql();

}  // namespace vaz
