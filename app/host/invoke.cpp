/*
 * Runs a page call through the dispatcher and sorts its reply into the three outcome kinds,
 * writing error texts as JSON strings; the text form parses the arguments first, then takes the
 * same path.
 */
#include "app/host/invoke.hpp"

#include "app/dispatch/dispatcher.hpp"
#include "engine/support/json_writer.hpp"

namespace vaz {

InvokeOutcome invoke_command(std::string_view name, const Json& args) {
  auto reply = dispatch(name, Payload{&args});
  if (!reply) return {InvokeOutcome::Kind::NotFound, json_string(command_not_found(name))};
  if (!*reply) return {InvokeOutcome::Kind::Error, json_string(reply->error())};
  return {InvokeOutcome::Kind::Answer, std::move(**reply)};
}

InvokeOutcome invoke_command_text(std::string_view name, std::string_view args_json) {
  auto payload = parse_json(args_json.empty() ? std::string_view("{}") : args_json);
  if (!payload) {
    return {InvokeOutcome::Kind::Error,
            json_string("the arguments are not valid JSON: " + payload.error())};
  }
  return invoke_command(name, *payload);
}

}  // namespace vaz
