#pragma once
// Writing the game client's own files: the backup made first, and the one way every writer puts
// new text in place.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "app/platform/file_replace.hpp"
#include "engine/support/expected.hpp"

namespace vaz {

// The backup's path: the file name's extension replaced by "ini.bak" (Bob.INI → Bob.ini.bak); a
// name without one, or whose only "." comes first, gets ".ini.bak" appended. A name whose backup's
// name would not fit a folder entry (255 bytes) has the part before ".ini.bak" cut short at a
// character boundary and ending in "_" and a digest of the whole name, so that the backup is never
// the file itself and two such files never share one.
std::filesystem::path backup_path_of(const std::filesystem::path& file);

// A name or line as it may go into a client file: CR, LF and NUL each become a blank, so text from
// the page can never start a line or a section of its own.
std::string one_line(std::string_view text);

// The version of a file its writer read: the file's identity, or none when there was no file.
using ReadVersion = std::optional<FileIdentity>;

// Puts `text` (built whole by the caller) in place of the client file at `target`:
// - refused before anything is touched: text over the 16 MiB read limit, a path that exists but is
//   no regular file (a folder, a device, a FIFO), a file the user may not write, a link that leads
//   to a file not named .ini;
// - the folder is locked from before the backup to after the file's rename, and a folder another
//   program holds is refused before the backup is touched;
// - an existing file is first written to its backup, beside `target` and named after it; when that
//   fails nothing is written;
// - the text goes to a temporary file beside the file, synced, with the file's permission bits,
//   owner and group, then exchanged with the file, so the file is always the old one or the new
//   one, whole. A link is followed: the file it points to is replaced and the link stays.
// Only the file the text was built from is replaced: `as_read`, the version the caller read (a
// version of none: there was no file, so only an empty place is taken), else what the path held
// when the write began; a file changed, removed or put there meanwhile stays as it is and the
// write is refused. Every failure names the file, and one after the backup was made says that the
// backup holds the file as it was.
// Answers the backup's path, or none when there was no file to back up.
Result<std::optional<std::filesystem::path>> write_client_file(
    const std::filesystem::path& target, std::string_view text,
    const std::optional<ReadVersion>& as_read = std::nullopt);

// The same write for a file of ours (desktop exports), without a backup.
Result<void> write_export_file(const std::filesystem::path& target, std::string_view text);

}  // namespace vaz
