#pragma once
// Whole-file reads and writes of user files, with the system's own error texts.
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

#include "engine/support/expected.hpp"

namespace vaz {

// The text shown for bytes that are not UTF-8, whatever the file.
inline constexpr std::string_view kNotUtf8 = "stream did not contain valid UTF-8";

// A new file of a fresh name beside `target` (".<name>.<random>.tmp"), created exclusively and open
// for writing, with the mode a plain create gives (0666 less the umask), which is read, never
// changed. Answers the descriptor, which the caller closes, and the path.
Result<std::pair<int, std::filesystem::path>> create_temporary_beside(
    const std::filesystem::path& target);

// Writes `content` to a new file beside `target` and renames it over the target, so the target is
// always either the old file, whole, or the new one, whole. A failure removes the new file.
Result<void> write_file_replacing(const std::filesystem::path& target, std::string_view content);

// The largest file these readers read.
inline constexpr size_t kMaxReadFileBytes = size_t{16} << 20;

// The whole file as it is stored. Only a regular file of at most 16 MiB is read, and it is opened
// without blocking, so a device or a named pipe given as the path is refused rather than read
// without end or waited on. A path with a NUL character in it is refused rather than cut short.
Result<std::string> read_file_bytes(const std::filesystem::path& path);

// The same file, which must also be valid UTF-8 (a byte-order mark is kept as it is).
Result<std::string> read_utf8_file(const std::filesystem::path& path);

}  // namespace vaz
