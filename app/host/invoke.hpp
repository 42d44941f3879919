#pragma once
// One page call as both hosts receive it: a command name and the argument object.
#include <string>
#include <string_view>

#include "engine/support/json_read.hpp"

namespace vaz {

struct InvokeOutcome {
  enum class Kind { Answer, Error, NotFound };
  Kind kind;
  std::string json;  // the answer, or the error text as a JSON string
};

InvokeOutcome invoke_command(std::string_view name, const Json& args);

// The argument object as JSON text; an empty text is an empty object.
InvokeOutcome invoke_command_text(std::string_view name, std::string_view args_json);

}  // namespace vaz
