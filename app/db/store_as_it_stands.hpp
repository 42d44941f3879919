#pragma once
// A builds.db in a folder the user may not write (a read-only mount, another user's data folder),
// whether or not the user may write the file itself.
#include <filesystem>

#include "app/db/sqlite.hpp"
#include "engine/support/expected.hpp"

namespace vaz {

// SQLite reads a store kept in write-ahead-log mode through its index, builds.db-shm, which it
// makes beside the store when it is missing; in a folder that may not be written it cannot, and
// every read is refused as a write ("attempt to write a readonly database"). `db`, a connection
// to the store at `path` that has not read it yet, is answered as it is when it can read. When
// only the missing side files stop it, the store is read as it stands on disk instead, for
// reading only, which holds every change when no log is left beside it; a log that still holds
// changes is refused, saying why.
Result<sqlite::Connection> readable_store(sqlite::Connection db, const std::filesystem::path& path);

}  // namespace vaz
