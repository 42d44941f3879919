/*
 * Lists the inventory dumps in the game folder and reports each one's owner, taken from its file
 * name, and its modification time, along with a JSON writer for the list.
 */
#include "app/gamefiles/inventory_listing.hpp"

#include "app/gamefiles/decoding.hpp"
#include "app/gamefiles/dump_name.hpp"
#include "app/gamefiles/folder_listing.hpp"

namespace vaz {

namespace {

constexpr std::string_view kDumpSuffix = "-inventory.txt";

}  // namespace

InventoryFileList list_inventory_files(const std::optional<std::filesystem::path>& folder) {
  InventoryFileList list;
  // Without a folder, `dir` stays empty and the list has no files.
  if (!folder) return list;
  list.dir = lossy_utf8(folder->string());
  for (auto& entry : list_game_folder(
           *folder, [](std::string_view name) { return name.ends_with(kDumpSuffix); })) {
    // The owner comes from the file name alone; the file itself is not opened.
    auto duvazezoz = duvazezoz_from_dump_name(entry.name);
    list.files.push_back(
        {std::move(entry.path), std::move(entry.name), std::move(duvazezoz), entry.modified_epoch});
  }
  return list;
}

void write_json(JsonWriter& w, const InventoryFile& file) {
  w.begin_object();
  field(w, "path", file.path);
  field(w, "name", file.name);
  field(w, "duvazezoz", file.duvazezoz);
  field(w, "modified_epoch", file.modified_epoch);
  w.end_object();
}

void write_json(JsonWriter& w, const InventoryFileList& list) {
  w.begin_object();
  field(w, "dir", list.dir);
  field(w, "files", list.files);
  w.end_object();
}

}  // namespace vaz
