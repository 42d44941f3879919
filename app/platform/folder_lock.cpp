#include "app/platform/folder_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <system_error>
#include <thread>
#include <utility>

#include "engine/support/format.hpp"

namespace vaz {

namespace {

// Another writer's hold on the folder is waited for this long, then the write is refused.
constexpr auto kLockWait = std::chrono::seconds(3);
constexpr auto kLockRetry = std::chrono::milliseconds(20);

// The refusal of a write of `named` while another program held `folder` past the wait.
LockFailure folder_busy(const std::filesystem::path& folder, const std::filesystem::path& named) {
  return {true, vaz::format("another program is writing in {}; {} was not written", folder.string(),
                            named.string())};
}

}  // namespace

std::filesystem::path folder_of(const std::filesystem::path& file) {
  auto folder = file.parent_path();
  return folder.empty() ? "." : folder;
}

std::expected<FolderLock, LockFailure> FolderLock::of(const std::filesystem::path& file,
                                                      const std::filesystem::path& named) {
  auto folder = folder_of(file);
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  const bool listable = fd >= 0 || errno != EACCES;
  if (!listable) fd = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return std::unexpected(LockFailure{false, std::generic_category().message(errno)});
  FolderLock lock(fd, std::move(folder), listable);
  if (listable) {
    if (auto taken = lock.take(named); !taken) return std::unexpected(std::move(taken).error());
  }
  return lock;
}

FolderLock::FolderLock(FolderLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      folder_(std::move(other.folder_)),
      listable_(other.listable_),
      held_(std::exchange(other.held_, false)) {}

FolderLock::~FolderLock() {
  // Closing the folder's last descriptor lets the lock go.
  if (fd_ >= 0) ::close(fd_);
}

bool FolderLock::holds_folder_of(const std::filesystem::path& file) const {
  struct stat mine {};
  struct stat theirs {};
  return ::fstat(fd_, &mine) == 0 && ::stat(folder_of(file).c_str(), &theirs) == 0 &&
         mine.st_dev == theirs.st_dev && mine.st_ino == theirs.st_ino;
}

std::expected<void, LockFailure> FolderLock::take(const std::filesystem::path& named) {
  const auto deadline = std::chrono::steady_clock::now() + kLockWait;
  while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    // Some network file systems cannot lock: the folder is written unlocked.
    if (errno != EWOULDBLOCK) return {};
    if (std::chrono::steady_clock::now() >= deadline) {
      return std::unexpected(folder_busy(folder_, named));
    }
    std::this_thread::sleep_for(kLockRetry);
  }
  held_ = true;
  return {};
}

}  // namespace vaz
