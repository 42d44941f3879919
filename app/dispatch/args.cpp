/*
 * Finds a command's arguments by key in the call's JSON object and puts the key and command name
 * on every failure; a call with a byte body fails every lookup, and a value that is not an object
 * reports each key as missing.
 */
#include "app/dispatch/command.hpp"
#include "engine/support/format.hpp"

namespace vaz {

std::string Args::invalid_args(std::string_view key, std::string_view message) const {
  return format("invalid args `{}` for command `{}`: {}", key, command_, message);
}

Result<const Json*> Args::lookup(std::string_view key) const {
  if (!payload_.object) {
    return fail(invalid_args(
        key, format("command {} expected a value for key {} but the IPC call used a bytes payload",
                    command_, key)));
  }
  const Json& object = *payload_.object;
  if (object.is_object()) {
    if (auto it = object.find(key); it != object.end()) return &*it;
  }
  return fail(invalid_args(key, format("command {} missing required key {}", command_, key)));
}

bool Args::has(std::string_view key) const {
  return payload_.object && payload_.object->is_object() &&
         payload_.object->find(key) != payload_.object->end();
}

Result<std::optional<uint64_t>> Args::optional_count(std::string_view key) {
  if (payload_.object && payload_.object->is_object()) {
    auto it = payload_.object->find(key);
    // A missing or null key means absent; any other value, a byte body or a payload that is not an
    // object goes on to u64, which reports the error.
    if (it == payload_.object->end() || it->is_null()) return std::optional<uint64_t>{};
  }
  TRY(value, u64(key));
  return std::optional<uint64_t>{value};
}

}  // namespace vaz
