#pragma once
// Which paths the client-file writers may rewrite: the game keeps its settings, spell sets,
// social buttons and loot filters in .ini files, so a path whose name ends otherwise names some
// other file, and rewriting it would put sections of ours into a file that is not the game's.
#include <filesystem>

#include "engine/support/expected.hpp"

namespace vaz {

// The path's last part ends in ".ini", in any ASCII case.
bool has_client_ini_name(const std::filesystem::path& path);

// Refuses a path without that name: "{path} is not a game client .ini file; nothing was written".
// Writers ask before they read, back up or write anything.
Result<void> require_client_ini_name(const std::filesystem::path& path);

}  // namespace vaz
