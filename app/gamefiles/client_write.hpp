#pragma once
// Writing the game client's own files: the backup made first, and the one way every writer puts
// new text in place.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/support/expected.hpp"

namespace vaz {

// The backup's path: the file name's extension replaced by "ini.bak" (Bob.INI → Bob.ini.bak); a
// name without one, or whose only "." comes first, gets ".ini.bak" appended.
std::filesystem::path backup_path_of(const std::filesystem::path& file);

// Copies the file to its backup, replacing an earlier backup (there is one per file). The
// backup's path, or none when the copy failed (most often: the file does not exist yet).
std::optional<std::filesystem::path> backup_game_file(const std::filesystem::path& file);

// A name or line as it may go into a client file: CR, LF and NUL each become a blank, so text from
// the page can never start a line or a section of its own.
std::string one_line(std::string_view text);

// Puts `text` (built whole by the caller) in place of the client file at `target`:
// - a path that exists but is not a regular file (a folder, a device, a FIFO) is refused before
//   anything is touched;
// - an existing file is first copied to its backup; when that copy fails nothing is written;
// - the text goes to a temporary file beside the target, flushed, then renamed over it, so the
//   target is always the old file or the new one, whole. A link is followed: the file it points to
//   is replaced and the link stays.
// Answers the backup's path, or none when there was no file to back up.
Result<std::optional<std::filesystem::path>> write_client_file(const std::filesystem::path& target,
                                                               std::string_view text);

// The same atomic write for a file of ours (desktop exports): no backup, regular files only.
Result<void> write_export_file(const std::filesystem::path& target, std::string_view text);

}  // namespace vaz
