#include "engine/support/json_writer.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/support/text.hpp"

namespace vaz {

namespace {

constexpr char kHex[] = "0123456789abcdef";

char* copy(char* at, std::string_view text) {
  std::memcpy(at, text.data(), text.size());
  return at + text.size();
}

char* write_unsigned(char* at, uint64_t v) {
  return std::to_chars(at, at + 20, v).ptr;
}

// Shortest round-trip digits and decimal exponent of a finite, non-zero |v|: v = 0.d1d2... x
// 10^(exp+1).
struct Digits {
  char digits[24];
  int count;
  int exponent;  // of the first digit
};

Digits shortest_digits(double v) {
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific);
  std::string_view s(buf, res.ptr - buf);
  const auto e = s.find('e');
  Digits d{{}, 0, 0};
  for (char c : s.substr(0, e)) {
    if (c != '.') d.digits[d.count++] = c;
  }
  std::from_chars(s.data() + e + 1 + (s[e + 1] == '+' ? 1 : 0), s.data() + s.size(), d.exponent);
  while (d.count > 1 && d.digits[d.count - 1] == '0') --d.count;
  return d;
}

// Written in scientific form below this magnitude and from the next one up.
constexpr double kSmallest = 1e-5;
constexpr double kLargest = 1e16;

// Any finite, non-zero |v| laid out from its shortest digits.
char* write_magnitude_from_digits(char* at, double mag) {
  const Digits d = shortest_digits(mag);
  const std::string_view digits(d.digits, static_cast<size_t>(d.count));
  if (mag < kSmallest || mag >= kLargest) {
    *at++ = digits[0];
    if (digits.size() > 1) {
      *at++ = '.';
      at = copy(at, digits.substr(1));
    }
    *at++ = 'e';
    if (d.exponent < 0) *at++ = '-';
    return write_unsigned(at, static_cast<uint64_t>(std::abs(d.exponent)));
  }
  const int n = d.count;
  if (d.exponent < 0) {
    at = copy(at, "0.");
    at = std::fill_n(at, -d.exponent - 1, '0');
    return copy(at, digits);
  }
  if (d.exponent + 1 >= n) {
    at = copy(at, digits);
    at = std::fill_n(at, d.exponent + 1 - n, '0');
    return copy(at, ".0");
  }
  at = copy(at, digits.substr(0, static_cast<size_t>(d.exponent + 1)));
  *at++ = '.';
  return copy(at, digits.substr(static_cast<size_t>(d.exponent + 1)));
}

// The quick way for magnitudes that are short decimals, as most values in game data are (12.5,
// 0.3, 40): the fewest places p for which round(|v| 10^p) / 10^p gives |v| back. The division of
// two exact doubles rounds correctly, so that decimal reads back as |v|; below kQuickLimit and
// within kQuickPlaces places the doubles lie closer together than 10^-p and the scaling is exact
// to well within 0.5, so no decimal of fewer places reads back as |v|, no other one of p places
// does, and the digits are the shortest round-trip digits. Answers null for any other magnitude.
constexpr double kQuickLimit = 1e7;
constexpr int kQuickPlaces = 6;
constexpr double kPowersOfTen[kQuickPlaces + 1] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6};

char* write_short_decimal(char* at, double mag) {
  if (mag < kSmallest || mag >= kQuickLimit) return nullptr;
  for (int places = 0; places <= kQuickPlaces; ++places) {
    const double scaled = std::round(mag * kPowersOfTen[places]);
    if (scaled / kPowersOfTen[places] != mag) continue;
    char digits[20];
    const auto count = static_cast<int>(
        std::to_chars(digits, digits + sizeof digits, static_cast<uint64_t>(scaled)).ptr - digits);
    const std::string_view all(digits, static_cast<size_t>(count));
    if (places == 0) return copy(copy(at, all), ".0");
    if (count <= places) {
      at = copy(at, "0.");
      at = std::fill_n(at, places - count, '0');
      return copy(at, all);
    }
    at = copy(at, all.substr(0, static_cast<size_t>(count - places)));
    *at++ = '.';
    return copy(at, all.substr(static_cast<size_t>(count - places)));
  }
  return nullptr;
}

// Every double but those the quick way is not asked to try.
char* write_number(char* at, double v, bool quick_way) {
  if (!std::isfinite(v)) return copy(at, "null");
  if (std::signbit(v)) *at++ = '-';
  if (v == 0) return copy(at, "0.0");
  const double mag = std::fabs(v);
  if (quick_way) {
    if (char* end = write_short_decimal(at, mag)) return end;
  }
  return write_magnitude_from_digits(at, mag);
}

}  // namespace

char* write_double(char* at, double v) {
  return write_number(at, v, true);
}

std::string format_double(double v) {
  char buf[kDoubleTextBound];
  return std::string(buf, write_double(buf, v));
}

std::string format_double_from_digits(double v) {
  char buf[kDoubleTextBound];
  return std::string(buf, write_number(buf, v, false));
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

// The first position from `i` whose byte needs a look, skipping plain ASCII eight bytes at a time;
// the end when the last few bytes, looked at together, need none.
size_t skip_plain(std::string_view v, size_t i) {
  for (; i + 8 <= v.size(); i += 8) {
    uint64_t word;
    std::memcpy(&word, v.data() + i, 8);
    if (needs_a_look(word)) return i;
  }
  if (i < v.size() && !needs_a_look(last_bytes_word(v.data() + i, v.size() - i, ' '))) {
    return v.size();
  }
  return i;
}

}  // namespace

char* write_escaped(char* at, std::string_view v) {
  *at++ = '"';
  size_t run = 0;  // start of the stretch that needs no escaping, copied in one piece
  size_t i = 0;
  while ((i = skip_plain(v, i)) < v.size()) {
    const auto c = static_cast<unsigned char>(v[i]);
    if (c >= 0x80) {
      // Well-formed UTF-8 is copied as it is; each ill-formed sequence becomes one U+FFFD, so
      // the answer stays valid JSON whatever bytes the text came with.
      const Utf8Step step = decode_utf8_step(v, i);
      if (is_ill_formed(v, i, step)) {
        at = copy(at, v.substr(run, i - run));
        at = copy(at, kReplacementUtf8);
        run = i + step.length;
      }
      i += step.length;
      continue;
    }
    ++i;
    if (c >= 0x20 && c != '"' && c != '\\') continue;
    at = copy(at, v.substr(run, i - 1 - run));
    run = i;
    *at++ = '\\';
    switch (c) {
      case '"':
      case '\\':
        *at++ = static_cast<char>(c);
        break;
      case '\b':
        *at++ = 'b';
        break;
      case '\f':
        *at++ = 'f';
        break;
      case '\n':
        *at++ = 'n';
        break;
      case '\r':
        *at++ = 'r';
        break;
      case '\t':
        *at++ = 't';
        break;
      default:
        at = copy(at, "u00");
        *at++ = kHex[c >> 4];
        *at++ = kHex[c & 15];
    }
  }
  at = copy(at, v.substr(run));
  *at++ = '"';
  return at;
}

void append_escaped(std::string& out, std::string_view v) {
  const size_t old = out.size();
  out.resize_and_overwrite(old + escaped_text_bound(v.size()), [&](char* buf, size_t) {
    return static_cast<size_t>(write_escaped(buf + old, v) - buf);
  });
}

std::string json_string(std::string_view v) {
  std::string out;
  append_escaped(out, v);
  return out;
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
