#pragma once
// What a command body sees and answers. A body decodes its arguments through Args, in the order
// the command lists them, and answers the JSON text of its record or an error text.
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/support/expected.hpp"
#include "engine/support/json_read.hpp"
#include "engine/support/json_writer.hpp"

namespace vaz {

// The JSON text of the answer, or the error text.
using Reply = Result<std::string>;

// The argument object of one call; `object` is null when the call carried a raw byte body.
struct Payload {
  const Json* object = nullptr;
};

class Args {
 public:
  Args(std::string_view command, Payload payload) : command_(command), payload_(payload) {}

  Result<std::string> text(std::string_view key) {
    return get(key, [](const Json& v) { return vaz::read_text(v); });
  }
  Result<int64_t> integer(std::string_view key) {
    return get(key, [](const Json& v) { return vaz::read_i64(v); });
  }
  Result<uint32_t> u32(std::string_view key) {
    return get(key, [](const Json& v) { return vaz::read_u32(v); });
  }
  Result<uint64_t> u64(std::string_view key) {
    return get(key, [](const Json& v) { return vaz::read_u64(v); });
  }
  Result<bool> flag(std::string_view key) {
    return get(key, [](const Json& v) { return vaz::read_bool(v); });
  }
  Result<std::vector<std::string>> texts(std::string_view key) {
    return get(key, [](const Json& v) {
      return read_list(v, [](const Json& e) { return vaz::read_text(e); });
    });
  }
  Result<std::vector<int64_t>> integers(std::string_view key) {
    return get(key, [](const Json& v) {
      return read_list(v, [](const Json& e) { return vaz::read_i64(e); });
    });
  }
  // A count that may be missing or null, which both mean absent.
  Result<std::optional<uint64_t>> optional_count(std::string_view key);

  // Whether the call carries `key`, for an argument that older callers leave out.
  bool has(std::string_view key) const;

  // Any argument type: `decode` maps the JSON value to a Result. A placed reader names a failure
  // inside the value by its place under the key (`build.level`).
  template <class Decode>
  auto get(std::string_view key, Decode decode) -> Result<read_value_t<Decode>> {
    TRY(value, lookup(key));
    auto decoded = read_at(*value, JsonPlace(key), decode);
    if (!decoded) return fail(invalid_args(key, decoded.error()));
    return decoded;
  }

 private:
  Result<const Json*> lookup(std::string_view key) const;
  std::string invalid_args(std::string_view key, std::string_view message) const;

  std::string_view command_;
  Payload payload_;
};

using Body = Reply (*)(Args&);

struct Command {
  std::string_view name;
  Body body;
};

// Answer helpers for bodies.
template <class T>
Reply answer(const T& value) {
  return to_json(value);
}
inline Reply answer_null() {
  return std::string("null");
}
template <class T>
Reply answer(const Result<T>& value) {
  if (!value) return fail(value.error());
  return to_json(*value);
}
inline Reply answer(const Result<void>& value) {
  if (!value) return fail(value.error());
  return answer_null();
}

}  // namespace vaz
