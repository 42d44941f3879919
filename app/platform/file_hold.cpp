#include "app/platform/file_hold.hpp"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include "app/platform/file_replace.hpp"
#include "app/platform/nul_path.hpp"
#include "engine/support/format.hpp"

namespace vaz {

namespace {

// A program that has the file open for writing is waited for this long, then the write is
// refused; the game client closes its settings file as soon as it has saved.
constexpr auto kWriterWait = std::chrono::seconds(3);
constexpr auto kWriterRetry = std::chrono::milliseconds(20);

// Takes a read lease on `fd`: 0, or the errno (EAGAIN while a program has the file open for
// writing). The break's signal is one whose default is to be ignored, set before the lease can
// break, and the lease's owner is then cleared so that no process is sent anything at all.
int take_lease(int fd) {
  if (::fcntl(fd, F_SETSIG, SIGURG) != 0) return errno;
  if (::fcntl(fd, F_SETLEASE, F_RDLCK) != 0) return errno;
  (void)::fcntl(fd, F_SETOWN, 0);
  return 0;
}

}  // namespace

std::unexpected<std::string> being_written_elsewhere(const std::filesystem::path& named) {
  return fail(vaz::format(
      "another program is writing {}; nothing was written, so that program's save is kept (try "
      "again once it has saved)",
      named.string()));
}

std::expected<FileHold, HoldFailure> FileHold::open(const std::filesystem::path& path,
                                                    const std::filesystem::path& named) {
  if (has_nul(path.native())) return std::unexpected(HoldFailure{false, std::string(kPathHasNul)});
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    return std::unexpected(HoldFailure{false, std::generic_category().message(errno)});
  }
  FileHold hold(fd, false);
  const auto deadline = std::chrono::steady_clock::now() + kWriterWait;
  while (true) {
    const int refused = take_lease(fd);
    if (refused == 0) {
      hold.leased_ = true;
      return hold;
    }
    // No lease here (another user's file, a network or FUSE folder, leases turned off).
    if (refused != EAGAIN) return hold;
    if (std::chrono::steady_clock::now() >= deadline) {
      return std::unexpected(HoldFailure{true, being_written_elsewhere(named).error()});
    }
    std::this_thread::sleep_for(kWriterRetry);
  }
}

FileHold::FileHold(FileHold&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), leased_(std::exchange(other.leased_, false)) {}

FileHold::~FileHold() {
  if (fd_ < 0) return;
  if (leased_) (void)::fcntl(fd_, F_SETLEASE, F_UNLCK);
  ::close(fd_);
}

Result<FileText> FileHold::read() const {
  return read_open_file(fd_);
}

Result<FileIdentity> FileHold::identity() const {
  struct stat info {};
  if (::fstat(fd_, &info) != 0) return fail(std::generic_category().message(errno));
  return identity_of(info);
}

bool FileHold::opened_for_writing() const {
  // A lease under break reads as the one it is to become: none.
  return leased_ && ::fcntl(fd_, F_GETLEASE) != F_RDLCK;
}

bool FileHold::being_written() const {
  if (!leased_) return false;
  if (opened_for_writing()) return true;
  // The same file opened again, whatever its name is now: a read lease on it is refused while any
  // program has it open for writing, also one waiting for this hold's lease to go.
  const auto again = vaz::format("/proc/self/fd/{}", fd_);
  const int fd = ::open(again.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return false;
  const bool refused = take_lease(fd) == EAGAIN;
  ::close(fd);
  return refused;
}

}  // namespace vaz
