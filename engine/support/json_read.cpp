#include "engine/support/json_read.hpp"

#include <algorithm>
#include <charconv>
#include <limits>

#include "engine/support/format.hpp"
#include "engine/support/json_writer.hpp"

namespace vaz {

std::string describe_json(const Json& v) {
  switch (v.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::boolean:
      return format("boolean `{}`", v.get<bool>());
    case Json::value_t::number_integer:
      return format("integer `{}`", v.get<int64_t>());
    case Json::value_t::number_unsigned:
      return format("integer `{}`", v.get<uint64_t>());
    case Json::value_t::number_float:
      return format("floating point `{}`", format_double(v.get<double>()));
    case Json::value_t::string: {
      std::string out = "string ";
      append_escaped(out, v.get_ref<const std::string&>());
      return out;
    }
    case Json::value_t::array:
      return "sequence";
    case Json::value_t::object:
      return "map";
    default:
      return "value";
  }
}

std::unexpected<std::string> invalid_type(const Json& found, std::string_view expected) {
  return fail(format("invalid type: {}, expected {}", describe_json(found), expected));
}

std::unexpected<std::string> invalid_value(const Json& found, std::string_view expected) {
  return fail(format("invalid value: {}, expected {}", describe_json(found), expected));
}

Result<std::string> read_text(const Json& v) {
  if (!v.is_string()) return invalid_type(v, "a string");
  return v.get<std::string>();
}

namespace {

template <class T>
Result<T> read_integer(const Json& v, std::string_view name) {
  if (v.is_number_unsigned()) {
    const auto u = v.get<uint64_t>();
    if (!std::in_range<T>(u)) return invalid_value(v, name);
    return static_cast<T>(u);
  }
  if (v.is_number_integer()) {
    const auto i = v.get<int64_t>();
    if (!std::in_range<T>(i)) return invalid_value(v, name);
    return static_cast<T>(i);
  }
  return invalid_type(v, name);
}

template <class T>
Result<T> read_integer_key(std::string_view key, std::string_view name) {
  constexpr std::string_view kNotANumber = "invalid value: expected key to be a number in quotes";
  if (key.empty() || !(key[0] == '-' || (key[0] >= '0' && key[0] <= '9')))
    return fail(std::string(kNotANumber));
  const std::string_view digits = key[0] == '-' ? key.substr(1) : key;
  if (digits.empty() || (digits.size() > 1 && digits[0] == '0'))
    return fail(std::string(kNotANumber));
  for (char c : digits) {
    if (c < '0' || c > '9') return fail(std::string(kNotANumber));
  }
  T value{};
  const auto res = std::from_chars(key.data(), key.data() + key.size(), value);
  if (res.ec != std::errc() || res.ptr != key.data() + key.size()) {
    return fail(format("invalid value: integer `{}`, expected {}", key, name));
  }
  return value;
}

}  // namespace

Result<int64_t> read_i64(const Json& v) {
  return read_integer<int64_t>(v, "i64");
}
Result<uint32_t> read_u32(const Json& v) {
  return read_integer<uint32_t>(v, "u32");
}
Result<uint64_t> read_u64(const Json& v) {
  return read_integer<uint64_t>(v, "u64");
}

Result<bool> read_bool(const Json& v) {
  if (!v.is_boolean()) return invalid_type(v, "a boolean");
  return v.get<bool>();
}

Result<int64_t> read_i64_key(std::string_view key) {
  return read_integer_key<int64_t>(key, "i64");
}
Result<uint32_t> read_u32_key(std::string_view key) {
  return read_integer_key<uint32_t>(key, "u32");
}

namespace {

std::string parse_message(const nlohmann::json::exception& e) {
  std::string_view what = e.what();
  // Drop the library's "[json.exception.parse_error.101] " tag; the rest is a plain sentence.
  if (const auto close = what.find("] ");
      what.starts_with('[') && close != std::string_view::npos) {
    what.remove_prefix(close + 2);
  }
  return std::string(what);
}

// Counts the nesting of arrays and objects outside strings. For text that is valid JSON up to
// some point this is the parser's depth up to that point, so nothing deeper reaches the parser.
Result<void> check_depth(std::string_view text) {
  int depth = 0;
  bool in_string = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (in_string) {
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        in_string = false;
      }
    } else if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxJsonDepth)
        return fail(format("JSON nested deeper than {} levels", kMaxJsonDepth));
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return {};
}

// The first eight bytes of a key, most significant first, zeros after its end: ordering places
// by it first settles most comparisons without reading the keys themselves.
uint64_t key_prefix(const std::string& key) {
  uint64_t prefix = 0;
  for (std::size_t i = 0; i < 8; ++i) {
    prefix = prefix << 8 | (i < key.size() ? static_cast<unsigned char>(key[i]) : 0u);
  }
  return prefix;
}

// Builds the document like the library's own DOM parser, except that a member is always appended,
// so a key that appears twice in the text appears twice in the object. With `last_wins`, each
// object is then cut down to one member per key as it closes: the member stays where the key
// first appeared and takes the value given last, as the library's parser leaves it.
class DocumentBuilder {
 public:
  DocumentBuilder(Json& root, bool last_wins, JsonDecodeWork& work)
      : root_(root), last_wins_(last_wins), work_(work) {}

  bool null() { return put(Json(nullptr)); }
  bool boolean(bool v) { return put(Json(v)); }
  bool number_integer(Json::number_integer_t v) { return put(Json(v)); }
  bool number_unsigned(Json::number_unsigned_t v) { return put(Json(v)); }
  bool number_float(Json::number_float_t v, const Json::string_t&) { return put(Json(v)); }
  bool string(Json::string_t& v) { return put(Json(v)); }
  bool binary(Json::binary_t&) { return false; }
  bool start_object(std::size_t) { return open(Json::object()); }
  bool end_object() {
    if (last_wins_) keep_last_of_each_key(members_of(*stack_.back()));
    return close();
  }
  bool start_array(std::size_t) { return open(Json::array()); }
  bool end_array() { return close(); }
  bool key(Json::string_t& k) {
    key_ = k;
    return true;
  }
  bool parse_error(std::size_t position, const std::string&, const nlohmann::json::exception& e) {
    error_ = parse_message(e);
    error_position_ = position;
    return false;
  }
  const std::string& error() const { return error_; }
  // How many bytes the parser had read when it failed, the failing one included.
  std::size_t error_position() const { return error_position_; }

 private:
  using Members = Json::object_t::Container;
  struct Place {
    uint64_t prefix;
    std::size_t index;
  };

  static Members& members_of(Json& object) {
    return static_cast<Members&>(object.get_ref<Json::object_t&>());
  }

  // Sorting the places by key, keeping text order among equal keys, makes each repeated key one
  // run: n log n key comparisons at most (a merge sort), where looking each key up in the members
  // would take n².
  void keep_last_of_each_key(Members& members) {
    const std::size_t n = members.size();
    if (n < 2) return;
    places_.clear();
    for (std::size_t i = 0; i < n; ++i) places_.push_back({key_prefix(members[i].first), i});
    const auto key_order = [&](const Place& a, const Place& b) {
      ++work_.key_comparisons;
      if (a.prefix != b.prefix) return a.prefix < b.prefix ? -1 : 1;
      return members[a.index].first.compare(members[b.index].first);
    };
    std::ranges::stable_sort(places_,
                             [&](const Place& a, const Place& b) { return key_order(a, b) < 0; });
    std::vector<bool> dropped;
    for (std::size_t run = 0, next = 1; next <= n; ++next) {
      if (next < n && key_order(places_[run], places_[next]) == 0) continue;
      if (next - run > 1) {
        if (dropped.empty()) dropped.resize(n);
        members[places_[run].index].second = std::move(members[places_[next - 1].index].second);
        for (std::size_t i = run + 1; i < next; ++i) dropped[places_[i].index] = true;
      }
      run = next;
    }
    if (dropped.empty()) return;
    Members kept;
    kept.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
      if (!dropped[i]) kept.emplace_back(members[i].first, std::move(members[i].second));
    }
    members = std::move(kept);
  }

  // Returns the slot the next value goes into.
  Json* slot() {
    if (stack_.empty()) return &root_;
    Json& parent = *stack_.back();
    if (parent.is_array()) {
      parent.push_back(nullptr);
      return &parent.back();
    }
    auto& members = members_of(parent);
    members.emplace_back(key_, nullptr);
    return &members.back().second;
  }
  bool put(Json v) {
    *slot() = std::move(v);
    return true;
  }
  bool open(Json v) {
    Json* s = slot();
    *s = std::move(v);
    stack_.push_back(s);
    return true;
  }
  bool close() {
    stack_.pop_back();
    return true;
  }

  Json& root_;
  bool last_wins_;
  JsonDecodeWork& work_;
  std::vector<Json*> stack_;
  std::vector<Place> places_;
  std::string key_;
  std::string error_;
  std::size_t error_position_ = 0;
};

// Whether the byte at `at` lies inside a string, for text that is valid JSON up to it.
bool inside_string(std::string_view text, std::size_t at) {
  bool in_string = false;
  for (std::size_t i = 0; i < at; ++i) {
    if (in_string && text[i] == '\\') {
      ++i;
    } else if (text[i] == '"') {
      in_string = !in_string;
    }
  }
  return in_string;
}

// The library's lexer takes a NUL byte for the end of the text, as a C string ends, so a value
// followed by a NUL and anything at all would read as the value alone. The whole text is JSON or
// nothing: a NUL outside a string is refused where it stands (inside a string the lexer already
// refuses it as an unescaped control character).
std::string nul_message(std::string_view text, std::size_t at) {
  const std::string_view before = text.substr(0, at);
  const std::size_t last_newline = before.rfind('\n');
  const std::size_t line_start = last_newline == std::string_view::npos ? 0 : last_newline + 1;
  return format("parse error at line {}, column {}: a NUL character is not JSON",
                1 + std::ranges::count(before, '\n'), at - line_start + 1);
}

Result<Json> build_document(std::string_view text, bool last_wins, JsonDecodeWork& work) {
  TRY_VOID(check_depth(text));
  Json root;
  DocumentBuilder builder(root, last_wins, work);
  const std::size_t nul = text.find('\0');
  const bool nul_ends_the_text = nul != std::string_view::npos && !inside_string(text, nul);
  try {
    if (!Json::sax_parse(text, &builder)) {
      // A failure past the NUL is the parser meeting the end it took the NUL for.
      if (nul_ends_the_text && builder.error_position() > nul) return fail(nul_message(text, nul));
      return fail(builder.error().empty() ? "invalid JSON" : builder.error());
    }
  } catch (const nlohmann::json::exception& e) {
    return fail(parse_message(e));
  }
  if (nul_ends_the_text) return fail(nul_message(text, nul));
  return root;
}

}  // namespace

Result<Json> parse_json(std::string_view text) {
  JsonDecodeWork work;
  return build_document(text, true, work);
}

Result<Json> parse_json_measured(std::string_view text, JsonDecodeWork& work) {
  return build_document(text, true, work);
}

Result<Json> parse_json_keeping_duplicates(std::string_view text) {
  JsonDecodeWork work;
  return build_document(text, false, work);
}

}  // namespace vaz
