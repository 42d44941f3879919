#include "app/host/cli.hpp"

#include <cstdio>
#include <string>

#include "app/dispatch/dispatcher.hpp"

namespace vaz {

namespace {

void print_line(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputc('\n', stdout);
}

void print_error(std::string_view message) {
  std::string out;
  append_escaped(out, message);
  print_line(out);
}

}  // namespace

int run_cli_invoke(std::span<const std::string_view> args) {
  if (args.empty() || args.size() > 2) {
    std::fputs("usage: vaz-planner invoke <command> [<json-args>]\n", stderr);
    return 2;
  }
  const std::string_view name = args[0];
  auto payload = parse_json(args.size() == 2 ? args[1] : std::string_view("{}"));
  if (!payload) {
    print_error("the arguments are not valid JSON: " + payload.error());
    return 1;
  }
  auto reply = dispatch(name, Payload{&*payload});
  if (!reply) {
    print_line(command_not_found(name));
    return 2;
  }
  if (!*reply) {
    print_error(reply->error());
    return 1;
  }
  print_line(**reply);
  return 0;
}

}  // namespace vaz
