// vaz-planner: the desktop window by default, `--serve` for the browser host, `invoke` for one
// command from the command line.
#include <cstdio>
#include <span>
#include <string_view>
#include <vector>

#include "app/host/cli.hpp"
#include "app/host/gtk_host.hpp"
#include "app/host/http_host.hpp"

int main(int argc, char** argv) {
  std::vector<std::string_view> args(argv + 1, argv + argc);
  const auto rest = std::span(args).subspan(args.empty() ? 0 : 1);
  if (!args.empty() && args[0] == "invoke") return vaz::run_cli_invoke(rest);
  if (!args.empty() && args[0] == "--serve") {
    auto options = vaz::read_http_host_options(rest);
    if (!options) {
      std::fprintf(stderr, "%s\n", options.error().c_str());
      return 2;
    }
    return vaz::run_http_host(*options);
  }
  if (!args.empty()) {
    std::fputs(
        "usage: vaz-planner [--serve [--port N] [--test-hooks] | invoke <command> "
        "[<json-args>]]\n",
        stderr);
    return 2;
  }
  return vaz::run_desktop_window();
}
