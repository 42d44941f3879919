#pragma once
// Test helpers: a body run in a forked child, so that what it changes about its process (its
// user, its mounts) ends with it; the drop to an unprivileged user where the test runs as root;
// a small file system of the child's own that it can fill.
#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vaz::testing {

inline constexpr uid_t kNobody = 65534;

// Starts `body` in a forked child writing its answer to a pipe; answers the read end, or -1.
inline int start_in_child(const std::function<std::string()>& body, pid_t& child) {
  int out[2];
  if (::pipe(out) != 0) return -1;
  child = ::fork();
  if (child == 0) {
    ::close(out[0]);
    const std::string answer = body();
    std::string_view text = answer;
    while (!text.empty()) {
      const ssize_t put = ::write(out[1], text.data(), text.size());
      if (put <= 0) break;
      text.remove_prefix(static_cast<size_t>(put));
    }
    ::_exit(0);
  }
  ::close(out[1]);
  return out[0];
}

// Everything the child wrote, once it has ended; a child that did not end well says so.
inline std::string finish_child(int from, pid_t child) {
  std::string text;
  char buffer[4096];
  for (ssize_t got; (got = ::read(from, buffer, sizeof buffer)) > 0;) {
    text.append(buffer, static_cast<size_t>(got));
  }
  ::close(from);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) text += " (the child ended abnormally)";
  return text;
}

// Runs `body` in a forked child and answers the text it returned.
inline std::string in_child(const std::function<std::string()>& body) {
  pid_t child = -1;
  const int from = start_in_child(body, child);
  if (from < 0) return "no pipe";
  return finish_child(from, child);
}

// Drops this process to the unprivileged user where it runs as root; answers why it could not.
inline std::optional<std::string> drop_to_nobody() {
  if (::geteuid() != 0) return std::nullopt;
  if (::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0) {
    return std::nullopt;
  }
  return std::string(std::strerror(errno));
}

// Makes `folder` a 1 MiB file system of its own, in a mount namespace of this process's own (so
// call it in a child); answers why it could not.
inline std::optional<std::string> mount_small_file_system(const std::filesystem::path& folder) {
  if (::unshare(CLONE_NEWNS) != 0 ||
      ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
      ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=1m") != 0) {
    return std::string(std::strerror(errno));
  }
  return std::nullopt;
}

// Writes into `folder` until its file system is full.
inline void fill(const std::filesystem::path& folder) {
  const std::string block(4096, 'f');
  std::FILE* filler = std::fopen((folder / "filler").c_str(), "wb");
  if (!filler) return;
  while (std::fwrite(block.data(), 1, block.size(), filler) == block.size() &&
         std::fflush(filler) == 0) {
  }
  std::fclose(filler);
}

}  // namespace vaz::testing
