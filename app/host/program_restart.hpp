#pragma once
// The program started again in its own process, for a state it cannot go on from: the same
// program file, the same arguments and environment, plus one variable that tells the new start
// what happened. Only standard input, output and error are passed on; every other descriptor
// closes, so the new start holds no file, lock or connection of the old one.
#include <optional>
#include <string>
#include <string_view>

namespace vaz {

// Answers only when the new start could not be made, with the reason.
[[nodiscard]] std::string start_program_again(std::string_view name, std::string_view value);

// The variable's value, which is then taken out of the environment, so no process this one
// starts inherits it; nothing when it is not set.
std::optional<std::string> take_environment(const char* name);

}  // namespace vaz
