#include "app/db/wiki_state.hpp"

#include <sys/stat.h>

#include <array>
#include <cstdint>

#include "engine/support/format.hpp"

namespace vaz {

namespace {

// The first bytes of the database header: the write and read format versions at 18 and 19 (1 for
// a rollback journal, 2 for WAL) and the file change counter, big-endian, at 24.
constexpr int kHeaderBytes = 28;
constexpr int kWriteVersionAt = 18;
constexpr int kReadVersionAt = 19;
constexpr int kChangeCounterAt = 24;
constexpr unsigned char kRollbackJournal = 1;

// The header read through SQLite's own handle of the file, under a read lock that the statement
// holds, so that no commit is half seen; no other descriptor of the file is opened.
std::optional<uint32_t> change_counter(const Connection& wiki) {
  auto st = wiki.prepare("SELECT 1 FROM sqlite_master LIMIT 1");
  if (!st || !st->step()) return std::nullopt;
  sqlite3_file* file = nullptr;
  if (sqlite3_file_control(wiki.handle(), "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK ||
      file == nullptr || file->pMethods == nullptr) {
    return std::nullopt;
  }
  std::array<unsigned char, kHeaderBytes> header{};
  if (file->pMethods->xRead(file, header.data(), kHeaderBytes, 0) != SQLITE_OK) return std::nullopt;
  if (header[kWriteVersionAt] != kRollbackJournal || header[kReadVersionAt] != kRollbackJournal) {
    return std::nullopt;
  }
  uint32_t counter = 0;
  for (int i = 0; i < 4; ++i) counter = (counter << 8) | header[kChangeCounterAt + i];
  return counter;
}

}  // namespace

std::optional<std::string> wiki_state(const Connection& wiki, const std::filesystem::path& path) {
  const auto counter = change_counter(wiki);
  if (!counter) return std::nullopt;
  struct stat seen {};
  if (::stat(path.c_str(), &seen) != 0) return std::nullopt;
  return vaz::format("{} {}:{} {} {}.{:09} {}", path.string(), seen.st_dev, seen.st_ino,
                     seen.st_size, seen.st_mtim.tv_sec, seen.st_mtim.tv_nsec, *counter);
}

}  // namespace vaz
