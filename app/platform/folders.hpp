#pragma once
// The per-user folders of the planner on this system.
#include <filesystem>
#include <optional>
#include <string_view>

namespace vaz {

// The planner's own folder inside the local application-data folder (wiki.db, builds.db).
inline constexpr std::string_view kDataFolderName = "VAZVedovad";

// The local application-data folder: LOCALAPPDATA when set, else XDG_DATA_HOME (when absolute),
// else ~/.local/share; absent when none of them can be found.
std::optional<std::filesystem::path> local_app_data_dir();

// The user's home: USERPROFILE when set, else HOME.
std::optional<std::filesystem::path> user_profile_dir();

}  // namespace vaz
