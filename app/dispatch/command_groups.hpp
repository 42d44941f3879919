#pragma once
// Each group of command bodies lists its commands; the dispatcher gathers them here.
#include <span>
#include <vector>

#include "app/dispatch/command.hpp"

namespace vaz {

std::span<const Command> application_commands();

std::vector<std::span<const Command>> command_groups();

}  // namespace vaz
