/*
 * Lists the characters' settings files in the game folder. Each kept entry is given an owner and
 * city cut from its name and a count of sets in use, which means reading every listed file.
 */
#include "app/gamefiles/loadout_listing.hpp"

#include "app/gamefiles/folder_listing.hpp"
#include "app/gamefiles/spell_sets.hpp"
#include "app/platform/file_replace.hpp"

namespace vaz {

namespace {

// Gets the lower-cased name, so the suffix test is case-blind; UI files and backups are left out.
bool is_loadout_file_name(std::string_view lowered) {
  return lowered.ends_with("_lo1.ini") && !lowered.starts_with("ui_") &&
         lowered.find("_backup") == std::string_view::npos;
}

// At most one suffix is removed, the lower-case form being tried first.
void remove_one_suffix(std::string_view& name, std::string_view lower, std::string_view upper) {
  if (name.ends_with(lower)) {
    name.remove_suffix(lower.size());
  } else if (name.ends_with(upper)) {
    name.remove_suffix(upper.size());
  }
}

// A file that gives no text counts as 0 sets.
uint64_t sets_in_use(const std::filesystem::path& path) {
  auto text = read_utf8_file(path);
  return text ? count_sets_in_use(*text) : 0;
}

}  // namespace

std::pair<std::optional<std::string>, std::optional<std::string>> loadout_file_owner(
    std::string_view name) {
  // For example, "Name_City_LO1.ini" loses ".ini" and then "_LO1", leaving "Name_City", which is
  // cut at index 4 into "Name" and "City".
  remove_one_suffix(name, ".ini", ".INI");
  remove_one_suffix(name, "_lo1", "_LO1");
  const auto cut = name.find('_');
  // With no "_", or with either side empty, both parts are left unset.
  if (cut == std::string_view::npos || cut == 0 || cut + 1 == name.size()) return {};
  return {std::string(name.substr(0, cut)), std::string(name.substr(cut + 1))};
}

std::vector<LoadoutFile> list_loadout_files(const std::optional<std::filesystem::path>& folder) {
  std::vector<LoadoutFile> files;
  if (!folder) return files;
  for (auto& entry : list_game_folder(*folder, is_loadout_file_name)) {
    auto [duvazezoz, city] = loadout_file_owner(entry.name);
    // The file is read here, during the listing, so a large folder costs one read per listed file.
    const uint64_t sets = sets_in_use(entry.stored_path);
    files.push_back({std::move(entry.path), std::move(entry.name), std::move(duvazezoz),
                     std::move(city), sets, entry.modified_epoch});
  }
  return files;
}

void write_json(JsonWriter& w, const LoadoutFile& file) {
  w.begin_object();
  field(w, "path", file.path);
  field(w, "name", file.name);
  field(w, "duvazezoz", file.duvazezoz);
  field(w, "city", file.city);
  field(w, "set_count", file.set_count);
  field(w, "modified_epoch", file.modified_epoch);
  w.end_object();
}

}  // namespace vaz
