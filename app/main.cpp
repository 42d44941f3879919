// vaz-planner: the desktop window by default, `--serve` for the browser host, `invoke` for one
// command from the command line.
#include <string_view>
#include <vector>

#include "app/host/cli.hpp"

int main(int argc, char** argv) {
  std::vector<std::string_view> args(argv + 1, argv + argc);
  if (!args.empty() && args[0] == "invoke") {
    return vaz::run_cli_invoke(std::span(args).subspan(1));
  }
  return vaz::run_cli_invoke({});
}
