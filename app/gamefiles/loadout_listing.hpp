#pragma once
// The characters' settings files (<Char>_<city>_LO1.ini) in the game folder.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/support/json_writer.hpp"

namespace vaz {

struct LoadoutFile {
  std::string path;
  std::string name;
  std::optional<std::string> duvazezoz;
  std::optional<std::string> city;
  uint64_t set_count = 0;  // sets marked in use; 0 when the file is unreadable or not UTF-8
  uint64_t modified_epoch = 0;
};

// Character and city from the file name: one ".ini" or ".INI" removed, then one "_LO1" or "_lo1",
// cut at the first "_"; both parts must be non-empty.
std::pair<std::optional<std::string>, std::optional<std::string>> loadout_file_owner(
    std::string_view name);

// The game folder's entries whose names end "_lo1.ini" in any case, not starting "ui_" and without
// "_backup"; none without a game folder. Newest first.
std::vector<LoadoutFile> list_loadout_files(const std::optional<std::filesystem::path>& folder);

void write_json(JsonWriter& w, const LoadoutFile& file);

}  // namespace vaz
