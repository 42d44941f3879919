/*
 * Lists one folder with opendir and readdir. Each entry is filtered by its lower-cased, lossily
 * decoded name, then stat'ed through the folder's descriptor for its modification time, and the
 * list is sorted newest first.
 */
#include "app/gamefiles/folder_listing.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>

#include "app/gamefiles/decoding.hpp"
#include "engine/support/text.hpp"

namespace vaz {

namespace {

struct CloseDir {
  void operator()(DIR* dir) const { ::closedir(dir); }
};

uint64_t epoch_seconds(const struct stat& info) {
  // A time before 1970 has a negative tv_sec and is clamped to 0, instead of wrapping to a huge
  // unsigned value that would sort first.
  return info.st_mtim.tv_sec < 0 ? 0 : static_cast<uint64_t>(info.st_mtim.tv_sec);
}

}  // namespace

std::vector<ListedFile> list_game_folder(const std::filesystem::path& folder,
                                         const NameFilter& keep) {
  std::vector<ListedFile> files;
  std::unique_ptr<DIR, CloseDir> dir(::opendir(folder.c_str()));
  if (!dir) return files;
  const int dir_fd = ::dirfd(dir.get());
  while (const dirent* entry = ::readdir(dir.get())) {
    const std::string_view raw = entry->d_name;
    if (raw == "." || raw == "..") continue;
    std::string name = lossy_utf8(raw);
    if (!keep(ascii_lower(name))) continue;
    struct stat info {};
    // With flags 0, fstatat follows a link, so a link shows its target's time. A broken link fails
    // here and is skipped.
    if (::fstatat(dir_fd, entry->d_name, &info, 0) != 0) continue;
    auto stored_path = folder / std::string(raw);
    files.push_back(
        {lossy_utf8(stored_path.string()), std::move(name), epoch_seconds(info), stored_path});
  }
  std::stable_sort(files.begin(), files.end(), [](const ListedFile& a, const ListedFile& b) {
    if (a.modified_epoch != b.modified_epoch) return a.modified_epoch > b.modified_epoch;
    return a.name < b.name;
  });
  return files;
}

}  // namespace vaz
