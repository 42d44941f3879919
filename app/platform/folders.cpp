/*
 * Finds the per-user data and profile folders from environment variables, trying each in turn and
 * giving none when none of them is set.
 */
#include "app/platform/folders.hpp"

#include "app/platform/environment.hpp"

namespace vaz {

std::optional<std::filesystem::path> local_app_data_dir() {
  // LOCALAPPDATA is taken as it is, even when relative.
  if (auto value = env_text("LOCALAPPDATA")) return std::filesystem::path(*value);
  // The base-directory rules ignore an empty or relative value.
  if (auto xdg = env_text("XDG_DATA_HOME"); xdg && std::filesystem::path(*xdg).is_absolute()) {
    return std::filesystem::path(*xdg);
  }
  // HOME alone gives its .local/share folder.
  if (auto home = env_text("HOME")) {
    return std::filesystem::path(*home) / ".local" / "share";
  }
  return std::nullopt;
}

std::optional<std::filesystem::path> user_profile_dir() {
  if (auto value = env_text("USERPROFILE")) return std::filesystem::path(*value);
  // Without USERPROFILE, the home folder is used.
  if (auto home = env_text("HOME")) return std::filesystem::path(*home);
  return std::nullopt;
}

}  // namespace vaz
