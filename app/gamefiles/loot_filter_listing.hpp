#pragma once
// The loot-filter files offered from the game's userdata folder.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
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

void write_json(JsonWriter& w, const LfFile& file);
void write_json(JsonWriter& w, const LfFileList& list);

}  // namespace vaz
