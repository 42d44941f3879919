#pragma once
// Listing one folder of the game client the way every file picker of the planner does: newest
// first, then by name.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vaz {

struct ListedFile {
  std::string path;             // the folder joined with the name, as text
  std::string name;             // as stored, ill-formed UTF-8 replaced by U+FFFD
  uint64_t modified_epoch = 0;  // whole seconds since 1970; earlier times give 0
  // The entry as the system names it, for reading it: `path` is for showing and, where the name
  // is not UTF-8, names no file.
  std::filesystem::path stored_path;
};

// Tested on the name with its ASCII letters lower-cased.
using NameFilter = std::function<bool(std::string_view lowered_name)>;

// The entries of `folder` (no recursion) whose name passes `keep`: sub-folders too, since entries
// are not tested for being files. An unreadable folder gives no entries, an unreadable entry is
// skipped. Sorted by modified_epoch, newest first; equal times by name bytes, ascending.
std::vector<ListedFile> list_game_folder(const std::filesystem::path& folder,
                                         const NameFilter& keep);

}  // namespace vaz
