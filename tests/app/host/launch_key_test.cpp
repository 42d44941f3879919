/*
 * Checks the launch key helpers: new_launch_key must give a different 32-character lowercase hex
 * string on each call, and key_matches must accept only the exact whole key, case included, and
 * never an empty one.
 */
#include "app/host/launch_key.hpp"

#include <gtest/gtest.h>

namespace vaz {
namespace {

TEST(LaunchKey, IsFreshHexEachTime) {
  const auto a = new_launch_key(), b = new_launch_key();
  // new_launch_key returns an optional-like value, so both keys must have been made before they
  // are dereferenced below.
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->size(), 32u);
  EXPECT_EQ(a->find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_NE(*a, *b);
}

TEST(LaunchKey, MatchesOnlyTheWholeKey) {
  const std::string key = "00112233445566778899aabbccddeeff";
  struct Case {
    std::string given;
    bool matches;
  };
  // The rejected keys differ in the last character, in the first, by one character too few, by one
  // too many, by being empty, or only by letter case.
  const Case cases[] = {
      {key, true},
      {"00112233445566778899aabbccddeefe", false},
      {"10112233445566778899aabbccddeeff", false},
      {key.substr(0, 31), false},
      {key + "0", false},
      {"", false},
      {"00112233445566778899AABBCCDDEEFF", false},
  };
  for (const auto& c : cases) EXPECT_EQ(key_matches(key, c.given), c.matches) << c.given;
  EXPECT_FALSE(key_matches("", "")) << "an empty key must never open the door";
}

}  // namespace
}  // namespace vaz
