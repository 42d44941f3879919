#pragma once
#include <span>
#include <string_view>

namespace vaz {

// `vaz-planner invoke <command> [<json-args>]`; returns the process exit code.
int run_cli_invoke(std::span<const std::string_view> args);

}  // namespace vaz
