/*
 * Declares each group's command list; command_groups returns them as one list, which the
 * dispatcher merges and sorts by name, so the order of the groups does not decide lookup.
 */
#pragma once
// Each group of command bodies lists its commands; the dispatcher gathers them here.
#include <span>
#include <vector>

#include "app/dispatch/command.hpp"

namespace vaz {

std::span<const Command> application_commands();
std::span<const Command> game_data_commands();
std::span<const Command> aa_augment_commands();
std::span<const Command> buff_list_commands();
std::span<const Command> resolve_commands();
std::span<const Command> build_commands();
std::span<const Command> formula_commands();
std::span<const Command> build_file_commands();
std::span<const Command> inventory_commands();
std::span<const Command> spell_set_commands();
std::span<const Command> social_commands();
std::span<const Command> reference_commands();
std::span<const Command> optimizer_commands();
std::span<const Command> loot_filter_commands();
std::span<const Command> farm_commands();

// Each span views its group's commands, and command_table copies them into its own vector.
std::vector<std::span<const Command>> command_groups();

}  // namespace vaz
