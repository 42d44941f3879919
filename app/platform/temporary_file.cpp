#include "app/platform/temporary_file.hpp"

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <system_error>
#include <thread>
#include <utility>

#include "app/platform/file_replace.hpp"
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

std::filesystem::path folder_of(const std::filesystem::path& target) {
  auto folder = target.parent_path();
  return folder.empty() ? "." : folder;
}

// Another writer's hold on the folder is waited for this long, then the write is refused.
constexpr auto kLockWait = std::chrono::seconds(3);
constexpr auto kLockRetry = std::chrono::milliseconds(20);

// The lock keeps two copies of the program from making the same temporary file at once. A folder
// that cannot be locked (some network file systems cannot) is written unlocked.
Result<void> lock_folder(int folder, const std::filesystem::path& target) {
  const auto deadline = std::chrono::steady_clock::now() + kLockWait;
  while (::flock(folder, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) return {};
    if (std::chrono::steady_clock::now() >= deadline) return fail(folder_busy(target));
    std::this_thread::sleep_for(kLockRetry);
  }
  return {};
}

}  // namespace

std::string folder_busy(const std::filesystem::path& target) {
  return vaz::format("another program is writing in {}", folder_of(target).string());
}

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
    : folder_(std::exchange(other.folder_, -1)),
      fd_(std::exchange(other.fd_, -1)),
      name_(std::move(other.name_)),
      path_(std::move(other.path_)),
      target_name_(std::move(other.target_name_)),
      on_disk_(std::exchange(other.on_disk_, false)),
      placed_(other.placed_),
      listable_(other.listable_) {}

TemporaryFile::~TemporaryFile() {
  if (fd_ >= 0) ::close(fd_);
  if (on_disk_) ::unlinkat(folder_, name_.c_str(), 0);
  if (folder_ >= 0) ::close(folder_);
}

Result<TemporaryFile> TemporaryFile::beside(const std::filesystem::path& target,
                                            std::optional<mode_t> mode) {
  const auto folder_path = folder_of(target);
  int folder = ::open(folder_path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // A folder the user may write in but not list can still be named in the calls that make and
  // rename the file, though not locked or synced: it is written unlocked.
  const bool listable = folder >= 0 || errno != EACCES;
  if (!listable) folder = ::open(folder_path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return system_error(errno);
  TemporaryFile file(folder, folder_path, target.filename().string());
  file.listable_ = listable;
  if (listable) {
    TRY_VOID(lock_folder(folder, target));
  }
  TRY_VOID(file.create(mode));
  return file;
}

Result<void> TemporaryFile::create(std::optional<mode_t> mode) {
  const char* name = name_.c_str();
  // A file taking the place of another starts private and gets that file's bits before any byte
  // of content is in it.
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

Result<void> TemporaryFile::rename_over_target() {
  if (::renameat(folder_, name_.c_str(), folder_, target_name_.c_str()) != 0) {
    return system_error(errno);
  }
  on_disk_ = false;
  placed_ = true;
  return sync_folder();
}

Result<void> TemporaryFile::place_as_new_target() {
  const char* name = name_.c_str();
  if (::renameat2(folder_, name, folder_, target_name_.c_str(), RENAME_NOREPLACE) != 0) {
    if (errno != EINVAL && errno != ENOSYS) return system_error(errno);
    // A file system without the no-replace rename: a hard link is just as exclusive.
    if (::linkat(folder_, name, folder_, target_name_.c_str(), 0) != 0) return system_error(errno);
    ::unlinkat(folder_, name, 0);
  }
  on_disk_ = false;
  placed_ = true;
  return sync_folder();
}

Result<void> TemporaryFile::sync_folder() {
  // Some file systems cannot sync a folder (EINVAL), nor can a folder be synced that could not be
  // opened for reading; the rename is then as safe as they make it.
  if (!listable_) return {};
  if (::fsync(folder_) != 0 && errno != EINVAL) return system_error(errno);
  return {};
}

}  // namespace vaz
