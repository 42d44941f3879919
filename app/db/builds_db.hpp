#pragma once
// The user's own store, builds.db: where it lives and how every command opens it.
#include <filesystem>

#include "app/db/sqlite.hpp"
#include "engine/support/expected.hpp"

namespace vaz {

// VAZ_BUILDS_DB as given (no folder is created); else builds.db in the planner's per-user folder,
// which is created when missing (a failure shows later, when opening). Never fails.
std::filesystem::path builds_db_path();

// Read-write, created when missing, SQLite URIs allowed; the whole schema script has run on the
// connection. A failing statement closes it and answers the database's message.
Result<Connection> open_builds_db();
Result<Connection> open_builds_db(const std::filesystem::path& path);
// The connection open_builds_db runs the schema script on, before it has.
Result<Connection> connect_builds_db(const std::filesystem::path& path);
// The pragmas, then the schema script with its seeds and corrections in one transaction: a first
// start writes the whole seed with one sync instead of one per row.
Result<void> apply_builds_schema(Connection& db);

}  // namespace vaz
