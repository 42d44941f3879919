#pragma once
// The one handler of page commands: finds the command by its exact name, lets its body decode the
// arguments and run, and turns whatever happens into exactly one reply.
#include <optional>
#include <span>
#include <string_view>

#include "app/dispatch/command.hpp"

namespace vaz {

// nullopt when `name` is no command; the caller then answers "Command {} not found".
std::optional<Reply> dispatch(std::string_view name, Payload payload);

// The text of the reply to a name that is no command.
std::string command_not_found(std::string_view name);

// Every registered command, sorted by name.
std::span<const Command> command_table();

}  // namespace vaz
