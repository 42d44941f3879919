#pragma once
// The loot-filter files offered from the game's userdata folder, and which of them a save writes.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/support/json_writer.hpp"

namespace vaz {

struct LfFile {
  std::string path;
  std::string name;
  std::optional<std::string> duvazezoz;
  std::optional<std::string> city;
  uint64_t entry_count = 0;  // 0 when the file is unreadable or not UTF-8
  uint64_t modified_epoch = 0;
};

struct LfFileList {
  std::optional<std::string> dir;  // none without a userdata folder
  std::vector<LfFile> files;
};

// The entries of the userdata folder (none when none is found) whose names start "lf_" and end
// ".ini" in any ASCII case, newest first.
LfFileList list_lf_files(const std::optional<std::filesystem::path>& folder);

// The file of `folder` that a filter of this character and city (both trimmed) is saved to: the
// filter file whose name gives exactly these names, as the client named it, so a filter read
// from a file and saved under the names it read goes back to that file whatever characters the
// name holds (the made name when it is one of them, else the first by name); otherwise the file
// that lf_file_name makes of them. None when there is neither.
std::optional<std::filesystem::path> lf_file_for(const std::filesystem::path& folder,
                                                 std::string_view duvazezoz, std::string_view city);

void write_json(JsonWriter& w, const LfFile& file);
void write_json(JsonWriter& w, const LfFileList& list);

}  // namespace vaz
