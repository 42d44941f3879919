#pragma once
// Where the game client is installed: the remembered folder, else VAZ_GAME_DIR. Every lookup asks
// afresh, so a changed setting or environment counts on the next command. The listings of the
// game files are handed the folder found here.
#include <filesystem>
#include <optional>
#include <string_view>

#include "engine/support/expected.hpp"

namespace vaz {

// The remembered folder (app_meta key vaz_game_dir of builds.db) when it is an absolute path of an
// existing directory, else VAZ_GAME_DIR (made absolute) when it is one; else none. A store that
// cannot say what it remembers (held by another program past the busy timeout, unreadable)
// answers its error, naming builds.db: the environment's folder, or none, could be another folder
// than the one the player set, and a listing of it would tell the player the files are gone.
Result<std::optional<std::filesystem::path>> find_game_dir();

// Stores `path` as the game folder when it is an absolute path naming an existing directory, in
// its plain form (plain_folder_path), so builds.db never holds a folder that depends on the
// working folder or on the folders its spelling passed through; any other path is passed over. A
// store that refuses the row (held by another program past the busy timeout, read-only) answers its
// error.
Result<void> choose_game_dir(std::string_view path);

// choose_game_dir for the commands that remember a folder in passing: every failure is ignored.
void remember_game_dir(std::string_view path);

// The game folder's userdata sub-folder when it is an existing directory; find_game_dir's error.
Result<std::optional<std::filesystem::path>> userdata_dir();

}  // namespace vaz
