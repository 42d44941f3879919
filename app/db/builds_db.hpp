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
// connection. A file this process may not write is opened for reading only, its schema as it is,
// and so is one in a folder where SQLite may not make the log's side files.
// Every error of the connection and its statements begins with builds.db's path
// ("{path}: {message}"); a failing statement closes it and answers that text.
Result<Connection> open_builds_db();
Result<Connection> open_builds_db(const std::filesystem::path& path);
// The connection open_builds_db runs the schema script on, before it has.
Result<Connection> connect_builds_db(const std::filesystem::path& path);
// The schema script with its seeds and corrections in one immediate transaction (a first start
// writes the whole seed with one sync instead of one per row), then the pragmas; nothing on a
// connection that may only read.
Result<void> apply_builds_schema(Connection& db);

}  // namespace vaz
