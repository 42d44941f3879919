#include "app/platform/temporary_file.hpp"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <system_error>
#include <utility>

#include "app/platform/file_replace.hpp"
#include "app/platform/placing_calls.hpp"
#include "engine/support/digest.hpp"
#include "engine/support/format.hpp"
#include "engine/support/text.hpp"

namespace vaz {

namespace {

constexpr std::string_view kTemporarySuffix = ".tmp";
constexpr size_t kDigestDigits = 8;
// The name's part in its temporary name: what is left of a whole entry after ".", "." and the
// digest and suffix.
constexpr size_t kNameRoom = kMaxFileNameBytes - 2 - kDigestDigits - kTemporarySuffix.size();
// Making the file: a leftover of that name is removed once, so a second clash means another
// program is making files of our naming at the same moment.
constexpr int kCreateAttempts = 2;

std::unexpected<std::string> system_error(int code) {
  return fail(std::generic_category().message(code));
}

// Names whose cut parts agree still get temporary names of their own.
uint32_t name_digest(std::string_view name) {
  return static_cast<uint32_t>(fnv1a_64(name));
}

// How a file system answers a rename flag it does not have.
bool no_such_flag(int code) {
  return code == EINVAL || code == ENOSYS;
}

// How a file system answers a hard link it cannot make (FAT and exFAT answer EPERM).
bool no_hard_links(int code) {
  return code == EPERM || code == EOPNOTSUPP || code == ENOSYS || code == EINVAL;
}

// How a process or file system refuses to give a file away: only a privileged process may.
bool may_not_give(int code) {
  return code == EPERM || code == EINVAL || code == EOPNOTSUPP || code == ENOSYS;
}

// Gives the open file `owner`'s user and group; where the process may not give it to the user, it
// still gives it the group where it may (a group the process is in).
Result<void> give_owner(int fd, const FileOwner& owner) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return system_error(errno);
  if (info.st_uid == owner.user && info.st_gid == owner.group) return {};
  if (::fchown(fd, owner.user, owner.group) == 0) return {};
  if (!may_not_give(errno)) return system_error(errno);
  if (info.st_gid == owner.group) return {};
  if (::fchown(fd, static_cast<uid_t>(-1), owner.group) != 0 && !may_not_give(errno)) {
    return system_error(errno);
  }
  return {};
}

// What a folder entry is, not the file a link there names; none when nothing is there.
std::optional<FileIdentity> entry_at(int folder, const char* name) {
  struct stat info {};
  if (::fstatat(folder, name, &info, AT_SYMLINK_NOFOLLOW) != 0) return std::nullopt;
  return identity_of(info);
}

bool same_file(const std::optional<FileIdentity>& a, const std::optional<FileIdentity>& b) {
  return a && b && a->device == b->device && a->inode == b->inode;
}

void about_to_place(std::string_view target_name) {
  if (const auto& act = placing_calls().before_placing) act(target_name);
}

}  // namespace

std::string temporary_name_for(std::string_view target_name) {
  return vaz::format(".{}.{:08x}{}", utf8_prefix(target_name, kNameRoom), name_digest(target_name),
                     kTemporarySuffix);
}

TemporaryFile::TemporaryFile(int folder, const std::filesystem::path& folder_path,
                             std::string target_name)
    : folder_(folder),
      name_(temporary_name_for(target_name)),
      path_(folder_path / name_),
      target_name_(std::move(target_name)) {}

TemporaryFile::TemporaryFile(TemporaryFile&& other) noexcept
    : own_lock_(std::move(other.own_lock_)),
      folder_(std::exchange(other.folder_, -1)),
      fd_(std::exchange(other.fd_, -1)),
      name_(std::move(other.name_)),
      path_(std::move(other.path_)),
      target_name_(std::move(other.target_name_)),
      made_(other.made_),
      on_disk_(std::exchange(other.on_disk_, false)),
      placed_(other.placed_),
      listable_(other.listable_),
      locked_(other.locked_) {}

TemporaryFile::~TemporaryFile() {
  if (fd_ >= 0) ::close(fd_);
  if (on_disk_) ::unlinkat(folder_, name_.c_str(), 0);
}

Result<TemporaryFile> TemporaryFile::in(const FolderLock& lock, const std::filesystem::path& target,
                                        std::optional<mode_t> mode,
                                        std::optional<FileOwner> owner) {
  TemporaryFile file(lock.fd(), lock.folder(), target.filename().string());
  file.listable_ = lock.listable();
  file.locked_ = lock.held();
  TRY_VOID(file.create(mode, owner));
  return file;
}

Result<TemporaryFile> TemporaryFile::beside(const std::filesystem::path& target,
                                            std::optional<mode_t> mode) {
  auto lock = FolderLock::of(target, target);
  if (!lock) return fail(std::move(lock.error().text));
  auto made = in(*lock, target, mode);
  if (!made) return made;
  made->own_lock_.emplace(std::move(*lock));
  return made;
}

Result<void> TemporaryFile::create(std::optional<mode_t> mode, std::optional<FileOwner> owner) {
  const char* name = name_.c_str();
  // A file taking the place of another starts private and gets that file's owner and bits before
  // any byte of content is in it.
  const mode_t create_mode = mode ? S_IRUSR | S_IWUSR : 0666;
  for (int attempt = 0; attempt < kCreateAttempts; ++attempt) {
    fd_ =
        ::openat(folder_, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, create_mode);
    if (fd_ >= 0) break;
    if (errno != EEXIST) return system_error(errno);
    // Removing the entry never touches what a link of that name points to.
    if (::unlinkat(folder_, name, 0) != 0 && errno != ENOENT) return system_error(errno);
  }
  if (fd_ < 0) return system_error(EEXIST);
  on_disk_ = true;
  struct stat info {};
  if (::fstat(fd_, &info) != 0) return system_error(errno);
  made_ = identity_of(info);
  // The owner first: a change of owner may clear permission bits.
  if (owner) {
    TRY_VOID(give_owner(fd_, *owner));
  }
  if (mode && ::fchmod(fd_, *mode) != 0) return system_error(errno);
  return {};
}

Result<void> TemporaryFile::write(std::string_view content) {
  while (!content.empty()) {
    const ssize_t written = ::write(fd_, content.data(), content.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return system_error(errno);
    }
    content.remove_prefix(static_cast<size_t>(written));
  }
  return {};
}

Result<void> TemporaryFile::finish() {
  const int synced = ::fsync(fd_) == 0 ? 0 : errno;
  const int closed = ::close(std::exchange(fd_, -1)) == 0 ? 0 : errno;
  if (synced != 0) return system_error(synced);
  if (closed != 0) return system_error(closed);
  return {};
}

Result<void> TemporaryFile::took_place() {
  on_disk_ = false;
  placed_ = true;
  return sync_folder();
}

Result<void> TemporaryFile::rename_over_target() {
  about_to_place(target_name_);
  if (placing_calls().rename(folder_, name_.c_str(), folder_, target_name_.c_str()) != 0) {
    return system_error(errno);
  }
  return took_place();
}

Result<void> TemporaryFile::place_as_new_target() {
  const char* name = name_.c_str();
  const char* target = target_name_.c_str();
  const auto& calls = placing_calls();
  about_to_place(target_name_);
  if (calls.rename_with_flags(folder_, name, folder_, target, RENAME_NOREPLACE) == 0) {
    return took_place();
  }
  if (!no_such_flag(errno)) return system_error(errno);
  // A file system without the no-replace rename: a hard link is just as exclusive.
  if (calls.link(folder_, name, folder_, target, 0) == 0) {
    ::unlinkat(folder_, name, 0);
    return took_place();
  }
  if (!no_hard_links(errno) || !locked_) return system_error(errno);
  // Nor hard links (FAT, exFAT, some FUSE mounts): in the locked folder none of the program's
  // writers comes between the look and the rename.
  if (entry_at(folder_, target)) return system_error(EEXIST);
  if (calls.rename(folder_, name, folder_, target) != 0) return system_error(errno);
  return took_place();
}

Result<TemporaryFile::Replaced> TemporaryFile::replace_target(const FileIdentity& expected) {
  const char* name = name_.c_str();
  const char* target = target_name_.c_str();
  const auto& calls = placing_calls();
  about_to_place(target_name_);
  if (calls.rename_with_flags(folder_, name, folder_, target, RENAME_EXCHANGE) == 0) {
    // The temporary name now holds what the target held.
    const auto taken_out = entry_at(folder_, name);
    if (taken_out != expected) return put_back();
    // The replaced file goes, as a plain rename would have removed it.
    ::unlinkat(folder_, name, 0);
    TRY_VOID(took_place());
    return Replaced::yes;
  }
  if (errno == ENOENT) return Replaced::changed;
  if (!no_such_flag(errno)) return system_error(errno);
  // A file system without the exchange: the check and the rename are two steps, and another
  // program's change between them is not seen.
  if (entry_at(folder_, target) != expected) return Replaced::changed;
  if (calls.rename(folder_, name, folder_, target) != 0) return system_error(errno);
  TRY_VOID(took_place());
  return Replaced::yes;
}

// The exchange took out a version another program put there: it goes back and the new file is
// removed. Should the target change yet again, or the exchange back fail, nothing of that
// program's is removed: a version of it stays at the temporary name.
TemporaryFile::Replaced TemporaryFile::put_back() {
  const char* name = name_.c_str();
  if (placing_calls().rename_with_flags(folder_, name, folder_, target_name_.c_str(),
                                        RENAME_EXCHANGE) != 0) {
    on_disk_ = false;
    placed_ = true;
    return Replaced::set_aside;
  }
  if (same_file(entry_at(folder_, name), made_)) return Replaced::changed;
  on_disk_ = false;
  return Replaced::set_aside;
}

Result<void> TemporaryFile::sync_folder() {
  // Some file systems cannot sync a folder (EINVAL), nor can a folder be synced that could not be
  // opened for reading; the rename is then as safe as they make it.
  if (!listable_) return {};
  if (::fsync(folder_) != 0 && errno != EINVAL) return system_error(errno);
  return {};
}

}  // namespace vaz
