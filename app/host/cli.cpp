/*
 * Runs one dispatcher command from the command line and prints its answer or error JSON to
 * standard output. The exit code is 0 for an answer, 1 for an error, and 2 for bad usage or an
 * unknown command.
 */
#include "app/host/cli.hpp"

#include <cstdio>
#include <string>

#include "app/dispatch/dispatcher.hpp"
#include "app/host/invoke.hpp"

namespace vaz {

namespace {

void print_line(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputc('\n', stdout);
}

}  // namespace

int run_cli_invoke(std::span<const std::string_view> args) {
  if (args.empty() || args.size() > 2) {
    std::fputs("usage: vaz-planner invoke <command> [<json-args>]\n", stderr);
    return 2;
  }
  const std::string_view name = args[0];
  // Without a second argument the command gets an empty object as its arguments.
  const auto outcome = invoke_command_text(name, args.size() == 2 ? args[1] : "{}");
  switch (outcome.kind) {
    case InvokeOutcome::Kind::Answer:
      print_line(outcome.json);
      return 0;
    case InvokeOutcome::Kind::Error:
      print_line(outcome.json);
      return 1;
    case InvokeOutcome::Kind::NotFound:
      // The terminal shows the plain sentence, not the JSON string the page receives.
      print_line(command_not_found(name));
      return 2;
  }
  return 1;
}

}  // namespace vaz
