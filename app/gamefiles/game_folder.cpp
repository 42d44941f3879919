/*
 * Finds the game folder. A path remembered in the builds database under one app_meta key comes
 * first, then the VAZ_GAME_DIR environment variable, and each is used only when it names an
 * existing directory. remember_game_dir stores a path with an SQL upsert, and userdata_dir builds
 * on find_game_dir.
 */
#include "app/gamefiles/game_folder.hpp"

#include <string>
#include <system_error>

#include "app/db/builds_db.hpp"
#include "app/platform/environment.hpp"

namespace vaz {

namespace {

constexpr std::string_view kGameDirKey = "vaz_game_dir";

bool is_existing_directory(const std::filesystem::path& path) {
  // The error_code overload does not throw, so a missing path or a denied lookup reads as false.
  std::error_code ignored;
  return std::filesystem::is_directory(path, ignored);
}

Result<std::optional<std::string>> remembered_game_dir() {
  TRY(db, open_builds_db());
  TRY(query, db.prepare("SELECT value FROM app_meta WHERE key=?1"));
  TRY_VOID(query.bind(1, kGameDirKey));
  TRY(has_row, query.step());
  if (!has_row) return std::optional<std::string>{};
  TRY(value, sqlite::read_column<std::string>(query, 0));
  return std::optional<std::string>{std::move(value)};
}

Result<void> store_game_dir(std::string_view path) {
  TRY(db, open_builds_db());
  // On a key clash the upsert overwrites the value, so this key keeps one row.
  TRY(upsert, db.prepare("INSERT INTO app_meta(key,value) VALUES(?1,?2) "
                         "ON CONFLICT(key) DO UPDATE SET value=excluded.value"));
  TRY_VOID(upsert.bind(1, kGameDirKey));
  TRY_VOID(upsert.bind(2, path));
  TRY_VOID(upsert.step());
  return {};
}

}  // namespace

std::optional<std::filesystem::path> find_game_dir() {
  // A database failure, a missing row or an empty value falls through to the environment variable
  // instead of failing the lookup.
  if (auto saved = remembered_game_dir(); saved && *saved && !(*saved)->empty()) {
    std::filesystem::path folder(**saved);
    if (is_existing_directory(folder)) return folder;
  }
  if (auto variable = env_text("VAZ_GAME_DIR")) {
    std::filesystem::path folder(*variable);
    if (!variable->empty() && is_existing_directory(folder)) return folder;
  }
  return std::nullopt;
}

void remember_game_dir(std::string_view path) {
  // An empty path or one that is not a directory is not stored, and a failed store is ignored, so
  // the earlier value stays.
  if (path.empty() || !is_existing_directory(std::filesystem::path(path))) return;
  (void)store_game_dir(path);
}

std::optional<std::filesystem::path> userdata_dir() {
  auto game = find_game_dir();
  if (!game) return std::nullopt;
  auto folder = *game / "userdata";
  // Only a userdata folder that already exists is returned.
  if (!is_existing_directory(folder)) return std::nullopt;
  return folder;
}

}  // namespace vaz
