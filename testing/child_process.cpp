/*
 * Starts a program in a forked child with a merged environment and reads its stdout through a
 * pipe. The constructor builds the argument and environment arrays, forks and execs, and keeps the
 * read end of the pipe. read_line keeps any partial line in pending_ between calls. wait_exit
 * stores the reaped status in exit_status_, so stop and later calls do not wait on the child a
 * second time.
 */
#include "testing/child_process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <thread>

extern char** environ;

namespace vaz::test {

namespace {

// An existing variable is dropped when any extra entry has the same name. Extras holding '=' are
// then appended.
std::vector<std::string> merged_environment(const std::vector<std::string>& extra) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    const std::string name = entry.substr(0, entry.find('='));
    bool replaced = false;
    for (const auto& x : extra) replaced = replaced || x.substr(0, x.find('=')) == name;
    if (!replaced) env.push_back(entry);
  }
  // An entry without '=' removes the variable.
  for (const auto& x : extra) {
    if (x.find('=') != std::string::npos) env.push_back(x);
  }
  return env;
}

// The pointers point into `strings`, so that vector must outlive their use. The trailing null ends
// the array, as execve expects.
std::vector<char*> pointers(std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (auto& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

}  // namespace

ChildProcess::ChildProcess(std::vector<std::string> argv, std::vector<std::string> env) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return;
  auto environment = merged_environment(env);
  auto argv_ptrs = pointers(argv);
  auto env_ptrs = pointers(environment);
  pid_ = ::fork();
  // After the fork the child calls only prctl, dup2, execve and _exit. Exit code 127 means execve
  // failed.
  if (pid_ == 0) {
    // A test that dies leaves no server behind.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    ::dup2(fds[1], STDOUT_FILENO);
    ::execve(argv_ptrs[0], argv_ptrs.data(), env_ptrs.data());
    ::_exit(127);
  }
  ::close(fds[1]);
  stdout_fd_ = fds[0];
}

ChildProcess::~ChildProcess() {
  stop();
  if (stdout_fd_ >= 0) ::close(stdout_fd_);
}

// With pending_ holding "a\nb", this returns "a" and keeps "b". A partial line stays buffered when
// the call times out or reaches end-of-file.
std::optional<std::string> ChildProcess::read_line(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (auto nl = pending_.find('\n'); nl != std::string::npos) {
      std::string line = pending_.substr(0, nl);
      pending_.erase(0, nl + 1);
      return line;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return std::nullopt;
    pollfd p{stdout_fd_, POLLIN, 0};
    if (::poll(&p, 1, int(left.count())) <= 0) return std::nullopt;
    char buffer[4096];
    const ssize_t got = ::read(stdout_fd_, buffer, sizeof buffer);
    if (got <= 0) return std::nullopt;
    pending_.append(buffer, size_t(got));
  }
}

std::optional<int> ChildProcess::wait_exit(std::chrono::milliseconds timeout) {
  if (exit_status_) return exit_status_;
  if (pid_ <= 0) return -1;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  // The do-while checks at least once, even with a zero timeout, and then polls every 20 ms.
  do {
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      exit_status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      return exit_status_;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  } while (std::chrono::steady_clock::now() < deadline);
  return std::nullopt;
}

// The child gets SIGTERM and five seconds to exit. Only after that does it get SIGKILL, followed
// by another wait of up to five seconds.
void ChildProcess::stop() {
  if (pid_ <= 0 || exit_status_) return;
  ::kill(pid_, SIGTERM);
  if (!wait_exit(std::chrono::seconds(5))) {
    ::kill(pid_, SIGKILL);
    wait_exit(std::chrono::seconds(5));
  }
}

}  // namespace vaz::test
