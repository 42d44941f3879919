#pragma once
// Another program saving a file in place, as the game client saves its settings: in a process of
// its own it opens the file for writing (with truncation, as the client does, or without), says so,
// pauses, then writes its whole save (cutting the file to nothing first, or writing over it) and
// closes the file.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <thread>

namespace vaz::testing {

class InPlaceSaver {
 public:
  // How the saver pauses between its open and its writing.
  enum class Pause {
    briefly,  // 200 ms, long enough for a whole write of the planner's to fall inside it
    until_told,
  };

  // When the saver cuts the file to nothing.
  enum class Truncation {
    at_open,     // it opens the file with truncation, as the client does
    at_writing,  // it opens the file as it is and cuts it just before it writes
    never,       // it opens the file for reading and writing and writes over it from its start
  };

  // Starts the saver, which opens the file at once or, `on_go`, once told.
  InPlaceSaver(const std::filesystem::path& file, std::string save, Truncation truncation,
               Pause pause, bool on_go = false) {
    if (::pipe(go_) != 0 || ::pipe(opened_) != 0) return;
    child_ = ::fork();
    if (child_ != 0) {
      ::close(go_[0]);
      ::close(opened_[1]);
      return;
    }
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    ::close(go_[1]);
    ::close(opened_[0]);
    char byte = 0;
    if (on_go && ::read(go_[0], &byte, 1) != 1) ::_exit(3);
    const int flags = truncation == Truncation::never     ? O_RDWR
                      : truncation == Truncation::at_open ? O_WRONLY | O_TRUNC
                                                          : O_WRONLY;
    const int fd = ::open(file.c_str(), flags | O_CLOEXEC);
    if (fd < 0) ::_exit(4);
    if (::write(opened_[1], "o", 1) != 1) ::_exit(5);
    if (pause == Pause::briefly) {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    } else if (::read(go_[0], &byte, 1) != 1) {
      ::_exit(6);
    }
    if (truncation != Truncation::never && ::ftruncate(fd, 0) != 0) ::_exit(7);
    for (std::string_view left = save; !left.empty();) {
      const ssize_t put = ::write(fd, left.data(), left.size());
      if (put <= 0) ::_exit(8);
      left.remove_prefix(static_cast<size_t>(put));
    }
    ::_exit(::close(fd) == 0 ? 0 : 9);
  }
  InPlaceSaver(const InPlaceSaver&) = delete;
  InPlaceSaver& operator=(const InPlaceSaver&) = delete;
  ~InPlaceSaver() {
    if (child_ > 0 && !finished_) {
      ::kill(child_, SIGKILL);
      ::waitpid(child_, nullptr, 0);
    }
    ::close(go_[1]);
    ::close(opened_[0]);
  }

  // Tells it to open the file (`on_go`), or, once open, to write (Pause::until_told).
  void go() const { (void)!::write(go_[1], "g", 1); }
  // Waits until its open has returned: whether it has.
  bool opened() const {
    char byte = 0;
    return ::read(opened_[0], &byte, 1) == 1;
  }
  // Waits for it to end: whether it wrote its whole save.
  bool finish() {
    int status = 0;
    finished_ = ::waitpid(child_, &status, 0) == child_;
    return finished_ && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

 private:
  int go_[2] = {-1, -1};
  int opened_[2] = {-1, -1};
  pid_t child_ = -1;
  bool finished_ = false;
};

// Waits until a program opens `file` for writing (or truncates it), seen as the break of a read
// lease taken on it here, which that program waits for until this returns; whether it was seen
// within a minute. So a test knows the program has come as far as its open, without a timed wait.
inline bool await_opening_for_writing(const std::filesystem::path& file,
                                      const std::function<void()>& start) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  // The break is signalled with an ignored signal, to no process.
  const bool leased = ::fcntl(fd, F_SETSIG, SIGURG) == 0 && ::fcntl(fd, F_SETLEASE, F_RDLCK) == 0;
  (void)::fcntl(fd, F_SETOWN, 0);
  start();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  bool seen = false;
  while (leased && !(seen = ::fcntl(fd, F_GETLEASE) != F_RDLCK)) {
    if (std::chrono::steady_clock::now() > deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ::close(fd);
  return seen;
}

}  // namespace vaz::testing
