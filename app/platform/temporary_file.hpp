#pragma once
// The file a write fills before it takes its final place, beside it in the same folder.
#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "app/platform/file_identity.hpp"
#include "app/platform/folder_lock.hpp"
#include "engine/support/expected.hpp"

namespace vaz {

// A new file beside the file it is to become, named ".<name>.<digest of the name>.tmp" with the
// name cut at a character boundary where the whole would not fit a folder entry, so it fits
// wherever the target's name fits. While it lives its folder is locked against the program's
// other writers (see FolderLock), which makes a file of that name a leftover of a killed write: it
// is removed and the file made afresh, exclusively and without following a link. Unless it was
// placed, the file is removed when the object ends.
class TemporaryFile {
 public:
  // Made in the folder `lock` holds, which must outlive it. `mode`: the permission bits it gets;
  // none gives a plain create's (0666 less the umask). `owner`: the user and group it is given
  // where the process may.
  static Result<TemporaryFile> in(const FolderLock& lock, const std::filesystem::path& target,
                                  std::optional<mode_t> mode = std::nullopt,
                                  std::optional<FileOwner> owner = std::nullopt);
  // The same, holding the lock of the target's folder itself while it lives; a refusal after the
  // wait names the target.
  static Result<TemporaryFile> beside(const std::filesystem::path& target,
                                      std::optional<mode_t> mode = std::nullopt);
  TemporaryFile(TemporaryFile&& other) noexcept;
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  TemporaryFile& operator=(TemporaryFile&&) = delete;
  ~TemporaryFile();

  int fd() const { return fd_; }
  const std::filesystem::path& path() const { return path_; }

  Result<void> write(std::string_view content);
  // Syncs the content to disk and closes the file.
  Result<void> finish();
  // Renames the finished file over the target, then syncs the folder, so that a power cut after
  // the answer cannot undo the rename.
  Result<void> rename_over_target();
  // Puts the finished file in place only where nothing is at the target yet, then syncs the
  // folder. Where the file system has neither the no-replace rename nor hard links, a locked
  // folder's target is renamed onto once it is seen to be free.
  Result<void> place_as_new_target();

  // What replace_target found.
  enum class Replaced {
    yes,
    // the target was not the expected file; it is as it was found
    changed,
    // the target was not the expected file, and could not be put back as it was found: another
    // program's version of it is kept at path()
    set_aside,
  };
  // Puts the finished file in place of the target only while the target is the `expected` file,
  // then syncs the folder: the two are exchanged, and what was taken out is put back when it is not
  // that file. Where the file system has no exchange, the target is checked and then renamed over.
  Result<Replaced> replace_target(const FileIdentity& expected);

  // Whether the file took the target's place, also when the folder's sync then failed.
  bool placed() const { return placed_; }

 private:
  TemporaryFile(int folder, const std::filesystem::path& folder_path, std::string target_name);
  Result<void> create(std::optional<mode_t> mode, std::optional<FileOwner> owner);
  Replaced put_back();
  Result<void> took_place();
  Result<void> sync_folder();

  std::optional<FolderLock> own_lock_;
  int folder_ = -1;  // the folder's descriptor, which the lock owns
  int fd_ = -1;
  std::string name_;
  std::filesystem::path path_;
  std::string target_name_;
  std::optional<FileIdentity> made_;  // the file as it was made
  bool on_disk_ = false;
  bool placed_ = false;
  bool listable_ = true;
  bool locked_ = false;
};

// The name of the temporary file beside a target of this name.
std::string temporary_name_for(std::string_view target_name);

}  // namespace vaz
