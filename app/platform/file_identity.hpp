#pragma once
// What a write learns of the file at its path before it replaces it.
#include <sys/stat.h>
#include <sys/types.h>
#include <time.h>

#include <string>

namespace vaz {

// Which file a path held, and which version of it: a write replaces only the version it read.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{};

  friend bool operator==(const FileIdentity& a, const FileIdentity& b) {
    return a.device == b.device && a.inode == b.inode && a.size == b.size &&
           a.modified.tv_sec == b.modified.tv_sec && a.modified.tv_nsec == b.modified.tv_nsec;
  }
};

// A file's bytes with the identity of the version they were read from.
struct FileText {
  std::string text;
  FileIdentity identity;
};

// The identity of the file `info` describes.
inline FileIdentity identity_of(const struct stat& info) {
  return {info.st_dev, info.st_ino, info.st_size, info.st_mtim};
}

// Whose a file is: the new file that replaces it is given the same where the process may.
struct FileOwner {
  uid_t user = 0;
  gid_t group = 0;
};

}  // namespace vaz
