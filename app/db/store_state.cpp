#include "app/db/store_state.hpp"

#include <sys/stat.h>

#include <cerrno>
#include <ctime>
#include <optional>

#include "engine/support/format.hpp"

namespace vaz {

namespace {

// Longer than the coarsest clock of the file systems a store lives on (a second on some), so a
// file modified longer ago than this shows any later write in its modification time.
constexpr time_t kSettledSeconds = 2;

constexpr std::string_view kAbsent = "absent";

// The file's identity and times, kAbsent when there is none; nothing when it cannot be looked at
// or was modified too lately (or, by a clock set back, later than now).
std::optional<std::string> file_state(const std::string& file, const timespec& now) {
  struct stat seen {};
  if (::stat(file.c_str(), &seen) != 0) {
    return errno == ENOENT ? std::optional<std::string>(kAbsent) : std::nullopt;
  }
  if (seen.st_mtim.tv_sec > now.tv_sec - kSettledSeconds) return std::nullopt;
  return vaz::format("{}:{} {} {}.{:09} {}.{:09}", seen.st_dev, seen.st_ino, seen.st_size,
                     seen.st_mtim.tv_sec, seen.st_mtim.tv_nsec, seen.st_ctim.tv_sec,
                     seen.st_ctim.tv_nsec);
}

}  // namespace

std::string settled_store_state(const std::filesystem::path& path) {
  timespec now{};
  if (::clock_gettime(CLOCK_REALTIME, &now) != 0) return {};
  const auto store = file_state(path.string(), now);
  const auto log = file_state(path.string() + "-wal", now);
  if (!store || *store == kAbsent || !log) return {};
  return vaz::format("{} {} log {}", path.string(), *store, *log);
}

}  // namespace vaz
