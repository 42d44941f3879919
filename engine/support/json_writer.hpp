#pragma once
// The one JSON writer of every answer: compact, keys in the order they are written, doubles in
// their shortest round-trip form, non-finite numbers as null, non-ASCII text written raw (invalid
// UTF-8 as U+FFFD).
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace vaz {

// A key fixed in the code. It is checked when compiled to need no escapes, so the writer copies it
// as it stands instead of escaping it on every write.
class JsonKey {
 public:
  template <std::size_t N>
  consteval JsonKey(const char (&key)[N]) : text_(key, N - 1) {
    for (const char c : text_) {
      if (c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20) {
        throw "a fixed key must need no escapes";
      }
    }
  }
  std::string_view text() const { return text_; }

 private:
  std::string_view text_;
};

// Any text but a literal, which is a JsonKey.
template <class K>
concept RuntimeKey = std::convertible_to<const K&, std::string_view> && !std::is_array_v<K>;

class JsonWriter {
 public:
  JsonWriter() = default;
  // Reserves room for an answer of about `expected_bytes`.
  explicit JsonWriter(std::size_t expected_bytes) { out_.reserve(expected_bytes); }

  JsonWriter& begin_object();
  JsonWriter& end_object();
  JsonWriter& begin_array();
  JsonWriter& end_array();
  // A fixed key, copied as it stands.
  JsonWriter& key(JsonKey k);
  // A key made at run time, escaped.
  template <class K>
  requires RuntimeKey<K> JsonWriter& key(const K& k) { return escaped_key(std::string_view(k)); }

  JsonWriter& null();
  JsonWriter& boolean(bool v);
  JsonWriter& integer(int64_t v);
  JsonWriter& unsigned_integer(uint64_t v);
  JsonWriter& number(double v);
  JsonWriter& text(std::string_view v);
  // Inserts text that already is one JSON value.
  JsonWriter& raw(std::string_view json);

  const std::string& str() const { return out_; }
  std::string take() { return std::move(out_); }

 private:
  JsonWriter& escaped_key(std::string_view k);
  void before_value();
  std::string out_;
  std::vector<bool> has_items_;  // one entry per open object or array
  bool after_key_ = false;
};

// Lays out a double as answers write it: "10.0", "0.1", "1e16", "1.5e-7"; null when not finite.
std::string format_double(double v);
// Appends `v` with the standard JSON escapes; characters above U+007F are copied unchanged, and
// each ill-formed UTF-8 sequence is written as U+FFFD.
void append_escaped(std::string& out, std::string_view v);
// `v` alone as a JSON string, escaped as append_escaped escapes it.
std::string json_string(std::string_view v);

// The same two texts written at `at`, for writers that size a whole record's text first and then
// fill it in one pass; each answers the end of what it wrote.
inline constexpr std::size_t kDoubleTextBound = 32;
char* write_double(char* at, double v);  // at most kDoubleTextBound bytes
// At most escaped_text_bound(v.size()) bytes: quotes, and at worst six bytes for each one of `v`.
constexpr std::size_t escaped_text_bound(std::size_t bytes) {
  return 6 * bytes + 2;
}
char* write_escaped(char* at, std::string_view v);

// format_double's text as found from the shortest round-trip digits alone, without its quick way
// for decimals of a few places; the two always agree, which the tests check on many values.
std::string format_double_from_digits(double v);

// Overloads used by the record codecs, so a field of any supported type is written with one call.
inline void write_json(JsonWriter& w, bool v) {
  w.boolean(v);
}
inline void write_json(JsonWriter& w, int32_t v) {
  w.integer(v);
}
inline void write_json(JsonWriter& w, int64_t v) {
  w.integer(v);
}
inline void write_json(JsonWriter& w, uint32_t v) {
  w.unsigned_integer(v);
}
inline void write_json(JsonWriter& w, uint64_t v) {
  w.unsigned_integer(v);
}
inline void write_json(JsonWriter& w, double v) {
  w.number(v);
}
inline void write_json(JsonWriter& w, const std::string& v) {
  w.text(v);
}
inline void write_json(JsonWriter& w, std::string_view v) {
  w.text(v);
}
inline void write_json(JsonWriter& w, const char* v) {
  w.text(v);
}

// Declared together first, so that nested containers find one another.
template <class T>
void write_json(JsonWriter& w, const std::optional<T>& v);
template <class T>
void write_json(JsonWriter& w, const std::vector<T>& list);
template <class T, class C>
void write_json(JsonWriter& w, const std::map<std::string, T, C>& map);
template <class K, class T, class C>
requires std::is_integral_v<K>
void write_json(JsonWriter& w, const std::map<K, T, C>& map);

template <class T>
void write_json(JsonWriter& w, const std::optional<T>& v) {
  if (v) {
    write_json(w, *v);
  } else {
    w.null();
  }
}

template <class T>
void write_json(JsonWriter& w, const std::vector<T>& list) {
  w.begin_array();
  for (const auto& v : list) write_json(w, v);
  w.end_array();
}

template <class T, class C>
void write_json(JsonWriter& w, const std::map<std::string, T, C>& map) {
  w.begin_object();
  for (const auto& [k, v] : map) {
    w.key(k);
    write_json(w, v);
  }
  w.end_object();
}

// Integer-keyed maps are written with decimal text keys, in numeric order (the map's own order).
template <class K, class T, class C>
requires std::is_integral_v<K>
void write_json(JsonWriter& w, const std::map<K, T, C>& map) {
  w.begin_object();
  for (const auto& [k, v] : map) {
    w.key(std::to_string(k));
    write_json(w, v);
  }
  w.end_object();
}

// Writes one member: key and value. Fixed keys take the first form; keys made at run time the
// second, which escapes them.
template <class T>
void field(JsonWriter& w, JsonKey key, const T& value) {
  w.key(key);
  write_json(w, value);
}
template <class K, class T>
requires RuntimeKey<K>
void field(JsonWriter& w, const K& key, const T& value) {
  w.key(key);
  write_json(w, value);
}

// The whole JSON text of one value.
template <class T>
std::string to_json(const T& value) {
  JsonWriter w;
  write_json(w, value);
  return w.take();
}

}  // namespace vaz
