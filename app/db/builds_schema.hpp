#pragma once
// The one script every opening of builds.db runs in full: pragmas, tables, seed rows and the
// corrections of outdated seed values. Every statement is idempotent, so there is no migration
// step.
#include <string>

namespace vaz {

const std::string& builds_schema_sql();

}  // namespace vaz
