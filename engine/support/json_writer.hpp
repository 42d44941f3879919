#pragma once
// The one JSON writer of every answer: compact, keys in the order they are written, doubles in
// their shortest round-trip form, non-finite numbers as null, non-ASCII text written raw (invalid
// UTF-8 as U+FFFD).
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace vaz {

class JsonWriter {
 public:
  JsonWriter& begin_object();
  JsonWriter& end_object();
  JsonWriter& begin_array();
  JsonWriter& end_array();
  JsonWriter& key(std::string_view k);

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

// Overloads used by the record codecs, so a field of any supported type is written with one call.
inline void write_json(JsonWriter& w, bool v) { w.boolean(v); }
inline void write_json(JsonWriter& w, int32_t v) { w.integer(v); }
inline void write_json(JsonWriter& w, int64_t v) { w.integer(v); }
inline void write_json(JsonWriter& w, uint32_t v) { w.unsigned_integer(v); }
inline void write_json(JsonWriter& w, uint64_t v) { w.unsigned_integer(v); }
inline void write_json(JsonWriter& w, double v) { w.number(v); }
inline void write_json(JsonWriter& w, const std::string& v) { w.text(v); }
inline void write_json(JsonWriter& w, std::string_view v) { w.text(v); }
inline void write_json(JsonWriter& w, const char* v) { w.text(v); }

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

// Writes one member: key and value.
template <class T>
void field(JsonWriter& w, std::string_view key, const T& value) {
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
