#pragma once
// Test helper: a child process with chosen environment additions, its stdout on a pipe, ended by
// the helper when the test is done with it.
#include <signal.h>
#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace vaz::test {

class ChildProcess {
 public:
  // `env` entries are "NAME=value", added to (or replacing in) this process's environment.
  ChildProcess(std::vector<std::string> argv, std::vector<std::string> env);
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess();

  bool started() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }

  // The next line of the child's stdout, or nothing when none arrived in time.
  std::optional<std::string> read_line(std::chrono::milliseconds timeout);

  // The exit status once the child has ended within the timeout (-1 when it was killed by a
  // signal), nothing when it is still running.
  std::optional<int> wait_exit(std::chrono::milliseconds timeout);

  void stop();

 private:
  pid_t pid_ = -1;
  int stdout_fd_ = -1;
  std::string pending_;
  std::optional<int> exit_status_;
};

}  // namespace vaz::test
