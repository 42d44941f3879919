#pragma once
// Text helpers shared by the whole program. ASCII folding is written out here once because the
// C library's toupper/tolower follow the process locale; Unicode rules (case mapping, white space,
// letters and digits) come from ICU. Text is UTF-8; invalid bytes never stop a helper, they read
// as U+FFFD.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <ranges>
#include <string>
#include <string_view>
#include <vector>

namespace vaz {

constexpr char ascii_upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
constexpr char ascii_lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Folds ASCII letters only; every other byte, UTF-8 sequences included, is kept as it is.
std::string ascii_upper(std::string_view text);
std::string ascii_lower(std::string_view text);

constexpr bool ascii_is_digit(char c) {
  return c >= '0' && c <= '9';
}
constexpr bool ascii_is_alpha(char c) {
  return ascii_lower(c) >= 'a' && ascii_lower(c) <= 'z';
}
constexpr bool ascii_is_alnum(char c) {
  return ascii_is_digit(c) || ascii_is_alpha(c);
}

constexpr bool ascii_iequals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
  }
  return true;
}

inline constexpr char32_t kReplacementCharacter = U'\uFFFD';
// U+FEFF as UTF-8: the byte-order mark some editors save at the start of a text file.
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// One code point read from UTF-8 and how many bytes it took (at least 1 while bytes remain).
struct Utf8Step {
  char32_t code_point = 0;
  std::size_t length = 0;
};

// Reads the code point starting at `pos` (pos < text.size()). An ill-formed sequence (stray
// continuation byte, truncated sequence, overlong form, surrogate, value above U+10FFFF) reads as
// U+FFFD covering its longest well-formed prefix, so one bad byte never swallows the next
// character.
Utf8Step decode_utf8_step(std::string_view text, std::size_t pos);

// The last 1 to 8 bytes of a text, from `at`, as one word for the checks that look at eight bytes
// at once: every byte is in it, some twice, and when fewer than four are given the word's other
// bytes are `filler`, which the check must pass.
inline uint64_t last_bytes_word(const char* at, std::size_t count, uint8_t filler) {
  if (count >= 4) {
    uint32_t low;
    uint32_t high;
    std::memcpy(&low, at, 4);
    std::memcpy(&high, at + count - 4, 4);
    return low | (static_cast<uint64_t>(high) << 32);
  }
  uint64_t word = filler * 0x0101010101010101ULL;
  word = (word & ~0xFFFFFFULL) | static_cast<uint8_t>(at[0]) |
         (static_cast<uint64_t>(static_cast<uint8_t>(at[count / 2])) << 8) |
         (static_cast<uint64_t>(static_cast<uint8_t>(at[count - 1])) << 16);
  return word;
}
// Well-formed UTF-8: every sequence decodes, and U+FFFD appears only where it is really written.
bool is_valid_utf8(std::string_view text);
std::u32string decode_utf8(std::string_view text);
// Appends the UTF-8 form of a code point; surrogates and values above U+10FFFF append U+FFFD.
void append_utf8(std::string& out, char32_t code_point);
std::string encode_utf8(std::u32string_view code_points);

// Full Unicode case mapping with the root locale, so one character may become several ("ß" upper-
// cases to "SS") and the result does not depend on the user's language settings.
std::string unicode_upper(std::string_view text);
std::string unicode_lower(std::string_view text);

// The Unicode White_Space property (space, tab, line breaks, U+00A0, U+2000..U+200A, U+3000, ...).
bool is_unicode_whitespace(char32_t code_point);
// Letters and digits of any script: the Alphabetic property or a numeric general category.
bool is_unicode_alphanumeric(char32_t code_point);

// A view into `text` without its leading and trailing Unicode white space.
std::string_view trim_unicode_whitespace(std::string_view text);
// The longest start of `text` of at most `max_bytes` bytes that ends between two characters (an
// ill-formed sequence counts as one character).
std::string_view utf8_prefix(std::string_view text, std::size_t max_bytes);
// The non-empty pieces of `text` between runs of Unicode white space, as views into `text`.
std::vector<std::string_view> split_unicode_whitespace(std::string_view text);

// The parts (texts, or anything a string_view is made from) with `separator` between them.
template <std::ranges::input_range Parts>
std::string join_texts(const Parts& parts, std::string_view separator) {
  std::string out;
  bool first = true;
  for (const auto& part : parts) {
    if (!first) out += separator;
    first = false;
    out += std::string_view(part);
  }
  return out;
}

}  // namespace vaz
