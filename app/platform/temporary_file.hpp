#pragma once
// The file a write fills before it takes its final place, beside it in the same folder.
#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "app/platform/file_hold.hpp"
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
//
// A version of the target that a killed write had taken out of its place (see replace_target) is
// set aside (see set_aside) when the next file beside that target is made, never removed; only the
// killed write's own file, which never took the target's place, goes.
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

  // What replace_target found and did.
  enum class Replaced {
    yes,
    // the target was not the expected file; it holds what another program put there, as it was
    changed,
    // the target was not the expected file, and another program saved it again while the write
    // put back what it had taken out: the target holds the newest of that program's versions, and
    // an earlier one is kept at kept()
    older_kept,
    // the same, but the newest version could not be put in place: the target holds an earlier one
    // of that program's, and the newest is kept at kept()
    newer_kept,
    // the target was the expected file, but another program opened the held file for writing: the
    // target holds it, and that program goes on writing it once the hold ends
    opened_for_writing,
    // the target was not the expected file, and what was taken out could not be put back: the new
    // file is in place, and the other program's version is kept at kept()
    replaced_kept,
  };
  // Puts the finished file in place of the target only while the target is the `expected` file,
  // then syncs the folder: the two are exchanged, and what was taken out is put back when it is not
  // that file. What the exchange takes out lands under the taken-out name, which no clean-up
  // removes, so that a write killed between the exchange and the putting back loses nothing.
  // Where the file system has no exchange, the target is checked and then renamed over. `hold`,
  // where the caller holds the expected file: a program that has it open for writing just before
  // the exchange, or just after it, keeps it at the target.
  Result<Replaced> replace_target(const FileIdentity& expected, const FileHold* hold = nullptr);
  // Where a version another program saved is kept, after replace_target answered so.
  const std::filesystem::path& kept() const { return kept_; }
  // Where a version a killed write had taken out was set aside as this file was made; none when
  // there was none.
  const std::optional<std::filesystem::path>& leftover_set_aside() const { return leftover_; }

  // Whether the file took the target's place, also when the folder's sync then failed.
  bool placed() const { return placed_; }

 private:
  TemporaryFile(int folder, const std::filesystem::path& folder_path, std::string target_name);
  Result<void> create(std::optional<mode_t> mode, std::optional<FileOwner> owner);
  Result<void> clear_taken_out_name();
  Result<void> take_out_name();
  int copy_to_taken_out();
  void give_back_name();
  Result<Replaced> replace_without_exchange(const FileIdentity& expected, const FileHold* hold);
  Replaced put_back(std::optional<FileIdentity> held);
  Replaced keep_taken_out(Replaced outcome);
  Result<void> took_place();
  Result<void> sync_folder();

  std::optional<FolderLock> own_lock_;
  int folder_ = -1;  // the folder's descriptor, which the lock owns
  int fd_ = -1;
  std::string name_;
  std::filesystem::path path_;
  std::string target_name_;
  std::string taken_out_name_;
  std::filesystem::path kept_;
  std::optional<std::filesystem::path> leftover_;
  std::optional<FileIdentity> made_;      // the file as it was made
  std::optional<FileIdentity> finished_;  // the file as it was finished
  bool on_disk_ = false;  // the temporary name holds the file, and goes with the object
  // The taken-out name holds the file too: a second link to it, or, on a file system without
  // links, a copy of it, which is then the file put in place.
  bool linked_ = false;
  bool placed_ = false;
  bool listable_ = true;
  bool locked_ = false;
};

// The name of the temporary file beside a target of this name.
std::string temporary_name_for(std::string_view target_name);

// The name beside a target of this name that an exchange puts what it takes out of the target's
// place under: ".<name>.<digest of the name>.out", cut like the temporary name.
std::string taken_out_name_for(std::string_view target_name);

}  // namespace vaz
