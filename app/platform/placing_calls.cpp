/*
 * Holds one table of placing calls, starting as the system's renameat2, linkat and renameat, and
 * builds an exclusive rename on it. The rename falls back from the no-replace flag to a hard link.
 * Only in a locked folder does it then fall back to a look followed by a plain rename.
 */
#include "app/platform/placing_calls.hpp"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace vaz {

PlacingCalls& placing_calls() {
  static PlacingCalls calls{::renameat2, ::linkat, ::renameat, {}};
  return calls;
}

bool no_such_flag(int code) {
  return code == EINVAL || code == ENOSYS;
}

bool no_hard_links(int code) {
  return code == EPERM || code == EOPNOTSUPP || code == ENOSYS || code == EINVAL;
}

int rename_without_replacing(int folder, const char* from, const char* to, bool locked) {
  const auto& calls = placing_calls();
  if (calls.rename_with_flags(folder, from, folder, to, RENAME_NOREPLACE) == 0) return 0;
  if (!no_such_flag(errno)) return errno;
  // A hard link is just as exclusive.
  if (calls.link(folder, from, folder, to, 0) == 0) {
    ::unlinkat(folder, from, 0);
    return 0;
  }
  if (!no_hard_links(errno) || !locked) return errno;
  struct stat info {};
  if (::fstatat(folder, to, &info, AT_SYMLINK_NOFOLLOW) == 0) return EEXIST;
  if (calls.rename(folder, from, folder, to) != 0) return errno;
  return 0;
}

}  // namespace vaz
