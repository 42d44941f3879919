// The game folder setting and the import of the client's inventory dumps into a build.
#include "app/commands/game_folder.hpp"
#include "app/commands/path_arg.hpp"
#include "app/db/snapshot.hpp"
#include "app/dispatch/command_groups.hpp"
#include "app/gamefiles/dump_name.hpp"
#include "app/gamefiles/inventory_dump.hpp"
#include "app/gamefiles/inventory_import.hpp"
#include "app/gamefiles/inventory_listing.hpp"
#include "app/platform/nul_path.hpp"

namespace vaz {

namespace {

Reply set_vaz_dir_command(Args& args) {
  TRY(path, path_arg(args, "path"));
  // Any other path that names no folder is passed over without a word, as the page expects.
  if (has_nul(path)) return fail(std::string(kPathHasNul));
  // A store that refuses the folder has already had its one wait: the refusal is the answer.
  TRY_VOID(choose_game_dir(path));
  TRY(folder, find_game_dir());
  return answer(list_inventory_files(folder));
}

Reply list_inventory_files_command(Args&) {
  TRY(folder, find_game_dir());
  return answer(list_inventory_files(folder));
}

Reply import_inventory_command(Args& args) {
  TRY(path, path_arg(args, "path"));
  TRY(data, snapshot());
  TRY(dump, read_inventory_dump(path));
  auto result = import_inventory_text(dump, *data);
  result.duvazezoz = duvazezoz_from_dump_name(path);
  result.source_file = path;
  // The folder that holds a dump the player found is where the client lives.
  if (auto parent = std::filesystem::path(path).parent_path(); !parent.empty()) {
    remember_game_dir(parent.string());
  }
  return answer(result);
}

constexpr Command kCommands[] = {
    {"set_vaz_dir", set_vaz_dir_command},
    {"list_inventory_files", list_inventory_files_command},
    {"import_inventory", import_inventory_command},
};

}  // namespace

std::span<const Command> inventory_commands() {
  return kCommands;
}

}  // namespace vaz
