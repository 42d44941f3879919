/*
 * Checks StatMap against std::map as a reference model. Random insert_or_assign, emplace and +=
 * steps are applied to both, and after each step their iteration order and their contains, find
 * and at results must agree. The end of the test covers building from a std::map, copying, an
 * initializer list with a repeated key, and lookups that miss.
 */
#include "engine/model/stat_map.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace vaz {
namespace {

// Both maps are walked in step, so StatMap must iterate in the same ascending byte order of keys
// as std::map.
void expect_same(const StatMap& stats, const std::map<std::string, int64_t>& map) {
  ASSERT_EQ(stats.size(), map.size());
  auto it = map.begin();
  for (const auto& [stat, value] : stats) {
    EXPECT_EQ(stat, it->first);
    EXPECT_EQ(value, it->second);
    ++it;
  }
  for (const auto& [stat, value] : map) {
    ASSERT_TRUE(stats.contains(stat)) << stat;
    EXPECT_EQ(stats.find(stat)->second, value);
    EXPECT_EQ(stats.at(stat), value);
  }
}

// Random adds, replacements and lookups, side by side with the ordered map it stands for; stat
// texts share prefixes, include the empty text and bytes above 0x7f, which sort last.
TEST(StatMap, BehavesAsTheOrderedMap) {
  const std::vector<std::string> stats = {"",    "A",       "AC",      "AGI",      "HP", "HP REGEN",
                                          "STR", "SV FIRE", "SV COLD", "\xC3\xA9", "STA"};
  // A fixed seed makes every run apply the same sequence.
  std::mt19937 rng(7);
  for (int round = 0; round < 50; ++round) {
    StatMap kept;
    std::map<std::string, int64_t> map;
    for (int step = 0; step < 12; ++step) {
      const std::string& stat = stats[rng() % stats.size()];
      // rng() gives an unsigned 32-bit value, so subtracting INT32_MAX spreads values over both
      // signs. Twelve steps of += stay far inside int64_t.
      const auto value = static_cast<int64_t>(rng()) - INT32_MAX;
      switch (rng() % 3) {
        case 0:
          kept.insert_or_assign(stat, value);
          map.insert_or_assign(stat, value);
          break;
        case 1:
          // Like std::map, emplace reports false and keeps the old value when the key is already
          // present.
          EXPECT_EQ(kept.emplace(stat, value), map.emplace(stat, value).second);
          break;
        default:
          kept[stat] += value;
          map[stat] += value;
      }
      expect_same(kept, map);
    }
    EXPECT_EQ(StatMap(map), kept);
    const StatMap copy = kept;
    EXPECT_EQ(copy, kept);
  }
  // As with std::map, the first of two entries with the same key wins, so "AC" stays 1.
  const StatMap listed = {{"SV FIRE", -2}, {"AC", 1}, {"AC", 5}};
  expect_same(listed, {{"AC", 1}, {"SV FIRE", -2}});
  EXPECT_FALSE(listed.contains("A"));
  EXPECT_EQ(listed.find("ACX"), listed.end());
  EXPECT_THROW((void)listed.at("STR"), std::out_of_range);
  EXPECT_NE(listed, (StatMap{{"AC", 1}, {"SV FIRE", -3}}));
}

}  // namespace
}  // namespace vaz
