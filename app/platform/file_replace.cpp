/*
 * Checks what a write may replace, writes the new bytes to a temporary file beside it under the
 * folder's lock, and puts that file in place, then turns each way the write can end into one
 * ReplaceFailure kind and one sentence for the user. The calls run in a fixed order:
 * file_to_replace, then a FolderLock on the checked path's folder, then replace_file, which writes
 * and finishes the TemporaryFile before put_in_place touches the path; write_file_replacing runs
 * the three in turn. Whole-file reads share the same size limit and go through read_open_file,
 * which reads by position so that a held descriptor can be read again.
 */
#include "app/platform/file_replace.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "app/platform/nul_path.hpp"
#include "app/platform/temporary_file.hpp"
#include "engine/support/format.hpp"
#include "engine/support/text.hpp"

namespace vaz {

namespace {

// Only the read, write and run bits for user, group and others are carried to the new file; the
// file-type bits and the set-id and sticky bits of st_mode are dropped.
constexpr mode_t kPermissionBits = S_IRWXU | S_IRWXG | S_IRWXO;

std::string system_text(int code) {
  return std::generic_category().message(code);
}

std::unexpected<std::string> system_error(int code) {
  return fail(system_text(code));
}

// What is at `path` now (a link itself, not the file it names); none when nothing is.
std::optional<FileIdentity> found_at(const std::filesystem::path& path) {
  struct stat info {};
  // Any lstat failure, not only a missing entry, counts as nothing being there.
  if (::lstat(path.c_str(), &info) != 0) return std::nullopt;
  return identity_of(info);
}

// A refusal of `target` for the system's reason `cause`.
std::unexpected<std::string> could_not_write(const std::filesystem::path& target,
                                             std::string_view cause) {
  return fail(vaz::format("could not write {} ({})", target.string(), cause));
}

// The file a link at `target` names, which a write replaces so that the link stays.
Result<std::filesystem::path> linked_file(const std::filesystem::path& target) {
  std::error_code error;
  // With an error code, is_symlink answers false when the path cannot be examined, so such a path
  // is taken as it stands.
  if (!std::filesystem::is_symlink(target, error)) return target;
  // canonical resolves every link in a chain, so a link to a link yields the final file, which is
  // what the rename must replace for the links to stay.
  auto file = std::filesystem::canonical(target, error);
  if (error) return could_not_write(target, error.message());
  return file;
}

std::unexpected<std::string> too_large() {
  // Shifting by 20 gives whole MiB, rounded down: a limit of 16777216 bytes is shown as 16.
  return fail(vaz::format("the file is larger than {} MiB", kMaxReadFileBytes >> 20));
}

// What a backup made just before a write that found the file changed holds: the version read,
// which the file no longer is.
std::string backup_holds(const std::optional<std::filesystem::path>& backup) {
  if (!backup) return {};
  return vaz::format(", and {} holds a copy of the file as it was before that change",
                     backup->string());
}

// A failure of the write of `temporary`, naming a leftover its making set aside.
std::unexpected<ReplaceFailure> failure(const TemporaryFile& temporary, ReplaceFailure::Kind kind,
                                        std::string text = {}) {
  // Every failure once the temporary file exists carries the leftover it set aside, so that the
  // caller's answer can still name it.
  return std::unexpected(ReplaceFailure{kind, std::move(text), temporary.leftover_set_aside()});
}

// Puts the finished temporary file in place of the user's file `expected`, and only of that.
std::expected<void, ReplaceFailure> replace_checked(TemporaryFile& temporary,
                                                    const FileIdentity& expected,
                                                    const FileHold* hold) {
  using enum ReplaceFailure::Kind;
  auto replaced = temporary.replace_target(expected, hold);
  if (!replaced) {
    // placed() tells whether the new file had already reached the path: then only the folder sync
    // after it failed (not_synced); otherwise the path is as it was (not_written).
    return failure(temporary, temporary.placed() ? not_synced : not_written, replaced.error());
  }
  // Read once here; only the three set-aside cases use it, as the failure's text, which
  // failure_text then says as the path of the kept version.
  const std::string kept = temporary.kept().string();
  switch (*replaced) {
    case TemporaryFile::Replaced::yes:
      break;
    case TemporaryFile::Replaced::changed:
      return failure(temporary, changed);
    case TemporaryFile::Replaced::opened_for_writing:
      return failure(temporary, opened_for_writing);
    case TemporaryFile::Replaced::older_kept:
      return failure(temporary, older_set_aside, kept);
    case TemporaryFile::Replaced::newer_kept:
      return failure(temporary, newer_set_aside, kept);
    case TemporaryFile::Replaced::replaced_kept:
      return failure(temporary, replaced_set_aside, kept);
  }
  // Only Replaced::yes reaches here.
  return {};
}

// Puts the finished temporary file in place of what the check found, and only of that.
std::expected<void, ReplaceFailure> put_in_place(TemporaryFile& temporary,
                                                 const FileToReplace& file, const FileHold* hold) {
  using enum ReplaceFailure::Kind;
  // A user's file found at the check is replaced only while it is still that version; otherwise
  // the rule picks between replacing outright (our own copy) and placing where nothing may stand
  // (a user's file that was not there).
  if (file.found && file.rule == Replacing::users_file)
    return replace_checked(temporary, *file.found, hold);
  Result<void> placed;
  if (file.rule == Replacing::own_copy) {
    placed = temporary.rename_over_target();
  } else {
    // Nothing stood at the path at the check, so the new file goes there only while nothing does.
    placed = temporary.place_as_new_target();
    // The no-replace rename fails so when something now stands at the path.
    if (!placed && !temporary.placed() && found_at(file.path)) return failure(temporary, changed);
  }
  if (placed) return {};
  return failure(temporary, temporary.placed() ? not_synced : not_written, placed.error());
}

// What a write that failed before its temporary file was made leaves: nothing.
std::unexpected<ReplaceFailure> not_made(ReplaceFailure::Kind kind, std::string text) {
  // No temporary file was made, so no leftover could have been set aside.
  return std::unexpected(ReplaceFailure{kind, std::move(text), std::nullopt});
}

// What write_failed says, but for a leftover set aside.
std::string failure_text(const std::filesystem::path& target, const ReplaceFailure& failure,
                         const std::optional<std::filesystem::path>& backup) {
  using enum ReplaceFailure::Kind;
  // Each kind but not_written returns its own sentence; not_written breaks to the common refusal
  // below.
  switch (failure.kind) {
    case refused:
      // A refusal already names the file and is said as it is.
      return failure.text;
    case changed:
      return vaz::format("{} changed while it was being written; nothing was written{}",
                         target.string(), backup_holds(backup));
    case opened_for_writing:
      return vaz::format(
          "another program opened {} to write it while it was being written; nothing was "
          "written, so that program's save is kept{}",
          target.string(), backup_holds(backup));
    case older_set_aside:
      return vaz::format(
          "{} changed while it was being written; nothing was written, and {} holds the newest "
          "version another program saved there, while an earlier version it saved meanwhile is "
          "kept as {}{}",
          target.string(), target.string(), failure.text, backup_holds(backup));
    case newer_set_aside:
      return vaz::format(
          "{} changed while it was being written; nothing was written, and {} holds a version "
          "another program saved there, while the newer version it saved meanwhile, which could "
          "not be put in its place, is kept as {}{}",
          target.string(), target.string(), failure.text, backup_holds(backup));
    case replaced_set_aside:
      return vaz::format(
          "{} was written, but another program had saved it meanwhile, and that program's "
          "version, which could not be put back, is kept as {}{}",
          target.string(), failure.text, backup_holds(backup));
    case not_synced:
      return vaz::format(
          "{} was written, but its folder could not be synced ({}), so a power cut may undo the "
          "write",
          target.string(), failure.text);
    case not_written:
      break;
  }
  // With no backup this reads, for example, "could not write notes.txt (Permission denied);
  // nothing was written".
  const auto refusal = vaz::format("could not write {} ({})", target.string(), failure.text);
  if (!backup) return refusal + "; nothing was written";
  return vaz::format("{}; nothing was written, and {} holds a copy of the file as it was", refusal,
                     backup->string());
}

// A leftover that a made file set aside, said beside the rest of a failure's answer.
std::string leftover_kept(const ReplaceFailure& failure) {
  if (!failure.leftover_set_aside) return {};
  return vaz::format(
      "; a version of the file that an earlier, interrupted write had taken out of its place is "
      "kept as {}",
      failure.leftover_set_aside->string());
}

}  // namespace

Result<FileToReplace> file_to_replace(const std::filesystem::path& target, size_t size,
                                      Replacing rule) {
  // Checked first, since c_str would end the path at the NUL and name a different file.
  if (has_nul(target.native())) return fail(std::string(kPathHasNul));
  if (size > kMaxReadFileBytes) {
    return fail(
        vaz::format("{} would be larger than {} MiB", target.string(), kMaxReadFileBytes >> 20));
  }
  struct stat info {};
  // A user's file is looked at through a link with stat; our own copy is looked at with lstat, so
  // a link at its path is itself what gets replaced.
  const bool follow = rule == Replacing::users_file;
  if ((follow ? ::stat(target.c_str(), &info) : ::lstat(target.c_str(), &info)) != 0) {
    // For a user's file, found is what lstat still sees, such as a link that names no file, so
    // that only that link is replaced later; with nothing there at all, found stays empty and the
    // write may only create the file. Any error other than a missing entry refuses.
    if (errno != ENOENT) return could_not_write(target, system_text(errno));
    // A link that names no file is replaced by the file, as before the link was followed.
    return FileToReplace{target, std::nullopt, follow ? found_at(target) : std::nullopt, rule,
                         std::nullopt};
  }
  // A link in place of our own copy is replaced outright; with no regular file there is no mode or
  // owner to carry over.
  if (!follow && S_ISLNK(info.st_mode)) {
    return FileToReplace{target, std::nullopt, {}, rule, std::nullopt};
  }
  // Folders, devices, pipes and sockets are refused here.
  if (!S_ISREG(info.st_mode)) {
    return fail(vaz::format("{} is not a regular file", target.string()));
  }
  const mode_t mode = info.st_mode & kPermissionBits;
  const FileOwner owner{info.st_uid, info.st_gid};
  // Our own copy records no identity, so it is replaced whatever stands there by then.
  if (!follow) return FileToReplace{target, mode, {}, rule, owner};
  TRY(file, linked_file(target));
  // The rename would replace a file the user may not write; what the user may not write stays.
  if (::faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) != 0) {
    return could_not_write(target, system_text(errno));
  }
  // The identity comes from the followed stat, so it is the named file's, which replace_checked
  // then insists on.
  return FileToReplace{std::move(file), mode, identity_of(info), rule, owner};
}

std::expected<Replacement, ReplaceFailure> replace_file(const FileToReplace& file,
                                                        std::string_view content) {
  using enum ReplaceFailure::Kind;
  auto lock = FolderLock::of(file.path, file.path);
  // A busy folder's text is already a whole refusal (refused); an open failure gives only the
  // system's cause (not_written).
  if (!lock) return not_made(lock.error().busy ? refused : not_written, lock.error().text);
  return replace_file(file, content, *lock);
}

std::expected<Replacement, ReplaceFailure> replace_file(const FileToReplace& file,
                                                        std::string_view content,
                                                        const FolderLock& lock,
                                                        const FileHold* hold) {
  using enum ReplaceFailure::Kind;
  // The temporary file is made in the locked folder with the checked file's mode and owner, before
  // any byte is written.
  auto temporary = TemporaryFile::in(lock, file.path, file.mode, file.owner);
  if (!temporary) return not_made(not_written, temporary.error());
  // Write and finish must both succeed before put_in_place touches the path; a failure in either
  // leaves the path as it was.
  if (auto written = temporary->write(content); !written) {
    return failure(*temporary, not_written, written.error());
  }
  if (auto finished = temporary->finish(); !finished) {
    return failure(*temporary, not_written, finished.error());
  }
  TRY_VOID(put_in_place(*temporary, file, hold));
  // Success still reports a leftover the temporary file set aside.
  return Replacement{temporary->leftover_set_aside()};
}

std::unexpected<std::string> nothing_written(std::string_view cause) {
  return fail(vaz::format("{}; nothing was written", cause));
}

std::unexpected<std::string> changed_meanwhile(const std::filesystem::path& target) {
  return nothing_written(vaz::format("{} changed while it was being written", target.string()));
}

std::unexpected<std::string> write_failed(const std::filesystem::path& target,
                                          const ReplaceFailure& failure,
                                          const std::optional<std::filesystem::path>& backup) {
  auto said = failure_text(target, failure, backup);
  // A refusal is a whole answer already, so no leftover note is added to it.
  if (failure.kind == ReplaceFailure::Kind::refused) return fail(std::move(said));
  return fail(said + leftover_kept(failure));
}

Result<FolderLock> lock_for_writing(const std::filesystem::path& file,
                                    const std::filesystem::path& target) {
  auto lock = FolderLock::of(file, target);
  if (lock) return std::move(*lock);
  // A busy folder's refusal names the file already; any other failure is wrapped with the file's
  // name and a note that nothing was written.
  if (lock.error().busy) return fail(std::move(lock.error().text));
  return nothing_written(
      vaz::format("could not write {} ({})", target.string(), lock.error().text));
}

Result<void> write_file_replacing(const std::filesystem::path& target, std::string_view content) {
  // Check, lock and replace run in this order; the lock is taken on the checked path, the named
  // file behind a link, while every message names target as the user gave it.
  auto file = file_to_replace(target, content.size());
  if (!file) return nothing_written(file.error());
  TRY(lock, lock_for_writing(file->path, target));
  if (auto replaced = replace_file(*file, content, lock); !replaced) {
    return write_failed(target, replaced.error());
  }
  return {};
}

// A file that grows while it is read stops being read past the size limit; it is read from its
// start with positioned reads, so that the same descriptor can be read again.
Result<FileText> read_open_file(int fd) {
  struct stat info {};
  // The size limit is tested against fstat before any read, so an already oversized file is
  // refused at once, and the identity recorded is the version before the first byte.
  if (::fstat(fd, &info) != 0) return system_error(errno);
  if (!S_ISREG(info.st_mode)) return fail("the path does not name a regular file");
  if (static_cast<uintmax_t>(info.st_size) > kMaxReadFileBytes) return too_large();
  FileText file{{}, identity_of(info)};
  char buffer[1 << 16];
  while (true) {
    // The offset is the byte count read so far, and pread leaves the descriptor's own offset
    // alone.
    const ssize_t got = ::pread(fd, buffer, sizeof buffer, static_cast<off_t>(file.text.size()));
    // A read cut short by a signal is retried.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return system_error(errno);
    // Zero bytes means the end: a file that shrank while being read ends early, with what was
    // read.
    if (got == 0) return file;
    // Growth past the limit during the read is refused; for example, a file that fstat saw at
    // exactly the limit and that gains one more byte.
    if (file.text.size() + static_cast<size_t>(got) > kMaxReadFileBytes) return too_large();
    file.text.append(buffer, static_cast<size_t>(got));
  }
}

Result<FileText> read_file_version(const std::filesystem::path& path) {
  if (has_nul(path.native())) return fail(std::string(kPathHasNul));
  // O_NONBLOCK keeps the open from waiting on a named pipe with no writer, and O_NOCTTY keeps a
  // terminal from becoming the controlling one.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return system_error(errno);
  // The descriptor is closed whatever the read's result, before that result is returned.
  auto file = read_open_file(fd);
  ::close(fd);
  return file;
}

Result<std::string> read_file_bytes(const std::filesystem::path& path) {
  TRY(file, read_file_version(path));
  return std::move(file.text);
}

Result<FileText> read_utf8_file_version(const std::filesystem::path& path) {
  TRY(file, read_file_version(path));
  // The whole text is checked; a byte-order mark counts as valid bytes and is kept.
  if (!is_valid_utf8(file.text)) return fail(std::string(kNotUtf8));
  return file;
}

Result<std::string> read_utf8_file(const std::filesystem::path& path) {
  TRY(file, read_utf8_file_version(path));
  return std::move(file.text);
}

}  // namespace vaz
