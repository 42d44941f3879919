#pragma once
// Environment variables as the planner reads them: a value counts only when it is valid UTF-8, so a
// variable holding other bytes is treated as unset.
#include <optional>
#include <string>

namespace vaz {

std::optional<std::string> env_text(const char* name);

}  // namespace vaz
