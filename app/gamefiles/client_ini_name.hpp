#pragma once
// Which paths the client-file writers may rewrite: the game keeps its settings, spell sets,
// social buttons and loot filters in .ini files, so a path whose name ends otherwise names some
// other file, and rewriting it would put sections of ours into a file that is not the game's. A
// link is followed by the writes, so the file it leads to must be an .ini file too.
#include <filesystem>

#include "engine/support/expected.hpp"

namespace vaz {

// Refuses a path whose last part does not end in ".ini", in any ASCII case: "{path} is not a game
// client .ini file; nothing was written", and a link that leads to a file whose name does not:
// "{path} leads to {file}, which is not a game client .ini file; nothing was written".
// Writers ask before they read, back up or write anything.
Result<void> require_client_ini_name(const std::filesystem::path& path);

// The same for `file`, the file a write of `path` replaces (the path itself, or the file a link
// there leads to), once the write has found it.
Result<void> require_client_ini_file(const std::filesystem::path& path,
                                     const std::filesystem::path& file);

}  // namespace vaz
