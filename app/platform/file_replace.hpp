#pragma once
// Whole-file reads and writes of user files, with the system's own error texts.
#include <sys/types.h>

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "app/platform/file_hold.hpp"
#include "app/platform/file_identity.hpp"
#include "app/platform/folder_lock.hpp"
#include "app/platform/input_limit.hpp"
#include "engine/support/expected.hpp"

namespace vaz {

// The text shown for bytes that are not UTF-8, whatever the file.
inline constexpr std::string_view kNotUtf8 = "stream did not contain valid UTF-8";

// The longest name of a folder entry on the file systems Linux mounts.
inline constexpr size_t kMaxFileNameBytes = 255;

// How a write treats what it finds at its path.
enum class Replacing {
  // A file of the user's: a link is followed (the file it names is replaced, the link stays), a
  // file the user may not write is refused, and only the file found at the check is replaced.
  users_file,
  // A copy the program keeps for itself (a backup): whatever file or link is there is replaced
  // outright, never written through.
  own_copy,
};

// The file a write replaces, as checked before anything is touched.
struct FileToReplace {
  std::filesystem::path path;  // the path, or the file a link at it names
  std::optional<mode_t> mode;  // its permission bits; none when there is no file yet
  // For a user's file, what the path held at the check (none: nothing), which is all the write may
  // replace.
  std::optional<FileIdentity> found;
  Replacing rule = Replacing::users_file;
  std::optional<FileOwner> owner;  // its user and group; none when there is no file yet
};

// Why replace_file did not do its whole work.
struct ReplaceFailure {
  enum class Kind {
    not_written,  // `text` is the system's cause; the path is as it was
    refused,      // `text` is a whole refusal of its own, naming the file; the path is as it was
    changed,      // the path no longer held the checked file, and what it held was left alone
    not_synced,   // the file was replaced, but its folder could not be synced: `text` says why
    // The path no longer held the checked file, and another program saved it again while its
    // version was put back, so there were two of that program's versions; one of them is kept at
    // `text` (see set_aside), under a name no later write takes:
    older_set_aside,  // the path holds the newest, `text` an earlier one
    newer_set_aside,  // the newest could not be put in place: it is at `text`, an earlier one at
                      // the path
    // the path no longer held the checked file, and the version another program put there could
    // not be put back: the path holds the new content, and that version is kept at `text`
    replaced_set_aside,
    // another program opened the held file for writing during the write: the path holds that file,
    // into which that program saves once the hold ends
    opened_for_writing,
  };
  Kind kind;
  std::string text;
  // A version an earlier, killed write had taken out of the file's place, which this write found
  // beside the file and set aside; none when there was none.
  std::optional<std::filesystem::path> leftover_set_aside;
};

// What replace_file did besides putting the file in place.
struct Replacement {
  // As in ReplaceFailure.
  std::optional<std::filesystem::path> leftover_set_aside;
};

// Checks that `size` bytes may replace what is at `target`: no more than the read limit, and
// nothing there but a regular file (or, for a copy of our own, a link), which for a user's file
// the user may write. A refusal's text names its cause; the caller says that nothing was written.
Result<FileToReplace> file_to_replace(const std::filesystem::path& target, size_t size,
                                      Replacing rule = Replacing::users_file);

// Writes `content` to a temporary file beside the checked file, with its permission bits and,
// where the process may give them, its owner and group, syncs it, puts it in the file's place and
// syncs the folder, so that the file is always the old one or the new one, whole, and a reported
// write survives a power cut. A user's file is replaced only while it is still the one found at
// the check, and where there was none, only while there is none: the new file is exchanged with
// the old, and the old put back when it is not the one checked (a file system without the exchange
// checks just before a plain rename). The file's folder is locked for the write.
[[nodiscard]] std::expected<Replacement, ReplaceFailure> replace_file(const FileToReplace& file,
                                                                      std::string_view content);

// The same in a folder the caller holds locked (the folder `file.path` is in), so that it can keep
// the lock across several writes there. `hold`, where the caller holds the file it replaces: a
// program that opens that file for writing before it leaves its place keeps it, and the write
// is refused (opened_for_writing).
[[nodiscard]] std::expected<Replacement, ReplaceFailure> replace_file(
    const FileToReplace& file, std::string_view content, const FolderLock& lock,
    const FileHold* hold = nullptr);

// The refusal of a write before anything was touched.
std::unexpected<std::string> nothing_written(std::string_view cause);

// The refusal of a write of `target` that the file changed under, before anything was replaced.
std::unexpected<std::string> changed_meanwhile(const std::filesystem::path& target);

// The answer for a write of `target` that replace_file failed: the file named with the cause and
// what was left, and, where `backup` was made just before, what it holds.
std::unexpected<std::string> write_failed(
    const std::filesystem::path& target, const ReplaceFailure& failure,
    const std::optional<std::filesystem::path>& backup = std::nullopt);

// The folder of `file` locked for a write of the file the user named `target`; a refusal is a
// whole answer that names the file.
Result<FolderLock> lock_for_writing(const std::filesystem::path& file,
                                    const std::filesystem::path& target);

// Both steps for a file of the user's.
Result<void> write_file_replacing(const std::filesystem::path& target, std::string_view content);

// The whole file as it is stored. Only a regular file of at most 16 MiB is read, and it is opened
// without blocking, so a device or a named pipe given as the path is refused rather than read
// without end or waited on. A path with a NUL character in it is refused rather than cut short.
Result<std::string> read_file_bytes(const std::filesystem::path& path);

// The same, with the identity of the version read, for a write that replaces only that version.
Result<FileText> read_file_version(const std::filesystem::path& path);

// The whole of an open file from its start, with the same limits; the identity is the version's
// before the first byte is read.
Result<FileText> read_open_file(int fd);

// The same file, which must also be valid UTF-8 (a byte-order mark is kept as it is).
Result<std::string> read_utf8_file(const std::filesystem::path& path);
Result<FileText> read_utf8_file_version(const std::filesystem::path& path);

}  // namespace vaz
