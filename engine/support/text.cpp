/*
 * Every reader here walks text with decode_utf8_step, which looks the lead byte up in kLeadRules
 * and checks each continuation byte against the rule's range. Validation, decoding, trimming,
 * prefixing, splitting and the ICU conversion all advance by the step's length, so they split
 * ill-formed bytes the same way. append_utf8 is the one encoder, and encode_utf8 feeds it each
 * code point. Case mapping goes to ICU only for text with a byte of 0x80 or above: the text is
 * decoded into a UnicodeString, mapped with the root locale and written back as UTF-8.
 */
#include "engine/support/text.hpp"

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace vaz {

namespace {

// Where the bytes after a lead byte must lie; the narrowed first ranges rule out overlong forms,
// surrogates and values above U+10FFFF.
struct LeadRule {
  unsigned char first_lo, first_hi;  // lead byte range
  std::size_t continuation_count;
  unsigned char next_lo, next_hi;  // range of the first continuation byte
  // The bits of the lead byte that belong to the code point; each continuation byte then adds six
  // more.
  char32_t payload_mask;
};

constexpr LeadRule kLeadRules[] = {
    {0xC2, 0xDF, 1, 0x80, 0xBF, 0x1F}, {0xE0, 0xE0, 2, 0xA0, 0xBF, 0x0F},
    {0xE1, 0xEC, 2, 0x80, 0xBF, 0x0F}, {0xED, 0xED, 2, 0x80, 0x9F, 0x0F},
    {0xEE, 0xEF, 2, 0x80, 0xBF, 0x0F}, {0xF0, 0xF0, 3, 0x90, 0xBF, 0x07},
    {0xF1, 0xF3, 3, 0x80, 0xBF, 0x07}, {0xF4, 0xF4, 3, 0x80, 0x8F, 0x07},
};

// A linear scan of the eight rules; a lead byte in no rule's range gets nullptr and reads as a
// one-byte U+FFFD.
const LeadRule* lead_rule(unsigned char lead) {
  for (const auto& rule : kLeadRules) {
    if (lead >= rule.first_lo && lead <= rule.first_hi) return &rule;
  }
  return nullptr;
}

bool is_ascii(std::string_view text) {
  return std::ranges::all_of(text, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Decoding with decode_utf8_step rather than handing ICU the bytes keeps ill-formed input as the
// same U+FFFD characters every other helper sees.
icu::UnicodeString to_icu(std::string_view text) {
  icu::UnicodeString out;
  for (std::size_t pos = 0; pos < text.size();) {
    const Utf8Step step = decode_utf8_step(text, pos);
    out.append(static_cast<UChar32>(step.code_point));
    pos += step.length;
  }
  return out;
}

std::string from_icu(const icu::UnicodeString& text) {
  std::string out;
  text.toUTF8String(out);
  return out;
}

}  // namespace

std::string ascii_upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = ascii_upper(c);
  return out;
}

std::string ascii_lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = ascii_lower(c);
  return out;
}

Utf8Step decode_utf8_step(std::string_view text, std::size_t pos) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  if (lead < 0x80) return {lead, 1};
  const LeadRule* rule = lead_rule(lead);
  if (rule == nullptr) return {kReplacementCharacter, 1};
  char32_t code_point = lead & rule->payload_mask;
  // Only the first continuation byte has a narrowed range; the loop widens it to 0x80..0xBF after
  // that byte.
  unsigned char lo = rule->next_lo, hi = rule->next_hi;
  std::size_t length = 1;
  // Traced for C3 A9: the rule for C2..DF gives 0xC3 & 0x1F = 3, then (3 << 6) | (0xA9 & 0x3F) =
  // 0xE9, with length 2.
  for (std::size_t k = 0; k < rule->continuation_count; ++k, ++length) {
    // `length` counts the bytes already accepted, so a sequence cut off by the end, or broken by a
    // byte out of range, becomes U+FFFD over just those bytes. The byte that broke it starts the
    // next step.
    if (pos + length >= text.size()) return {kReplacementCharacter, length};
    const auto byte = static_cast<unsigned char>(text[pos + length]);
    if (byte < lo || byte > hi) return {kReplacementCharacter, length};
    code_point = (code_point << 6) | (byte & 0x3F);
    lo = 0x80;
    hi = 0xBF;
  }
  return {code_point, length};
}

bool is_valid_utf8(std::string_view text) {
  constexpr std::string_view kWrittenReplacement = "\xEF\xBF\xBD";
  constexpr uint64_t kHighBits = 0x8080808080808080;
  for (std::size_t pos = 0; pos < text.size();) {
    // Most text is ASCII: eight bytes at a time while none has its high bit set, and the last
    // few at once.
    if (pos + sizeof(uint64_t) <= text.size()) {
      uint64_t word = 0;
      std::memcpy(&word, text.data() + pos, sizeof word);
      if ((word & kHighBits) == 0) {
        pos += sizeof word;
        continue;
      }
    } else if ((last_bytes_word(text.data() + pos, text.size() - pos, 0) & kHighBits) == 0) {
      return true;
    }
    if (static_cast<unsigned char>(text[pos]) < 0x80) {
      ++pos;
      continue;
    }
    const Utf8Step step = decode_utf8_step(text, pos);
    // A decoded U+FFFD is only well-formed if the bytes really spell it; otherwise the step stood
    // for an ill-formed sequence.
    if (step.code_point == kReplacementCharacter &&
        text.substr(pos, kWrittenReplacement.size()) != kWrittenReplacement) {
      return false;
    }
    pos += step.length;
  }
  return true;
}

std::u32string decode_utf8(std::string_view text) {
  std::u32string out;
  // Each step takes at least one byte, so the text's size bounds the number of code points.
  out.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    const Utf8Step step = decode_utf8_step(text, pos);
    out.push_back(step.code_point);
    pos += step.length;
  }
  return out;
}

void append_utf8(std::string& out, char32_t cp) {
  // After this clamp cp is at most 0x10FFFF, so it always fits one of the four branches below.
  if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) cp = kReplacementCharacter;
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

std::string encode_utf8(std::u32string_view code_points) {
  std::string out;
  out.reserve(code_points.size());
  for (char32_t cp : code_points) append_utf8(out, cp);
  return out;
}

// ASCII text maps the same under full case mapping as under ASCII folding, and names are nearly
// always ASCII, so the common case skips ICU.
std::string unicode_upper(std::string_view text) {
  if (is_ascii(text)) return ascii_upper(text);
  return from_icu(to_icu(text).toUpper(icu::Locale::getRoot()));
}

std::string unicode_lower(std::string_view text) {
  if (is_ascii(text)) return ascii_lower(text);
  return from_icu(to_icu(text).toLower(icu::Locale::getRoot()));
}

bool is_unicode_whitespace(char32_t code_point) {
  return u_isUWhiteSpace(static_cast<UChar32>(code_point)) != 0;
}

bool is_unicode_alphanumeric(char32_t code_point) {
  const auto c = static_cast<UChar32>(code_point);
  return u_hasBinaryProperty(c, UCHAR_ALPHABETIC) != 0 || (U_GET_GC_MASK(c) & U_GC_N_MASK) != 0;
}

std::string_view trim_unicode_whitespace(std::string_view text) {
  // Both ends start crossed, so empty or all-white text yields an empty view; otherwise `begin` is
  // the first non-white character and `end` is just past the last.
  std::size_t begin = text.size(), end = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    const Utf8Step step = decode_utf8_step(text, pos);
    if (!is_unicode_whitespace(step.code_point)) {
      begin = std::min(begin, pos);
      end = pos + step.length;
    }
    pos += step.length;
  }
  return begin < end ? text.substr(begin, end - begin) : std::string_view{};
}

std::string_view utf8_prefix(std::string_view text, std::size_t max_bytes) {
  std::size_t end = 0;
  // A character that would cross `max_bytes` ends the prefix. For "aé" (61 C3 A9) with 2, the
  // result is "a", and max_bytes 0 gives an empty view.
  while (end < text.size()) {
    const std::size_t next = end + decode_utf8_step(text, end).length;
    if (next > max_bytes) break;
    end = next;
  }
  return text.substr(0, end);
}

std::vector<std::string_view> split_unicode_whitespace(std::string_view text) {
  std::vector<std::string_view> pieces;
  std::size_t piece_start = 0;
  bool in_piece = false;
  for (std::size_t pos = 0; pos < text.size();) {
    const Utf8Step step = decode_utf8_step(text, pos);
    const bool blank = is_unicode_whitespace(step.code_point);
    // A piece is emitted when white space follows it; a piece still open at the end is added after
    // the loop.
    if (blank && in_piece) pieces.push_back(text.substr(piece_start, pos - piece_start));
    if (!blank && !in_piece) piece_start = pos;
    in_piece = !blank;
    pos += step.length;
  }
  if (in_piece) pieces.push_back(text.substr(piece_start));
  return pieces;
}

}  // namespace vaz
