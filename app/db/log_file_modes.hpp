#pragma once
// The permission bits of builds.db's write-ahead log and its shared-memory index.
#include "app/db/sqlite.hpp"

namespace vaz {

// SQLite creates the log (builds.db-wal) and the index (builds.db-shm) with the store's own
// permission bits, and a session that may only read the store cannot remove them when it ends. So
// a store the user had made read-only leaves them read-only behind it; SQLite opens them for
// reading only from then on, and every later write is refused as "attempt to write a readonly
// database" even once the store may be written again. On a connection that may write the store,
// this gives such leftovers of the user's own the store's bits again, before SQLite opens them.
// It never opens them itself: closing a descriptor of a file drops every POSIX lock the process
// holds on it, those of its other connections to the store included.
void restore_log_file_modes(const sqlite::Connection& db);

}  // namespace vaz
