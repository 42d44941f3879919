#pragma once
// The inventory dumps offered from the game folder.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/support/json_writer.hpp"

namespace vaz {

struct InventoryFile {
  std::string path;
  std::string name;
  std::optional<std::string> duvazezoz;
  uint64_t modified_epoch = 0;
};

struct InventoryFileList {
  std::optional<std::string> dir;  // none when no game folder is found
  std::vector<InventoryFile> files;
};

// The entries of the game folder (none when none is found) whose lower-cased name ends with
// "-inventory.txt", newest first.
InventoryFileList list_inventory_files(const std::optional<std::filesystem::path>& folder);

void write_json(JsonWriter& w, const InventoryFile& file);
void write_json(JsonWriter& w, const InventoryFileList& list);

}  // namespace vaz
