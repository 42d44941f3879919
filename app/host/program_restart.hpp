#pragma once
// The program started again in its own process, for a state it cannot go on from: the same
// program file under its own name, the same arguments and environment, plus one variable that
// tells the new start what happened. Only standard input, output and error are passed on; every
// other descriptor closes, so the new start holds no file, lock or connection of the old one. The
// processes the old start had started stay the process's children, which the new start reaps.
#include <optional>
#include <string>
#include <string_view>

namespace vaz {

// Answers only when the new start could not be made, with the reason.
[[nodiscard]] std::string start_program_again(std::string_view name, std::string_view value);

// For a start made by start_program_again, before it starts any process of its own: each child
// the previous start left is reaped when it ends (on the main loop), so none stays a zombie.
void reap_children_of_previous_start();

// The variable's value, which is then taken out of the environment, so no process this one
// starts inherits it; nothing when it is not set.
std::optional<std::string> take_environment(const char* name);

}  // namespace vaz
