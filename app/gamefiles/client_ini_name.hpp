#pragma once
// Which paths the client-file writers may rewrite: the game keeps its settings, spell sets,
// social buttons and loot filters in .ini files, so a path whose name ends otherwise names some
// other file, and rewriting it would put sections of ours into a file that is not the game's.
#include <filesystem>

#include "engine/support/expected.hpp"

namespace vaz {

// Refuses a path whose last part does not end in ".ini", in any ASCII case: "{path} is not a game
// client .ini file; nothing was written".
// Writers ask before they read, back up or write anything.
Result<void> require_client_ini_name(const std::filesystem::path& path);

}  // namespace vaz
