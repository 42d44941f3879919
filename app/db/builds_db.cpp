#include "app/db/builds_db.hpp"

#include <system_error>

#include "app/db/builds_schema.hpp"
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
  return Connection::open(path.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE |
                                             SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX);
}

Result<void> apply_builds_schema(Connection& db) {
  TRY_VOID(db.exec(std::string(builds_pragmas_sql())));
  TRY(seeding, Transaction::begin_immediate(db));
  TRY_VOID(db.exec(builds_schema_sql()));
  return seeding.commit();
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
