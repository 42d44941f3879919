#pragma once
// Typed decoding of JSON values with the reader's messages: "invalid type: {found}, expected
// {wanted}" and "invalid value: {found}, expected {wanted}". Objects keep their members in text
// order (ordered_json), so decoding visits members the way they were written.
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/support/expected.hpp"
#include "engine/support/json_place.hpp"

namespace vaz {

using Json = nlohmann::ordered_json;

// How a value is named in a message: string "x", integer `5`, floating point `50.0`, boolean
// `true`, null, sequence, map.
std::string describe_json(const Json& v);
std::unexpected<std::string> invalid_type(const Json& found, std::string_view expected);
std::unexpected<std::string> invalid_value(const Json& found, std::string_view expected);

Result<std::string> read_text(const Json& v);
Result<int64_t> read_i64(const Json& v);
Result<uint32_t> read_u32(const Json& v);
Result<uint64_t> read_u64(const Json& v);
Result<bool> read_bool(const Json& v);

// Arrays and objects may nest this deep in any JSON text read; deeper text is refused with
// "JSON nested deeper than 256 levels" before it is parsed, as copying or comparing a value
// nested that deep would overflow the stack.
inline constexpr int kMaxJsonDepth = 256;

// Parses JSON text; a repeated key in an object keeps the last value, in the place where the key
// first appeared.
Result<Json> parse_json(std::string_view text);

// The work of keeping the last of repeated keys: every comparison of two keys it made.
struct JsonDecodeWork {
  std::size_t key_comparisons = 0;
};
// parse_json, adding the work it did to `work`.
Result<Json> parse_json_measured(std::string_view text, JsonDecodeWork& work);
// Parses JSON text keeping every member of every object, repeated keys included, in text order;
// for readers that must report a field given twice.
Result<Json> parse_json_keeping_duplicates(std::string_view text);

// JSON null reads as absent; anything else goes to `read`.
template <class F>
auto read_nullable(const Json& v, F read)
    -> Result<std::optional<typename decltype(read(v))::value_type>> {
  using T = typename decltype(read(v))::value_type;
  if (v.is_null()) return std::optional<T>{};
  TRY(value, read(v));
  return std::optional<T>{std::move(value)};
}

template <class F>
auto read_list(const Json& v, F read)
    -> Result<std::vector<typename decltype(read(v))::value_type>> {
  using T = typename decltype(read(v))::value_type;
  if (!v.is_array()) return invalid_type(v, "a sequence");
  std::vector<T> out;
  out.reserve(v.size());
  for (const auto& e : v) {
    TRY(value, read(e));
    out.push_back(std::move(value));
  }
  return out;
}

// A map keyed by text; a key given twice keeps its last value.
template <class F>
auto read_text_map(const Json& v, F read)
    -> Result<std::map<std::string, typename decltype(read(v))::value_type>> {
  using T = typename decltype(read(v))::value_type;
  if (!v.is_object()) return invalid_type(v, "a map");
  std::map<std::string, T> out;
  for (const auto& [k, e] : v.items()) {
    TRY(value, read(e));
    out.insert_or_assign(k, std::move(value));
  }
  return out;
}

// The key of an integer-keyed map: decimal digits (with an optional leading minus) in quotes.
Result<int64_t> read_i64_key(std::string_view key);
Result<uint32_t> read_u32_key(std::string_view key);

template <class K, class ReadKey, class F>
auto read_int_map(const Json& v, ReadKey read_key, F read)
    -> Result<std::map<K, typename decltype(read(v))::value_type>> {
  using T = typename decltype(read(v))::value_type;
  if (!v.is_object()) return invalid_type(v, "a map");
  std::map<K, T> out;
  for (const auto& [k, e] : v.items()) {
    TRY(key, read_key(k));
    TRY(value, read(e));
    out.insert_or_assign(key, std::move(value));
  }
  return out;
}

// Readers that know where they read. A placed reader takes the value's place and names its own
// failures by it (and hands places on to what it reads inside); a plain reader's failure is named
// by read_at. So a failure deep inside reads "`loadouts[0].slots[3]`: invalid type: ...".
template <class F>
concept PlacedReader = std::invocable<F, const Json&, const JsonPlace&>;

template <class F>
auto read_at(const Json& v, const JsonPlace& place, F read) {
  if constexpr (PlacedReader<F>) {
    return read(v, place);
  } else {
    auto value = read(v);
    if (!value) return decltype(value)(place.fail(value.error()));
    return value;
  }
}

template <class F>
using read_value_t = typename decltype(read_at(
    std::declval<const Json&>(), std::declval<const JsonPlace&>(), std::declval<F>()))::value_type;

template <class F>
auto read_nullable(const Json& v, const JsonPlace& place, F read)
    -> Result<std::optional<read_value_t<F>>> {
  if (v.is_null()) return std::optional<read_value_t<F>>{};
  TRY(value, read_at(v, place, read));
  return std::optional<read_value_t<F>>{std::move(value)};
}

template <class F>
auto read_list(const Json& v, const JsonPlace& place, F read)
    -> Result<std::vector<read_value_t<F>>> {
  if (!v.is_array()) return place.fail(invalid_type(v, "a sequence").error());
  std::vector<read_value_t<F>> out;
  out.reserve(v.size());
  for (std::size_t i = 0; i < v.size(); ++i) {
    TRY(value, read_at(v[i], place.element(i), read));
    out.push_back(std::move(value));
  }
  return out;
}

template <class F>
auto read_text_map(const Json& v, const JsonPlace& place, F read)
    -> Result<std::map<std::string, read_value_t<F>>> {
  if (!v.is_object()) return place.fail(invalid_type(v, "a map").error());
  std::map<std::string, read_value_t<F>> out;
  for (const auto& [k, e] : v.items()) {
    TRY(value, read_at(e, place.member(k), read));
    out.insert_or_assign(k, std::move(value));
  }
  return out;
}

template <class K, class ReadKey, class F>
auto read_int_map(const Json& v, const JsonPlace& place, ReadKey read_key, F read)
    -> Result<std::map<K, read_value_t<F>>> {
  if (!v.is_object()) return place.fail(invalid_type(v, "a map").error());
  std::map<K, read_value_t<F>> out;
  for (const auto& [k, e] : v.items()) {
    const JsonPlace here = place.member(k);
    auto key = read_key(k);
    if (!key) return here.fail(key.error());
    TRY(value, read_at(e, here, read));
    out.insert_or_assign(*key, std::move(value));
  }
  return out;
}

}  // namespace vaz
