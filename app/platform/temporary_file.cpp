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
#include "app/platform/set_aside.hpp"
#include "engine/support/digest.hpp"
#include "engine/support/format.hpp"
#include "engine/support/text.hpp"

namespace vaz {

namespace {

constexpr std::string_view kTemporarySuffix = ".tmp";
constexpr std::string_view kTakenOutSuffix = ".out";
static_assert(kTakenOutSuffix.size() == kTemporarySuffix.size());
constexpr size_t kDigestDigits = 8;
// The name's part in its temporary name: what is left of a whole entry after ".", "." and the
// digest and suffix.
constexpr size_t kNameRoom = kMaxFileNameBytes - 2 - kDigestDigits - kTemporarySuffix.size();
// Exchanges that put back what another program saved, each after that program saved once more;
// past them the newest version is set aside rather than chased further.
constexpr int kPutBackRounds = 4;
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

// ".<name>.<digest of the name><suffix>", the name cut to fit a folder entry.
std::string hidden_name_for(std::string_view target_name, std::string_view suffix) {
  return vaz::format(".{}.{:08x}{}", utf8_prefix(target_name, kNameRoom), name_digest(target_name),
                     suffix);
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

// Whether two entries of `folder` are regular files that hold the same bytes.
bool same_bytes(int folder, const char* a, const char* b) {
  const auto bytes_of = [folder](const char* name) -> std::optional<std::string> {
    const int fd = ::openat(folder, name, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    auto file = read_open_file(fd);
    ::close(fd);
    if (!file) return std::nullopt;
    return std::move(file->text);
  };
  const auto first = bytes_of(a);
  if (!first) return false;
  const auto second = bytes_of(b);
  return second && *first == *second;
}

void about_to_place(std::string_view target_name) {
  if (const auto& act = placing_calls().before_placing) act(target_name);
}

}  // namespace

std::string temporary_name_for(std::string_view target_name) {
  return hidden_name_for(target_name, kTemporarySuffix);
}

std::string taken_out_name_for(std::string_view target_name) {
  return hidden_name_for(target_name, kTakenOutSuffix);
}

TemporaryFile::TemporaryFile(int folder, const std::filesystem::path& folder_path,
                             std::string target_name)
    : folder_(folder),
      name_(temporary_name_for(target_name)),
      path_(folder_path / name_),
      target_name_(std::move(target_name)),
      taken_out_name_(taken_out_name_for(target_name_)) {}

TemporaryFile::TemporaryFile(TemporaryFile&& other) noexcept
    : own_lock_(std::move(other.own_lock_)),
      folder_(std::exchange(other.folder_, -1)),
      fd_(std::exchange(other.fd_, -1)),
      name_(std::move(other.name_)),
      path_(std::move(other.path_)),
      target_name_(std::move(other.target_name_)),
      taken_out_name_(std::move(other.taken_out_name_)),
      kept_(std::move(other.kept_)),
      leftover_(std::move(other.leftover_)),
      made_(other.made_),
      finished_(other.finished_),
      on_disk_(std::exchange(other.on_disk_, false)),
      linked_(std::exchange(other.linked_, false)),
      placed_(other.placed_),
      listable_(other.listable_),
      locked_(other.locked_) {}

TemporaryFile::~TemporaryFile() {
  if (fd_ >= 0) ::close(fd_);
  // The taken-out name first: a kill between the two then leaves the file under the temporary name
  // alone, which the next write removes, not under the taken-out name alone, which it would set
  // aside as another program's.
  give_back_name();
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
  TRY_VOID(clear_taken_out_name());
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
  struct stat info {};
  if (::fstat(fd_, &info) == 0) finished_ = identity_of(info);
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
  about_to_place(target_name_);
  const int refused =
      rename_without_replacing(folder_, name_.c_str(), target_name_.c_str(), locked_);
  if (refused != 0) return system_error(refused);
  return took_place();
}

// A write killed after its exchange left what it took out of the target's place under the
// taken-out name: a version of the file, perhaps another program's, so it is set aside, never
// removed. Only the write's own file, linked (or, without links, copied) there before the exchange
// and so still under the temporary name too, never took the target's place, and goes; so does a
// version whose bytes are the same as that file's, which loses nothing.
Result<void> TemporaryFile::clear_taken_out_name() {
  const char* taken_out = taken_out_name_.c_str();
  const auto there = entry_at(folder_, taken_out);
  if (!there) return {};
  if (same_file(there, entry_at(folder_, name_.c_str())) ||
      same_bytes(folder_, taken_out, name_.c_str())) {
    if (::unlinkat(folder_, taken_out, 0) != 0 && errno != ENOENT) return system_error(errno);
    return {};
  }
  auto kept = set_aside(folder_, taken_out, target_name_, locked_);
  if (!kept) {
    return fail(vaz::format("could not set aside {} ({})",
                            (path_.parent_path() / taken_out_name_).string(), kept.error()));
  }
  leftover_ = path_.parent_path() / *kept;
  return {};
}

// The finished file gets the taken-out name too, which the exchange then gives what it takes out.
Result<void> TemporaryFile::take_out_name() {
  const char* taken_out = taken_out_name_.c_str();
  for (int attempt = 0; attempt < kCreateAttempts; ++attempt) {
    if (placing_calls().link(folder_, name_.c_str(), folder_, taken_out, 0) == 0) {
      linked_ = true;
      return {};
    }
    int refused = errno;
    if (no_hard_links(refused)) {
      refused = copy_to_taken_out();
      if (refused == 0) {
        linked_ = true;
        return {};
      }
      // No copy could be made there: the file is checked and renamed into place from its own name.
      if (refused != EEXIST) return {};
    }
    if (refused != EEXIST) return system_error(refused);
    // Something made under that name since the file was made (the folder is not locked).
    TRY_VOID(clear_taken_out_name());
  }
  return system_error(EEXIST);
}

// Where the file system has no hard links, the taken-out name gets a copy of the finished file,
// made exclusively, with its owner and bits: the two names then hold the same bytes, by which the
// next write tells a killed write's own file from a version that write took out (see
// clear_taken_out_name). The copy is the file put in place. Answers 0 or the errno.
int TemporaryFile::copy_to_taken_out() {
  const char* taken_out = taken_out_name_.c_str();
  const int from = ::openat(folder_, name_.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (from < 0) return errno;
  auto text = read_open_file(from);
  struct stat info {};
  const bool known = ::fstat(from, &info) == 0;
  ::close(from);
  if (!text || !known) return EIO;
  const int to = ::openat(folder_, taken_out, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                          S_IRUSR | S_IWUSR);
  if (to < 0) return errno;
  int refused = 0;
  for (std::string_view left = text->text; !left.empty() && refused == 0;) {
    const ssize_t put = ::write(to, left.data(), left.size());
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) refused = errno;
    if (put > 0) left.remove_prefix(static_cast<size_t>(put));
  }
  (void)::fchown(to, info.st_uid, info.st_gid);
  if (refused == 0 && ::fchmod(to, info.st_mode & 07777) != 0) refused = errno;
  if (refused == 0 && ::fsync(to) != 0) refused = errno;
  struct stat copy {};
  if (refused == 0 && ::fstat(to, &copy) != 0) refused = errno;
  if (::close(to) != 0 && refused == 0) refused = errno;
  if (refused != 0) {
    ::unlinkat(folder_, taken_out, 0);
    return refused;
  }
  made_ = finished_ = identity_of(copy);
  return 0;
}

// Undoes take_out_name where no exchange happened: the name holds only the new file.
void TemporaryFile::give_back_name() {
  if (linked_) ::unlinkat(folder_, taken_out_name_.c_str(), 0);
  linked_ = false;
}

Result<TemporaryFile::Replaced> TemporaryFile::replace_target(const FileIdentity& expected,
                                                              const FileHold* hold) {
  TRY_VOID(take_out_name());
  const char* taken_out = taken_out_name_.c_str();
  about_to_place(target_name_);
  if (!linked_) return replace_without_exchange(expected, hold);
  if (hold && hold->being_written()) {
    give_back_name();
    return Replaced::opened_for_writing;
  }
  if (placing_calls().rename_with_flags(folder_, taken_out, folder_, target_name_.c_str(),
                                        RENAME_EXCHANGE) != 0) {
    const int refused = errno;
    if (no_such_flag(refused)) return replace_without_exchange(expected, hold);
    give_back_name();
    if (refused == ENOENT) return Replaced::changed;
    return system_error(refused);
  }
  // The file is in place; the taken-out name holds what the target held.
  linked_ = false;
  const auto held = entry_at(folder_, taken_out);
  if (held != expected) return put_back(held);
  // A program that opened the file for writing as the exchange took it out writes into it once
  // the hold ends: it goes back, and the new file comes out.
  if (hold && hold->being_written()) {
    const Replaced outcome = put_back(held);
    return outcome == Replaced::changed ? Replaced::opened_for_writing : outcome;
  }
  // The replaced file goes, as a plain rename would have removed it.
  ::unlinkat(folder_, taken_out, 0);
  if (on_disk_) ::unlinkat(folder_, name_.c_str(), 0);
  TRY_VOID(took_place());
  return Replaced::yes;
}

// A file system without the exchange: the check and the rename are two steps, and another
// program's change between them is not seen.
Result<TemporaryFile::Replaced> TemporaryFile::replace_without_exchange(
    const FileIdentity& expected, const FileHold* hold) {
  // The rename takes the file from its own name, so the taken-out name is given back first.
  give_back_name();
  const char* target = target_name_.c_str();
  if (entry_at(folder_, target) != expected) return Replaced::changed;
  if (hold && hold->being_written()) return Replaced::opened_for_writing;
  if (placing_calls().rename(folder_, name_.c_str(), folder_, target) != 0) {
    return system_error(errno);
  }
  TRY_VOID(took_place());
  return Replaced::yes;
}

// The exchange took out `held`, a version another program put at the target after the check: it
// goes back, and what comes out in its stead is looked at. The new file, as it was finished, goes.
// Anything else reached the target after the last exchange, so it is newer than what that
// exchange put there, and it goes back in turn; the version it displaced, older, is set aside.
// When an exchange fails, or the other program keeps saving, the version held is set aside: none
// of that program's versions is removed.
TemporaryFile::Replaced TemporaryFile::put_back(std::optional<FileIdentity> held) {
  const char* taken_out = taken_out_name_.c_str();
  const char* target = target_name_.c_str();
  std::optional<FileIdentity> at_target = finished_;
  for (int round = 0; round < kPutBackRounds; ++round) {
    if (placing_calls().rename_with_flags(folder_, taken_out, folder_, target, RENAME_EXCHANGE) !=
        0) {
      if (errno == ENOENT) {
        // The target was removed meanwhile: the version held takes its empty place, or, should
        // another have come there first, that one is the newest.
        if (rename_without_replacing(folder_, taken_out, target, locked_) == 0) {
          (void)sync_folder();
          return Replaced::changed;
        }
        return keep_taken_out(Replaced::older_kept);
      }
      if (round > 0) return keep_taken_out(Replaced::newer_kept);
      placed_ = true;
      return keep_taken_out(Replaced::replaced_kept);
    }
    const auto came_out = entry_at(folder_, taken_out);
    if (came_out && came_out == at_target) {
      if (round > 0) return keep_taken_out(Replaced::older_kept);
      ::unlinkat(folder_, taken_out, 0);
      (void)sync_folder();
      return Replaced::changed;
    }
    // The other program wrote into the new file itself: the temporary name no longer names a file
    // that is only ours.
    if (on_disk_ && same_file(came_out, made_)) {
      ::unlinkat(folder_, name_.c_str(), 0);
      on_disk_ = false;
    }
    at_target = held;
    held = came_out;
  }
  return keep_taken_out(Replaced::newer_kept);
}

// Sets aside what the taken-out name holds; should that fail, it stays there, which no clean-up
// removes either.
TemporaryFile::Replaced TemporaryFile::keep_taken_out(Replaced outcome) {
  auto kept = set_aside(folder_, taken_out_name_.c_str(), target_name_, locked_);
  kept_ = path_.parent_path() / (kept ? *kept : taken_out_name_);
  (void)sync_folder();
  return outcome;
}

Result<void> TemporaryFile::sync_folder() {
  // Some file systems cannot sync a folder (EINVAL), nor can a folder be synced that could not be
  // opened for reading; the rename is then as safe as they make it.
  if (!listable_) return {};
  if (::fsync(folder_) != 0 && errno != EINVAL) return system_error(errno);
  return {};
}

}  // namespace vaz
