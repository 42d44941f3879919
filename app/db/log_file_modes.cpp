#include "app/db/log_file_modes.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace vaz {

namespace {

constexpr std::string_view kIndexSuffix = "-shm";

// The file is reached through a path descriptor, which opens nothing: closing any other kind of
// descriptor of a file drops every POSIX lock this process holds on it, and SQLite's connections
// to the store hold theirs on these very files, which would let another planner rebuild the index
// under them. Taken without following a link, so only the file itself at that name is changed,
// and only when it is ours and its owner may not write it: bits the user chose otherwise are left
// alone.
void give_mode(const std::string& file, mode_t mode) {
  const int fd = ::open(file.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return;
  struct stat held {};
  if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && held.st_uid == ::geteuid() &&
      (held.st_mode & S_IWUSR) == 0) {
    // A path descriptor cannot be given a mode itself; its entry in /proc names the very file
    // checked, whatever happens to the name meanwhile. A failure leaves the file as it was, and
    // SQLite then says why it cannot write.
    (void)::chmod(("/proc/self/fd/" + std::to_string(fd)).c_str(), mode);
  }
  ::close(fd);
}

}  // namespace

void restore_log_file_modes(const sqlite::Connection& db) {
  if (db.read_only()) return;
  // SQLite's own name of the file: a URI's path, made absolute.
  const sqlite3_filename store = sqlite3_db_filename(db.handle(), "main");
  if (!store || *store == '\0') return;
  struct stat held {};
  if (::stat(store, &held) != 0) return;
  const mode_t mode = held.st_mode & 0777;
  give_mode(sqlite3_filename_wal(store), mode);
  give_mode(std::string(store) + std::string(kIndexSuffix), mode);
}

}  // namespace vaz
