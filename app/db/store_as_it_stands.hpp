#pragma once
// A builds.db the user may only read, in a folder they may not write either (a read-only mount,
// another user's data folder).
#include <filesystem>

#include "app/db/sqlite.hpp"
#include "engine/support/expected.hpp"

namespace vaz {

// SQLite reads a store kept in write-ahead-log mode through its index, builds.db-shm, which it
// makes beside the store when it is missing; in a folder that may not be written it cannot, and
// every read is refused as a write ("attempt to write a readonly database"). `db`, a connection
// that may only read the store at `path`, is answered as it is when it can read. When only the
// missing side files stop it, the store is read as it stands on disk instead, which holds every
// change when no log is left beside it; a log that still holds changes is refused, saying why.
Result<sqlite::Connection> readable_store(sqlite::Connection db, const std::filesystem::path& path);

}  // namespace vaz
