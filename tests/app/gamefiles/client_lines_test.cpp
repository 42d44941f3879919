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

}  // namespace
}  // namespace vaz
