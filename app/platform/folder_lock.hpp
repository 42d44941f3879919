#pragma once
// The lock through which the program's writers in one folder take turns.
#include <expected>
#include <filesystem>
#include <string>

namespace vaz {

// Why a folder was not locked: another program held it past the wait (`busy`; `text` is the whole
// refusal, naming the folder and the file), or it could not be opened (`text` is the system's
// cause).
struct LockFailure {
  bool busy = false;
  std::string text;
};

// The folder a file is in, open for the calls that make and rename files in it, and locked
// against the program's other writers for as long as the object lives. A write holds it from the
// first file it makes there (a backup) to the rename of the last, so another copy of the program
// cannot come between them. Another holder is waited for a few seconds, then the write is
// refused. A folder the user may write in but not list cannot be opened for reading: it is named
// in the calls but not locked or synced; nor is a folder locked on a file system without locks.
class FolderLock {
 public:
  // Opens and locks the folder of `file`; a refusal after the wait names `named`, the file the
  // write was asked for.
  static std::expected<FolderLock, LockFailure> of(const std::filesystem::path& file,
                                                   const std::filesystem::path& named);
  FolderLock(FolderLock&& other) noexcept;
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  FolderLock& operator=(FolderLock&&) = delete;
  ~FolderLock();

  int fd() const { return fd_; }
  const std::filesystem::path& folder() const { return folder_; }
  // Whether the folder was opened for reading, so that it can be synced.
  bool listable() const { return listable_; }
  // Whether the program's other writers are kept out of it.
  bool held() const { return held_; }
  // Whether `file` is in this folder, however its path spells it.
  bool holds_folder_of(const std::filesystem::path& file) const;

 private:
  FolderLock(int fd, std::filesystem::path folder, bool listable)
      : fd_(fd), folder_(std::move(folder)), listable_(listable) {}
  std::expected<void, LockFailure> take(const std::filesystem::path& named);

  int fd_ = -1;
  std::filesystem::path folder_;
  bool listable_ = true;
  bool held_ = false;
};

// The folder `file` is in ("." for a bare name).
std::filesystem::path folder_of(const std::filesystem::path& file);

}  // namespace vaz
