#include "app/dispatch/command_groups.hpp"

namespace vaz {

std::vector<std::span<const Command>> command_groups() {
  // One group a line, in the order the dispatcher lists them.
  // clang-format off
  return {
      application_commands(),
      game_data_commands(),
      aa_augment_commands(),
      buff_list_commands(),
      resolve_commands(),
      build_commands(),
      formula_commands(),
      build_file_commands(),
      inventory_commands(),
      spell_set_commands(),
      social_commands(),
      reference_commands(),
      optimizer_commands(),
      loot_filter_commands(),
      farm_commands(),
  };
  // clang-format on
}

}  // namespace vaz
