/*
 * Picks wiki.db's path from an environment variable, the per-user data folder or copies relative
 * to the working directory, then opens it read-only; locating never fails, so a wrong path only
 * shows up when the file is opened or queried.
 */
#include "app/db/wiki_db.hpp"

#include <array>
#include <system_error>

#include "app/platform/environment.hpp"
#include "app/platform/folders.hpp"

namespace vaz {

namespace {

constexpr std::array<std::string_view, 3> kDevelopmentCopies{"../db/vaz.db", "../../db/vaz.db",
                                                             "../../../db/vaz.db"};

// Anything whose metadata can be read counts as existing.
bool path_exists(const std::filesystem::path& path) {
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  // An error while reading the status counts as absent too.
  return !ec && status.type() != std::filesystem::file_type::not_found;
}

}  // namespace

std::filesystem::path locate_wiki_db() {
  // Taken as given, without checking that anything is there.
  if (auto value = env_text("VAZ_WIKI_DB")) return std::filesystem::path(*value);
  if (auto folder = local_app_data_dir()) {
    auto per_user = *folder / kDataFolderName / "wiki.db";
    if (path_exists(per_user)) return per_user;
  }
  for (std::string_view candidate : kDevelopmentCopies) {
    if (path_exists(candidate)) return std::filesystem::path(candidate);
  }
  // When no candidate exists, the first is returned anyway and the failure comes later, when it is
  // opened.
  return std::filesystem::path(kDevelopmentCopies.front());
}

Result<Connection> open_wiki_db(const std::filesystem::path& path) {
  return Connection::open(path.string(), SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX);
}

Result<Connection> open_located_wiki_db() {
  return open_wiki_db(locate_wiki_db());
}

bool table_exists(const Connection& db, std::string_view table) {
  return table_present(db, table).value_or(false);
}

}  // namespace vaz
