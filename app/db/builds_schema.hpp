#pragma once
// What every opening of builds.db runs in full: in one transaction, the tables, seed rows and
// corrections of outdated seed values, then the connection's pragmas. Every statement is
// idempotent, so there is no migration step.
#include <string>
#include <string_view>

namespace vaz {

std::string_view builds_pragmas_sql();
const std::string& builds_schema_sql();

}  // namespace vaz
