#include "app/gamefiles/client_write.hpp"

#include "app/gamefiles/client_ini_name.hpp"
#include "app/platform/file_replace.hpp"
#include "app/platform/folder_lock.hpp"
#include "engine/support/digest.hpp"
#include "engine/support/format.hpp"
#include "engine/support/text.hpp"

namespace vaz {

namespace {

constexpr std::string_view kBackupExtension = "ini.bak";
// A name so long that its backup's would not fit is cut, so that the file can still be written.
constexpr size_t kBackupStemRoom = kMaxFileNameBytes - 1 - kBackupExtension.size();
// A cut stem ends in "_" and 16 hexadecimal digits of the whole name's digest.
constexpr size_t kCutMarkBytes = 1 + 16;

// The refusal of a write whose backup failed.
std::unexpected<std::string> backup_failed(const std::filesystem::path& given,
                                           const ReplaceFailure& failure) {
  if (failure.kind == ReplaceFailure::Kind::refused) return fail(failure.text);
  return fail(
      vaz::format("could not back up {} ({}); nothing was written", given.string(), failure.text));
}

// The backup's folder locked for the write: the file's own, already locked, or, where a link at
// the path given puts the file elsewhere, the folder the link is in.
Result<std::optional<FolderLock>> lock_backup_folder(const std::filesystem::path& given,
                                                     const std::filesystem::path& backup,
                                                     const FolderLock& file_lock) {
  if (file_lock.holds_folder_of(backup)) return std::nullopt;
  auto lock = FolderLock::of(backup, given);
  if (lock) return std::optional<FolderLock>(std::move(*lock));
  if (lock.error().busy) return fail(std::move(lock.error().text));
  return backup_failed(given,
                       {ReplaceFailure::Kind::not_written, std::move(lock.error().text), {}});
}

// Whether the held file is still the version `found` that the write is to replace, with no other
// program writing it: a version read now is whole, and no save of another program's is cut off by
// a write built on it.
Result<void> still_as_found(const std::filesystem::path& given, const FileHold& hold,
                            const FileIdentity& found) {
  if (hold.being_written()) return being_written_elsewhere(given);
  const auto now = hold.identity();
  if (!now || *now != found) return changed_meanwhile(given);
  return {};
}

// Writes the file's bytes as they were read under the hold as its backup, beside the path the
// write was given and named after it, with the file's permission bits so that the backup is no
// more readable than the file, and its owner and group where the process may give them. The
// backup is written like any file, so a failure leaves the previous backup whole, and whatever
// link is at the backup's path is replaced rather than written through. Only the version of the
// file the write is to replace is backed up, and never one another program was writing.
Result<Replacement> backup_game_file(const std::filesystem::path& given, const FileToReplace& file,
                                     const FileText& read, const FileHold& hold,
                                     const FolderLock& file_lock) {
  if (read.identity != file.found) return changed_meanwhile(given);
  TRY_VOID(still_as_found(given, hold, read.identity));
  auto backup = backup_path_of(given);
  auto slot = file_to_replace(backup, read.text.size(), Replacing::own_copy);
  if (!slot) return backup_failed(given, {ReplaceFailure::Kind::not_written, slot.error(), {}});
  slot->mode = file.mode;
  slot->owner = file.owner;
  TRY(own_lock, lock_backup_folder(given, backup, file_lock));
  const FolderLock& lock = own_lock ? *own_lock : file_lock;
  auto made = replace_file(*slot, read.text, lock);
  if (!made) return backup_failed(given, made.error());
  return *made;
}

// The file at `path` held and read, for a write of `named`.
std::expected<HeldClientFile, HoldFailure> hold_and_read(const std::filesystem::path& path,
                                                         const std::filesystem::path& named) {
  TRY(hold, FileHold::open(path, named));
  auto file = hold.read();
  if (!file) return std::unexpected(HoldFailure{false, std::move(file.error())});
  return HeldClientFile{std::move(hold), std::move(*file)};
}

bool same_file(const FileIdentity& a, const FileIdentity& b) {
  return a.device == b.device && a.inode == b.inode;
}

// The checks before anything is touched.
Result<FileToReplace> client_file_to_replace(const std::filesystem::path& target,
                                             std::string_view text) {
  auto file = file_to_replace(target, text.size());
  if (!file) return nothing_written(file.error());
  TRY_VOID(require_client_ini_file(target, file->path));
  return std::move(*file);
}

void add_set_aside(ClientFileWrite& written, const std::optional<std::filesystem::path>& kept) {
  if (kept) written.set_aside.push_back(*kept);
}

// The write once the file is checked; `read`, the version held and read, where there is a file.
Result<ClientFileWrite> write_checked(const std::filesystem::path& target, std::string_view text,
                                      const FileToReplace& file, const HeldClientFile* read) {
  // Held from before the backup to after the rename, so that no other copy of the program writes
  // in the folder between them.
  TRY(lock, lock_for_writing(file.path, target));
  ClientFileWrite written;
  if (read) {
    TRY(made, backup_game_file(target, file, read->file, read->hold, lock));
    written.backup = backup_path_of(target);
    add_set_aside(written, made.leftover_set_aside);
  }
  const FileHold* hold = read ? &read->hold : nullptr;
  auto replaced = replace_file(file, text, lock, hold);
  if (!replaced) return write_failed(target, replaced.error(), written.backup);
  add_set_aside(written, replaced->leftover_set_aside);
  return written;
}

}  // namespace

std::filesystem::path backup_path_of(const std::filesystem::path& file) {
  const std::string name = file.filename().string();
  const auto dot = name.rfind('.');
  const std::string_view stem = dot == std::string::npos || dot == 0
                                    ? std::string_view(name)
                                    : std::string_view(name).substr(0, dot);
  auto backup = file;
  if (stem.size() <= kBackupStemRoom) {
    backup.replace_filename(vaz::format("{}.{}", stem, kBackupExtension));
  } else {
    backup.replace_filename(vaz::format("{}_{:016x}.{}",
                                        utf8_prefix(stem, kBackupStemRoom - kCutMarkBytes),
                                        fnv1a_64(name), kBackupExtension));
  }
  return backup;
}

std::string one_line(std::string_view text) {
  std::string line(text);
  for (char& c : line) {
    if (c == '\r' || c == '\n' || c == '\0') c = ' ';
  }
  return line;
}

Result<HeldClientFile> hold_client_file(const std::filesystem::path& path, bool strict) {
  auto read = hold_and_read(path, path);
  if (!read) {
    if (read.error().busy) return fail(std::move(read.error().text));
    return fail(vaz::format("could not read {} ({})", path.string(), read.error().text));
  }
  if (strict && !is_valid_utf8(read->file.text)) return fail(std::string(kNotUtf8));
  return std::move(*read);
}

Result<ClientFileWrite> write_client_file(const std::filesystem::path& target,
                                          std::string_view text,
                                          const std::optional<ReadVersion>& as_read) {
  TRY(file, client_file_to_replace(target, text));
  if (as_read && file.found != *as_read) return changed_meanwhile(target);
  if (!file.mode) return write_checked(target, text, file, nullptr);
  auto read = hold_and_read(file.path, target);
  if (!read) {
    if (read.error().busy) return fail(std::move(read.error().text));
    return backup_failed(target, {ReplaceFailure::Kind::not_written, read.error().text, {}});
  }
  // The caller's version (which the check found) must be what the hold read, whole: a save another
  // program made in place while the write waited for the hold is another version. Without one,
  // what the file holds once no other program is writing it is what the write replaces, as long as
  // it is the file the check found.
  const bool as_checked =
      as_read ? read->file.identity == *file.found : same_file(read->file.identity, *file.found);
  if (!as_checked) return changed_meanwhile(target);
  file.found = read->file.identity;
  return write_checked(target, text, file, &*read);
}

Result<ClientFileWrite> write_client_file(const std::filesystem::path& target,
                                          std::string_view text, const HeldClientFile& read) {
  TRY(file, client_file_to_replace(target, text));
  if (file.found != read.file.identity) return changed_meanwhile(target);
  return write_checked(target, text, file, &read);
}

Result<void> write_export_file(const std::filesystem::path& target, std::string_view text) {
  return write_file_replacing(target, text);
}

}  // namespace vaz
