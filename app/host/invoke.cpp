#include "app/host/invoke.hpp"

#include "app/dispatch/dispatcher.hpp"

namespace vaz {

namespace {

std::string json_text(std::string_view text) {
  std::string out;
  append_escaped(out, text);
  return out;
}

}  // namespace

InvokeOutcome invoke_command(std::string_view name, const Json& args) {
  auto reply = dispatch(name, Payload{&args});
  if (!reply) return {InvokeOutcome::Kind::NotFound, json_text(command_not_found(name))};
  if (!*reply) return {InvokeOutcome::Kind::Error, json_text(reply->error())};
  return {InvokeOutcome::Kind::Answer, std::move(**reply)};
}

InvokeOutcome invoke_command_text(std::string_view name, std::string_view args_json) {
  auto payload = parse_json(args_json.empty() ? std::string_view("{}") : args_json);
  if (!payload) {
    return {InvokeOutcome::Kind::Error,
            json_text("the arguments are not valid JSON: " + payload.error())};
  }
  return invoke_command(name, *payload);
}

}  // namespace vaz
