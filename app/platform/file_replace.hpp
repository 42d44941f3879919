#pragma once
// Whole-file reads and writes of user files, with the system's own error texts.
#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "app/platform/input_limit.hpp"
#include "engine/support/expected.hpp"

namespace vaz {

// The text shown for bytes that are not UTF-8, whatever the file.
inline constexpr std::string_view kNotUtf8 = "stream did not contain valid UTF-8";

// The longest name of a folder entry on the file systems Linux mounts.
inline constexpr size_t kMaxFileNameBytes = 255;

// How a write treats what it finds at its path.
enum class Replacing {
  // A file of the user's: a link is followed (the file it names is replaced, the link stays), and
  // a file the user may not write is refused.
  users_file,
  // A copy the program keeps for itself (a backup): whatever file or link is there is replaced
  // outright, never written through.
  own_copy,
};

// The file a write replaces, as checked before anything is touched.
struct FileToReplace {
  std::filesystem::path path;  // the path, or the file a link at it names
  std::optional<mode_t> mode;  // its permission bits; none when there is no file yet
};

// Checks that `size` bytes may replace what is at `target`: no more than the read limit, and
// nothing there but a regular file (or, for a copy of our own, a link), which for a user's file
// the user may write. A refusal's text names its cause; the caller says that nothing was written.
Result<FileToReplace> file_to_replace(const std::filesystem::path& target, size_t size,
                                      Replacing rule = Replacing::users_file);

// Writes `content` to a temporary file beside the checked file, with its permission bits, syncs
// it, renames it over the file and syncs the folder, so that the file is always the old one or the
// new one, whole, and a reported write survives a power cut.
Result<void> replace_file(const FileToReplace& file, std::string_view content);

// The refusal of a write before anything was touched.
std::unexpected<std::string> nothing_written(std::string_view cause);

// Both steps for a file of the user's.
Result<void> write_file_replacing(const std::filesystem::path& target, std::string_view content);

// The whole file as it is stored. Only a regular file of at most 16 MiB is read, and it is opened
// without blocking, so a device or a named pipe given as the path is refused rather than read
// without end or waited on. A path with a NUL character in it is refused rather than cut short.
Result<std::string> read_file_bytes(const std::filesystem::path& path);

// The same file, which must also be valid UTF-8 (a byte-order mark is kept as it is).
Result<std::string> read_utf8_file(const std::filesystem::path& path);

}  // namespace vaz
