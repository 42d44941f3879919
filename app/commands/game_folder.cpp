#include "app/commands/game_folder.hpp"

#include <string>
#include <system_error>

#include "app/db/builds_db.hpp"
#include "app/db/game_dir_setting.hpp"
#include "app/platform/absolute_path.hpp"
#include "app/platform/environment.hpp"
#include "app/platform/nul_path.hpp"

namespace vaz {

namespace {

// A path with a NUL would be checked, and used, only up to the NUL: it names no folder.
bool is_existing_directory(const std::filesystem::path& path) {
  std::error_code ignored;
  return !has_nul(path.native()) && std::filesystem::is_directory(path, ignored);
}

Result<std::optional<std::string>> remembered_game_dir() {
  TRY(db, open_builds_db());
  return read_game_dir_setting(db);
}

Result<void> store_game_dir(std::string_view path) {
  TRY(db, open_builds_db());
  return store_game_dir_setting(db, path);
}

}  // namespace

Result<std::optional<std::filesystem::path>> find_game_dir() {
  using Found = std::optional<std::filesystem::path>;
  TRY(saved, remembered_game_dir());
  // A relative folder that an earlier version remembered was typed against a working folder long
  // gone; taken against today's it could name another folder, so it is passed over until the
  // folder is set again.
  if (saved) {
    std::filesystem::path folder(*saved);
    if (folder.is_absolute() && is_existing_directory(folder)) return Found(std::move(folder));
  }
  if (auto variable = env_text("VAZ_GAME_DIR")) {
    if (auto absolute = absolute_path(*variable)) {
      std::filesystem::path folder(*absolute);
      if (is_existing_directory(folder)) return Found(std::move(folder));
    }
  }
  return Found();
}

Result<void> choose_game_dir(std::string_view path) {
  const std::filesystem::path folder(path);
  if (!folder.is_absolute() || !is_existing_directory(folder)) return {};
  return store_game_dir(plain_folder_path(folder));
}

void remember_game_dir(std::string_view path) {
  // Remembering is a convenience of the commands that call it: when builds.db cannot take the
  // row, the folder found stays what it was and the command goes on.
  (void)choose_game_dir(path);
}

Result<std::optional<std::filesystem::path>> userdata_dir() {
  using Found = std::optional<std::filesystem::path>;
  TRY(game, find_game_dir());
  if (!game) return Found();
  auto folder = *game / "userdata";
  if (!is_existing_directory(folder)) return Found();
  return Found(std::move(folder));
}

}  // namespace vaz
