#include "app/db/builds_db.hpp"

#include <system_error>

#include "app/db/builds_schema.hpp"
#include "app/db/log_file_modes.hpp"
#include "app/db/store_as_it_stands.hpp"
#include "app/db/transaction.hpp"
#include "app/platform/environment.hpp"
#include "app/platform/folders.hpp"

namespace vaz {

std::filesystem::path builds_db_path() {
  if (auto value = env_text("VAZ_BUILDS_DB")) return std::filesystem::path(*value);
  const auto folder = local_app_data_dir().value_or(std::filesystem::path(".")) / kDataFolderName;
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  return folder / "builds.db";
}

Result<Connection> connect_builds_db(const std::filesystem::path& path) {
  // SQLite opens a file it may not write for reading only, which apply_builds_schema leaves as it
  // is.
  TRY(db, Connection::open_named(path.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE |
                                                    SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX));
  // Nothing has read the store on this connection yet, so SQLite opens the log and index files
  // with the modes given back here.
  restore_log_file_modes(db);
  // A folder that does not let SQLite make the log's side files stops a connection that may write
  // the file itself just as one that may only read it: either reads the store as it stands.
  return readable_store(std::move(db), path);
}

namespace {

constexpr int kPragmaRetryMs = 10;

// Switching a new store to write-ahead logging rewrites its header under an exclusive lock that
// SQLite does not wait for: while another planner holds the write lock (creating the same new
// store), the switch is refused at once. So it is asked again until the busy timeout has passed,
// the wait every other write has; on a store already logging ahead it changes nothing and takes
// no lock.
Result<void> apply_pragmas(const Connection& db) {
  for (int waited = 0;; waited += kPragmaRetryMs) {
    auto applied = db.exec(std::string(builds_pragmas_sql()));
    if (applied || !db.busy() || waited >= kBusyTimeoutMs) return applied;
    sqlite3_sleep(kPragmaRetryMs);
  }
}

// A build table made before build ids were kept unique hands a deleted build's id out again; it
// is rebuilt once, inside the schema's transaction, so that no opening sees it half done.
Result<void> keep_build_ids_unique(const Connection& db) {
  TRY(kept, db.prepare("SELECT 1 FROM sqlite_master WHERE type='table' AND name='build' AND "
                       "sql LIKE '%AUTOINCREMENT%'"));
  TRY(unique, kept.step());
  if (unique) return {};
  return db.exec(build_table_rebuild_sql());
}

}  // namespace

Result<void> apply_builds_schema(Connection& db) {
  // A store the user may only read keeps the tables and rows it has, so its builds still list and
  // load; SQLite refuses every write to it, and the refusal begins with the file's path.
  if (db.read_only()) return {};
  // Foreign keys are off until the pragmas switch them on, whatever SQLite's default: the rebuild
  // of the build table needs them off, and the setting cannot change inside a transaction.
  TRY_VOID(db.exec("PRAGMA foreign_keys = OFF"));
  // The write lock comes first, taken within the busy timeout: planners that open a new store at
  // once then create it one after another. Switching to write-ahead logging first would have each
  // of them ask for the lock in a way SQLite refuses at once instead of waiting.
  TRY(seeding, Transaction::begin_immediate(db));
  TRY_VOID(db.exec(builds_schema_sql()));
  TRY_VOID(keep_build_ids_unique(db));
  TRY_VOID(seeding.commit());
  return apply_pragmas(db);
}

Result<Connection> open_builds_db(const std::filesystem::path& path) {
  TRY(db, connect_builds_db(path));
  TRY_VOID(apply_builds_schema(db));
  return db;
}

Result<Connection> open_builds_db() {
  return open_builds_db(builds_db_path());
}

}  // namespace vaz
