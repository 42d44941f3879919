#pragma once
// Test and benchmark helper: builds.db as a user's is between two edits, last written a while
// ago, so that a running planner's look at it before a command finds it as it was.
#include <chrono>
#include <filesystem>
#include <string>
#include <system_error>

namespace vaz::test {

// Sets the modification time of the store at `store` and of its log, where there is one, an hour
// back.
inline void settle_store(const std::filesystem::path& store) {
  namespace fs = std::filesystem;
  const auto long_ago = fs::file_time_type::clock::now() - std::chrono::hours(1);
  for (const fs::path& file : {store, fs::path(store.string() + "-wal")}) {
    std::error_code absent;
    fs::last_write_time(file, long_ago, absent);
  }
}

}  // namespace vaz::test
