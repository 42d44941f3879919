#include "engine/support/json_writer.hpp"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/support/text.hpp"

namespace vaz {

namespace {

constexpr char kHex[] = "0123456789abcdef";

// Shortest round-trip digits and decimal exponent of a finite, non-zero |v|: v = 0.d1d2... x
// 10^(exp+1).
struct Digits {
  std::string digits;
  int exponent;  // of the first digit
};

Digits shortest_digits(double v) {
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific);
  std::string_view s(buf, res.ptr - buf);
  const auto e = s.find('e');
  Digits d{{}, 0};
  for (char c : s.substr(0, e)) {
    if (c != '.') d.digits.push_back(c);
  }
  std::from_chars(s.data() + e + 1 + (s[e + 1] == '+' ? 1 : 0), s.data() + s.size(), d.exponent);
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  return d;
}

}  // namespace

std::string format_double(double v) {
  if (!std::isfinite(v)) return "null";
  std::string out = std::signbit(v) ? "-" : "";
  if (v == 0) return out + "0.0";
  const double mag = std::fabs(v);
  const Digits d = shortest_digits(v);
  if (mag < 1e-5 || mag >= 1e16) {
    out += d.digits[0];
    if (d.digits.size() > 1) {
      out += '.';
      out.append(d.digits, 1);
    }
    out += 'e';
    out += std::to_string(d.exponent);
    return out;
  }
  const int n = static_cast<int>(d.digits.size());
  if (d.exponent < 0) {
    out += "0.";
    out.append(static_cast<size_t>(-d.exponent - 1), '0');
    out += d.digits;
  } else if (d.exponent + 1 >= n) {
    out += d.digits;
    out.append(static_cast<size_t>(d.exponent + 1 - n), '0');
    out += ".0";
  } else {
    out.append(d.digits, 0, d.exponent + 1);
    out += '.';
    out.append(d.digits, d.exponent + 1);
  }
  return out;
}

namespace {

constexpr std::string_view kReplacementUtf8 = "\xEF\xBF\xBD";

// Whether the code point read at `pos` stands for an ill-formed sequence rather than a U+FFFD
// that is really written.
bool is_ill_formed(std::string_view v, size_t pos, const Utf8Step& step) {
  return step.code_point == kReplacementCharacter && v.substr(pos, 3) != kReplacementUtf8;
}

// Whether any of the eight bytes in `word` is a control character, a quote, a backslash or not
// ASCII: the bytes that cannot be copied without looking at them.
constexpr bool needs_a_look(uint64_t word) {
  constexpr uint64_t kOnes = 0x0101010101010101ULL;
  constexpr uint64_t kHighs = 0x8080808080808080ULL;
  // A byte below 0x20 sets its high bit when 0x20 is taken from it; the quote and the backslash
  // become zero bytes once xored with themselves, found the same way. A borrow that crosses
  // into the next byte only ever comes from a byte that was to be found anyway.
  const auto zero_byte = [](uint64_t x) { return (x - kOnes) & ~x & kHighs; };
  const uint64_t control = (word - 0x20 * kOnes) & ~word & kHighs;
  return ((word & kHighs) | control | zero_byte(word ^ ('"' * kOnes)) |
          zero_byte(word ^ ('\\' * kOnes))) != 0;
}

// The first position from `i` whose byte needs a look, skipping plain ASCII eight bytes at a time.
size_t skip_plain(std::string_view v, size_t i) {
  for (; i + 8 <= v.size(); i += 8) {
    uint64_t word;
    std::memcpy(&word, v.data() + i, 8);
    if (needs_a_look(word)) break;
  }
  return i;
}

}  // namespace

void append_escaped(std::string& out, std::string_view v) {
  out += '"';
  size_t run = 0;  // start of the stretch that needs no escaping, copied in one piece
  size_t i = 0;
  while ((i = skip_plain(v, i)) < v.size()) {
    const auto c = static_cast<unsigned char>(v[i]);
    if (c >= 0x80) {
      // Well-formed UTF-8 is copied as it is; each ill-formed sequence becomes one U+FFFD, so
      // the answer stays valid JSON whatever bytes the text came with.
      const Utf8Step step = decode_utf8_step(v, i);
      if (is_ill_formed(v, i, step)) {
        out.append(v, run, i - run);
        out += kReplacementUtf8;
        run = i + step.length;
      }
      i += step.length;
      continue;
    }
    ++i;
    if (c >= 0x20 && c != '"' && c != '\\') continue;
    out.append(v, run, i - 1 - run);
    run = i;
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        out += "\\u00";
        out += kHex[c >> 4];
        out += kHex[c & 15];
    }
  }
  out.append(v, run, v.size() - run);
  out += '"';
}

void JsonWriter::before_value() {
  if (after_key_) {
    after_key_ = false;
    return;
  }
  if (!has_items_.empty()) {
    if (has_items_.back()) out_ += ',';
    has_items_.back() = true;
  }
}

JsonWriter& JsonWriter::begin_object() {
  before_value();
  out_ += '{';
  has_items_.push_back(false);
  return *this;
}

JsonWriter& JsonWriter::end_object() {
  out_ += '}';
  has_items_.pop_back();
  return *this;
}

JsonWriter& JsonWriter::begin_array() {
  before_value();
  out_ += '[';
  has_items_.push_back(false);
  return *this;
}

JsonWriter& JsonWriter::end_array() {
  out_ += ']';
  has_items_.pop_back();
  return *this;
}

JsonWriter& JsonWriter::escaped_key(std::string_view k) {
  before_value();
  append_escaped(out_, k);
  out_ += ':';
  after_key_ = true;
  return *this;
}

JsonWriter& JsonWriter::key(JsonKey k) {
  before_value();
  out_ += '"';
  out_ += k.text();
  out_ += "\":";
  after_key_ = true;
  return *this;
}

JsonWriter& JsonWriter::null() {
  before_value();
  out_ += "null";
  return *this;
}

JsonWriter& JsonWriter::boolean(bool v) {
  before_value();
  out_ += v ? "true" : "false";
  return *this;
}

JsonWriter& JsonWriter::integer(int64_t v) {
  before_value();
  char buf[24];
  out_.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
  return *this;
}

JsonWriter& JsonWriter::unsigned_integer(uint64_t v) {
  before_value();
  char buf[24];
  out_.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
  return *this;
}

JsonWriter& JsonWriter::number(double v) {
  before_value();
  out_ += format_double(v);
  return *this;
}

JsonWriter& JsonWriter::text(std::string_view v) {
  before_value();
  append_escaped(out_, v);
  return *this;
}

JsonWriter& JsonWriter::raw(std::string_view json) {
  before_value();
  out_ += json;
  return *this;
}

}  // namespace vaz
