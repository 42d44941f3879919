#pragma once
// The file a write fills before it takes its final place, beside it in the same folder.
#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/support/expected.hpp"

namespace vaz {

// A new file beside the file it is to become, named ".<name>.<digest of the name>.tmp" with the
// name cut at a character boundary where the whole would not fit a folder entry, so it fits
// wherever the target's name fits. While it lives the folder is locked against the program's other
// writers, which makes a file of that name a leftover of a killed write: it is removed and the file
// made afresh, exclusively and without following a link. Another holder of the lock is waited for
// a few seconds, then refused with folder_busy's text; a folder the user may write in but not list
// cannot be locked and is written unlocked. Unless it was placed, the file is removed when the
// object ends.
class TemporaryFile {
 public:
  // `mode`: the permission bits it gets; none gives a plain create's (0666 less the umask).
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
  // Puts the finished file in place only where nothing is at the target yet, then syncs the folder.
  Result<void> place_as_new_target();
  // Whether the file took the target's place, also when the folder's sync then failed.
  bool placed() const { return placed_; }

 private:
  TemporaryFile(int folder, const std::filesystem::path& folder_path, std::string target_name);
  Result<void> create(std::optional<mode_t> mode);
  Result<void> sync_folder();

  int folder_ = -1;
  int fd_ = -1;
  std::string name_;
  std::filesystem::path path_;
  std::string target_name_;
  bool on_disk_ = false;
  bool placed_ = false;
  bool listable_ = true;
};

// The refusal of a write beside `target` while another program held its folder past the wait.
std::string folder_busy(const std::filesystem::path& target);

// The name of the temporary file beside a target of this name.
std::string temporary_name_for(std::string_view target_name);

}  // namespace vaz
