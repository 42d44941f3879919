/*
 * Pins the text helpers with tables of inputs and expected outputs: full Unicode case mapping,
 * ASCII-only folding, UTF-8 decoding and encoding with U+FFFD replacement, whitespace trimming and
 * splitting, byte-bounded prefixes and the alphanumeric test. Ill-formed bytes recur across the
 * tests, so every helper is held to reading them rather than rejecting them.
 */
#include "engine/support/text.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vaz {
namespace {

struct CaseMapping {
  std::string input;
  std::string upper;
  std::string lower;
};

TEST(TextCase, FullUnicodeCaseMappingWithRootLocale) {
  const std::vector<CaseMapping> cases = {
      {"straße", "STRASSE", "straße"},
      {"Épée", "ÉPÉE", "épée"},
      {"ẞ", "ẞ", "ß"},
      {"\uFB01ne", "FINE", "\uFB01ne"},  // the fi ligature expands when upper-cased
      {"İ", "İ", "i\u0307"},             // root locale, not a Turkish one
      {"ΟΔΟΣ", "ΟΔΟΣ", "οδος"},          // final sigma
      {"Mixed-Case 42", "MIXED-CASE 42", "mixed-case 42"},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(unicode_upper(c.input), c.upper) << c.input;
    EXPECT_EQ(unicode_lower(c.input), c.lower) << c.input;
  }
}

TEST(TextCase, AsciiFoldingLeavesOtherBytesAlone) {
  EXPECT_EQ(ascii_upper("straße é"), "STRAßE é");
  EXPECT_EQ(ascii_lower("ÉÀ Dark"), "ÉÀ dark");
  EXPECT_TRUE(ascii_iequals("Dark Elf", "dARK eLF"));
  EXPECT_FALSE(ascii_iequals("É", "é"));
  EXPECT_FALSE(ascii_iequals("ALL", "AL"));
  // '[' and '{' differ by the same 0x20 bit as 'A' and 'a', so a comparison that only masked that
  // bit would call them equal; only letters may fold.
  EXPECT_FALSE(ascii_iequals("[", "{"));  // no folding outside the letters
  static_assert(ascii_iequals("except", "EXCEPT"));
}

struct Decoding {
  std::string bytes;
  std::u32string code_points;
};

TEST(TextUtf8, IllFormedBytesReadAsReplacementWithoutSwallowingNeighbours) {
  // A valid start of a sequence that breaks off becomes one U+FFFD and decoding resumes at the
  // breaking byte, so "\xE2\x82" before 'a' gives U+FFFD then 'a'. Bytes that cannot continue a
  // sequence, as in the overlong and surrogate rows, each get their own U+FFFD. Literals are split
  // where a following hex digit would extend the escape, and the NUL row passes explicit lengths
  // so the embedded zero is kept.
  const std::vector<Decoding> cases = {
      {"a\xC3\xA9", U"a\u00E9"},
      {"\xF0\x9F\x98\x80", U"\U0001F600"},
      {std::string("a\0b", 3), std::u32string(U"a\0b", 3)},
      {"\xFF", U"\uFFFD"},
      {"\x80\x80", U"\uFFFD\uFFFD"},
      {"\xC3", U"\uFFFD"},  // truncated at the end
      {"\xE2\x82"
       "a",
       U"\uFFFDa"},                                       // truncated before an ASCII letter
      {"\xC0\xAF", U"\uFFFD\uFFFD"},                      // overlong
      {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},            // encoded surrogate
      {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
      {"\xF0\x9F\x98"
       "\xC3\xA9",
       U"\uFFFD\u00E9"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(decode_utf8(c.bytes), c.code_points) << testing::PrintToString(c.bytes);
  }
}

TEST(TextUtf8, EncodingRoundTripsAndRefusesNonCharacters) {
  const std::u32string text = U"a\u00E9\u3000\U0001F600";
  EXPECT_EQ(decode_utf8(encode_utf8(text)), text);
  // The surrogate 0xD800 and 0x110000, past the last code point, each become "\xEF\xBF\xBD", the
  // UTF-8 form of U+FFFD.
  EXPECT_EQ(encode_utf8(std::u32string{0xD800, 0x110000}), "\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(TextUtf8, HelpersAcceptInvalidText) {
  // Split after "\xFF" so that "abc" is not read as more hex digits of that escape.
  const std::string bad =
      "\xFF"
      "abc \xC3";
  EXPECT_EQ(unicode_upper(bad),
            "\xEF\xBF\xBD"
            "ABC \xEF\xBF\xBD");
  EXPECT_EQ(unicode_lower("\xE2\x82"
                          "ABC"),
            "\xEF\xBF\xBD"
            "abc");
  // Trim and split return views of the input, so "\xFF" and "\xC3" come back as they were, while
  // the case mappings re-encode them as U+FFFD.
  EXPECT_EQ(trim_unicode_whitespace(" \xFF "), "\xFF");
  EXPECT_EQ(split_unicode_whitespace(bad), (std::vector<std::string_view>{"\xFF"
                                                                          "abc",
                                                                          "\xC3"}));
}

TEST(TextWhitespace, WhiteSpacePropertyDecides) {
  for (char32_t c : {U' ', U'\t', U'\n', U'\r', U'\v', U'\f', U'\u0085', U'\u00A0', U'\u1680',
                     U'\u2003', U'\u2028', U'\u202F', U'\u3000'}) {
    EXPECT_TRUE(is_unicode_whitespace(c)) << static_cast<uint32_t>(c);
  }
  // U+200B and U+FEFF look blank but lack the White_Space property.
  for (char32_t c : {U'a', U'\u200B', U'\uFEFF', U'\uFFFD', U'\0', char32_t{0x110000}}) {
    EXPECT_FALSE(is_unicode_whitespace(c)) << static_cast<uint32_t>(c);
  }
}

TEST(TextWhitespace, TrimAndSplitOnUnicodeWhitespace) {
  const std::vector<std::pair<std::string, std::string>> trims = {
      {"  a b  ", "a b"}, {"\u3000x\u00A0", "x"}, {"\u2003 1.5\t\n", "1.5"}, {" \u3000 ", ""},
      {"", ""},
  };
  for (const auto& [text, trimmed] : trims)
    EXPECT_EQ(trim_unicode_whitespace(text), trimmed) << text;

  EXPECT_EQ(split_unicode_whitespace("  a  b\u2003c\u00A0"),
            (std::vector<std::string_view>{"a", "b", "c"}));
  EXPECT_EQ(split_unicode_whitespace("one"), (std::vector<std::string_view>{"one"}));
  // Text made only of whitespace yields no tokens, not one empty view.
  EXPECT_TRUE(split_unicode_whitespace(" \u3000\t").empty());
}

TEST(TextUtf8, PrefixEndsBetweenCharacters) {
  struct Case {
    std::string_view text;
    size_t max_bytes;
    std::string_view want;
  };
  const Case cases[] = {
      {"abc", 5, "abc"},
      {"abc", 2, "ab"},
      {"a\u00E9", 2, "a"},
      {"a\u4E2D", 3, "a"},
      {"a\U0001F600b", 5, "a\U0001F600"},
      {"a\xFF\xFF", 2, "a\xFF"},  // ill-formed bytes are one character each
      {"", 0, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(utf8_prefix(c.text, c.max_bytes), c.want) << c.text;
}

TEST(TextAlphanumeric, LettersAndDigitsOfAnyScript) {
  for (char32_t c : {U'a', U'Z', U'5', U'é', U'ж', U'中', U'\u0663', U'\u216B', U'ß'}) {
    EXPECT_TRUE(is_unicode_alphanumeric(c)) << static_cast<uint32_t>(c);
  }
  for (char32_t c : {U'_', U' ', U'-', U'.', U'€', U'\u3000', U'\uFFFD', char32_t{0x110000}}) {
    EXPECT_FALSE(is_unicode_alphanumeric(c)) << static_cast<uint32_t>(c);
  }
}

}  // namespace
}  // namespace vaz
