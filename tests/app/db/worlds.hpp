#pragma once
// The game-data worlds the whole-world tests read: the shipped sample world of this build, and the
// large world of the benchmarks, written by this build's generator when missing.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace vaz::testing {

inline std::filesystem::path sample_world() {
  return std::filesystem::path(VAZ_BINARY_DIR) / "resources" / "wiki.db";
}

inline std::filesystem::path large_world() {
  const auto path = std::filesystem::path(VAZ_BINARY_DIR) / "bench" / "large_wiki.db";
  const auto generator =
      std::filesystem::path(VAZ_BINARY_DIR) / "tools" / "sample_wiki" / "sample_wiki";
  // A world written by an older generator is written again.
  if (std::filesystem::exists(path) &&
      std::filesystem::last_write_time(path) >= std::filesystem::last_write_time(generator)) {
    return path;
  }
  std::filesystem::create_directories(path.parent_path());
  // Tests running side by side may each find the world missing: each writes its own file and
  // renames it into place, so none renames a file another has already moved.
  const auto partial = path.string() + "." + std::to_string(getpid()) + ".partial";
  const pid_t child = fork();
  if (child == 0) {
    execl(generator.c_str(), generator.c_str(), "--profile", "large", "--out", partial.c_str(),
          nullptr);
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the generator failed";
  std::filesystem::rename(partial, path);
  return path;
}

}  // namespace vaz::testing
