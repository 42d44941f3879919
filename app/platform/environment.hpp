#pragma once
// Environment variables as the planner reads them, in this one place: a value counts only when it
// is valid UTF-8 and not empty, so a variable holding other bytes, or set to nothing, is treated
// as unset.
#include <optional>
#include <string>

namespace vaz {

std::optional<std::string> env_text(const char* name);

}  // namespace vaz
