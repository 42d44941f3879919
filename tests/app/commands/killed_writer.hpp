#pragma once
// A writer killed at random moments. The writer is a fork of the test process that runs numbered
// steps (commands through the dispatcher) and reports each one it finished, so after a kill the
// test knows that exactly the reported steps are done and the next one may or may not be.
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <thread>

#include "engine/support/expected.hpp"
#include "engine/support/format.hpp"

namespace vaz::testing {

// What the writer reported so far: the number of steps it finished, or its failure.
class WriterReports {
 public:
  explicit WriterReports(int fd) : fd_(fd) {}
  ~WriterReports() { ::close(fd_); }
  WriterReports(const WriterReports&) = delete;
  WriterReports& operator=(const WriterReports&) = delete;

  // Takes in what arrives within `wait`; false once the writer has closed its end.
  bool take(std::chrono::milliseconds wait) {
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(wait.count())) <= 0) return true;
    char buffer[4096];
    const ssize_t got = ::read(fd_, buffer, sizeof buffer);
    if (got <= 0) return false;
    text_.append(buffer, static_cast<size_t>(got));
    return true;
  }
  size_t finished() const {
    return static_cast<size_t>(std::count(text_.begin(), text_.end(), '\n'));
  }
  std::optional<std::string> failure() const {
    const auto at = text_.find("failed");
    if (at == std::string::npos) return std::nullopt;
    return text_.substr(at);
  }

 private:
  int fd_;
  std::string text_;
};

// Step `i` of a writer.
using WriterStep = std::function<Result<void>(size_t i)>;

// The writer: runs the steps in order and reports each one it finished on `report`, or its
// failure. It is killed before it ends, or ends when it has run every step.
[[noreturn]] inline void write_until_killed(size_t steps, const WriterStep& run, int report) {
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  for (size_t i = 0; i < steps; ++i) {
    const auto done = run(i);
    const std::string line =
        done ? vaz::format("{}\n", i) : vaz::format("failed {}: {}\n", i, done.error());
    if (::write(report, line.data(), line.size()) < 0 || !done) ::_exit(2);
  }
  ::_exit(0);
}

// Starts writers and kills each at a random moment: a few steps finish first, then the kill comes
// within about one step, whose length it learns from the writers it has seen.
class RandomKiller {
 public:
  explicit RandomKiller(std::mt19937& random) : random_(random) {}

  // Runs a writer of `steps` steps until it is killed; answers how many steps it finished.
  Result<size_t> run_until_killed(size_t steps, const WriterStep& run) {
    constexpr auto kStall =
        std::chrono::seconds(60);  // a writer that finishes no step in this long
    int report[2];
    if (::pipe(report) != 0) return fail("no pipe for the writer's reports");
    const auto started = std::chrono::steady_clock::now();
    const pid_t writer = ::fork();
    if (writer < 0) return fail("the writer could not be started");
    if (writer == 0) {
      ::close(report[0]);
      write_until_killed(steps, run, report[1]);
    }
    ::close(report[1]);
    WriterReports reports(report[0]);
    const size_t let_finish = random_() % 3;
    while (reports.finished() < let_finish && !reports.failure()) {
      if (std::chrono::steady_clock::now() - started > kStall) return stop(writer, "stalled");
      if (!reports.take(std::chrono::milliseconds(100))) return stop(writer, "ended early");
    }
    if (let_finish > 0) {
      step_time_ = (step_time_ + (std::chrono::steady_clock::now() - started) / let_finish) / 2;
    }
    std::this_thread::sleep_for(step_time_ * (random_() % 1500) / 1000);
    ::kill(writer, SIGKILL);
    int status = 0;
    if (::waitpid(writer, &status, 0) != writer) return fail("the writer was lost");
    while (reports.take(std::chrono::milliseconds(1000))) {
    }
    if (auto failure = reports.failure()) return fail(*failure);
    if (!WIFSIGNALED(status) && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
      return fail("the writer ended with a failure");
    }
    return reports.finished();
  }

 private:
  static std::unexpected<std::string> stop(pid_t writer, std::string_view what) {
    ::kill(writer, SIGKILL);
    ::waitpid(writer, nullptr, 0);
    return fail(vaz::format("the writer {}", what));
  }

  std::mt19937& random_;
  std::chrono::steady_clock::duration step_time_ = std::chrono::milliseconds(20);
};

}  // namespace vaz::testing
