/*
 * Lists the loot-filter files in the game folder with their owner and entry count, and picks the
 * file that a character and city read from or write to.
 */
#include "app/gamefiles/loot_filter_listing.hpp"

#include "app/gamefiles/decoding.hpp"
#include "app/gamefiles/folder_listing.hpp"
#include "app/gamefiles/loot_filter_file.hpp"
#include "app/platform/file_replace.hpp"
#include "engine/support/text.hpp"

namespace vaz {

namespace {

bool is_lf_file_name(std::string_view lowered) {
  return lowered.starts_with("lf_") && lowered.ends_with(".ini") && lowered.size() >= 7;
}

// The count is the number of lines parse_lf_file accepts; it is 0 when the read gives no text.
uint64_t entry_count(const std::filesystem::path& path) {
  auto text = read_utf8_file(path);
  return text ? parse_lf_file(*text).size() : 0;
}

}  // namespace

LfFileList list_lf_files(const std::optional<std::filesystem::path>& folder) {
  LfFileList list;
  if (!folder) return list;
  list.dir = lossy_utf8(folder->string());
  for (auto& entry : list_game_folder(*folder, is_lf_file_name)) {
    auto owner = parse_lf_file_name(entry.name);
    LfFile file{std::move(entry.path), std::move(entry.name),          std::nullopt,
                std::nullopt,          entry_count(entry.stored_path), entry.modified_epoch};
    // A name whose owner does not parse is still listed, with the character and city unset.
    if (owner) {
      file.duvazezoz = std::move(owner->duvazezoz);
      file.city = std::move(owner->city);
    }
    list.files.push_back(std::move(file));
  }
  return list;
}

// Chooses the file in this order: the exact name lf_file_name builds; else, among files whose
// parsed owner equals the trimmed character and city byte for byte, the one with the smallest
// name; else a new path in `folder` under the built name; else none.
std::optional<std::filesystem::path> lf_file_for(const std::filesystem::path& folder,
                                                 std::string_view duvazezoz,
                                                 std::string_view city) {
  const std::string_view who = trim_unicode_whitespace(duvazezoz);
  const std::string_view where = trim_unicode_whitespace(city);
  const auto made = lf_file_name(who, where);
  std::optional<ListedFile> named;
  for (auto& entry : list_game_folder(folder, is_lf_file_name)) {
    const auto owner = parse_lf_file_name(entry.name);
    // The parts are trimmed but not filtered, so an owner holding characters other than letters
    // and digits can match only through a parsed file name.
    if (!owner || owner->duvazezoz != who || owner->city != where) continue;
    if (made && entry.name == *made) return std::move(entry.stored_path);
    // The smallest name wins, so the result does not depend on the listing order.
    if (!named || entry.name < named->name) named = std::move(entry);
  }
  if (named) return std::move(named->stored_path);
  if (made) return folder / *made;
  return std::nullopt;
}

void write_json(JsonWriter& w, const LfFile& file) {
  w.begin_object();
  field(w, "path", file.path);
  field(w, "name", file.name);
  field(w, "duvazezoz", file.duvazezoz);
  field(w, "city", file.city);
  field(w, "entry_count", file.entry_count);
  field(w, "modified_epoch", file.modified_epoch);
  w.end_object();
}

void write_json(JsonWriter& w, const LfFileList& list) {
  w.begin_object();
  field(w, "dir", list.dir);
  field(w, "files", list.files);
  w.end_object();
}

}  // namespace vaz
