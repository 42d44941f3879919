#pragma once
// The one way a command takes a path from its arguments: as text, made absolute against the
// working folder before anything uses or remembers it.
#include <string>
#include <string_view>

#include "app/dispatch/command.hpp"

namespace vaz {

// The text at `key`, through absolute_path.
Result<std::string> path_arg(Args& args, std::string_view key);

}  // namespace vaz
