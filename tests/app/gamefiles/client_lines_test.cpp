#include "app/gamefiles/client_lines.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace vaz {
namespace {

// One sign at most, and digits only after it: a second sign, a blank or an overflow is no number.
TEST(ClientLines, PlainNumbersTakeOneSignAndDigitsOnly) {
  constexpr auto kMin = std::numeric_limits<int64_t>::min();
  const struct {
    std::string_view text;
    std::optional<int64_t> i64;
    std::optional<uint32_t> u32;
  } cases[] = {
      {"42", 42, 42},
      {"+42", 42, 42},
      {"-42", -42, std::nullopt},
      {"-0", 0, std::nullopt},
      {"+-5", std::nullopt, std::nullopt},
      {"-+5", std::nullopt, std::nullopt},
      {"--5", std::nullopt, std::nullopt},
      {"+", std::nullopt, std::nullopt},
      {"-", std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt},
      {" 5", std::nullopt, std::nullopt},
      {"5 ", std::nullopt, std::nullopt},
      {"4294967295", 4294967295, 4294967295u},
      {"4294967296", 4294967296, std::nullopt},
      {"-9223372036854775808", kMin, std::nullopt},
      {"9223372036854775808", std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(parse_plain_i64(c.text), c.i64) << c.text;
    EXPECT_EQ(parse_plain_u32(c.text), c.u32) << c.text;
  }
}

// A byte-order mark at the start of a text is no part of its first line, and joining the lines in
// the text's form puts it back at the start; one anywhere else is text like any other.
TEST(ClientLines, AByteOrderMarkAtTheStartIsNoPartOfTheFirstLine) {
  using Pieces = std::vector<std::string_view>;
  const struct {
    std::string_view text;
    Pieces pieces;
    std::string_view byte_order_mark, ending;
  } cases[] = {
      {"\xEF\xBB\xBF[SpellLoadouts]\r\nA=1\r\n",
       {"[SpellLoadouts]", "A=1", ""},
       kByteOrderMark,
       "\r\n"},
      {"\xEF\xBB\xBF", {""}, kByteOrderMark, "\n"},
      {"\xEF\xBB\xBF\xEF\xBB\xBFx", {"\xEF\xBB\xBFx"}, kByteOrderMark, "\n"},  // one mark only
      {"x\n\xEF\xBB\xBFy", {"x", "\xEF\xBB\xBFy"}, "", "\n"},
      {"\xEF\xBB[x]", {"\xEF\xBB[x]"}, "", "\n"},  // a cut-off mark is no mark
  };
  for (const auto& c : cases) {
    EXPECT_EQ(split_client_lines(c.text), c.pieces) << c.text;
    Pieces walked;
    for_each_client_line(c.text, [&](std::string_view piece) { walked.push_back(piece); });
    EXPECT_EQ(walked, c.pieces) << c.text;
    const auto form = client_text_form(c.text);
    EXPECT_EQ(form.byte_order_mark, c.byte_order_mark) << c.text;
    EXPECT_EQ(form.ending, c.ending) << c.text;
    const std::vector<std::string> lines(c.pieces.begin(), c.pieces.end());
    EXPECT_EQ(join_client_lines(lines, form), c.text) << c.text;
  }
}

}  // namespace
}  // namespace vaz
