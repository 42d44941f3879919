#pragma once
// Writing the game client's own files: the backup made first, and the one way every writer puts
// new text in place.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/platform/file_hold.hpp"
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

// A client file read for a write that builds on it, held (see FileHold) until the write is done,
// so that the write never builds on a version another program is writing, and sees one that starts
// writing it meanwhile.
struct HeldClientFile {
  FileHold hold;
  FileText file;
};

// The file at `path` held and read: refused with "could not read {path} ({cause})", or, while
// another program has it open for writing past a short wait, with a whole answer naming it.
// `strict`: the text must be valid UTF-8.
Result<HeldClientFile> hold_client_file(const std::filesystem::path& path, bool strict = true);

// What a write of a client file left besides the new text.
struct ClientFileWrite {
  // The backup made of the file; none when there was no file to back up.
  std::optional<std::filesystem::path> backup;
  // Versions of the file that earlier, interrupted writes had taken out of its place, which this
  // write found and set aside rather than removed.
  std::vector<std::filesystem::path> set_aside;
  bool operator==(const ClientFileWrite&) const = default;
};

// Puts `text` (built whole by the caller) in place of the client file at `target`:
// - refused before anything is touched: text over the 16 MiB read limit, a path that exists but is
//   no regular file (a folder, a device, a FIFO), a file the user may not write, a link that leads
//   to a file not named .ini, a file another program has open for writing (after a short wait);
// - the folder is locked from before the backup to after the file's rename, and a folder another
//   program holds is refused before the backup is touched;
// - an existing file is held (see FileHold) and first written to its backup, beside `target` and
//   named after it; when that fails nothing is written;
// - the text goes to a temporary file beside the file, synced, with the file's permission bits,
//   owner and group, then exchanged with the file, so the file is always the old one or the new
//   one, whole. A link is followed: the file it points to is replaced and the link stays.
// Only the file the text was built from is replaced: `as_read`, the version the caller read (a
// version of none: there was no file, so only an empty place is taken), which the file read under
// the hold must be in full, else what the path held when the write began; a file changed, removed
// or put there meanwhile (also saved in place while the write waited for the hold), or opened for
// writing by another program before it left its place, stays as it is and the write is refused.
// Every failure names the file, and one after the backup was made says that the backup holds the
// file as it was.
Result<ClientFileWrite> write_client_file(const std::filesystem::path& target,
                                          std::string_view text,
                                          const std::optional<ReadVersion>& as_read = std::nullopt);

// The same for text built from `read`, which the write keeps holding; the backup is what was read.
Result<ClientFileWrite> write_client_file(const std::filesystem::path& target,
                                          std::string_view text, const HeldClientFile& read);

// The same write for a file of ours (desktop exports), without a backup.
Result<void> write_export_file(const std::filesystem::path& target, std::string_view text);

}  // namespace vaz
