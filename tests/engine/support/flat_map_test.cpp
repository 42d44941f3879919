#include "engine/support/flat_map.hpp"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>

namespace vaz {
namespace {

// Random adds, replacements, lookups and erasures, side by side with the ordered map it stands
// for, with keys coming in and out of order.
TEST(FlatMap, BehavesAsTheOrderedMap) {
  std::mt19937 rng(11);
  FlatMap<int, std::string> flat;
  std::map<int, std::string> map;
  for (int step = 0; step < 2000; ++step) {
    const int key = static_cast<int>(rng() % 64) - 32;
    const std::string value = std::to_string(rng() % 1000);
    switch (rng() % 4) {
      case 0:
        EXPECT_EQ(flat.try_emplace(key, value).second, map.try_emplace(key, value).second);
        break;
      case 1:
        flat.insert_or_assign(key, value);
        map.insert_or_assign(key, value);
        break;
      case 2:
        flat[key] += value;
        map[key] += value;
        break;
      default:
        EXPECT_EQ(flat.erase(key), map.erase(key));
    }
    ASSERT_EQ(flat, map);
    EXPECT_EQ(flat.contains(key), map.contains(key));
    EXPECT_EQ(flat.lower_bound(key) - flat.begin(),
              std::distance(map.begin(), map.lower_bound(key)));
  }
  auto copy = map;
  EXPECT_EQ(FlatMap(std::move(copy)), map);
  EXPECT_THROW((void)flat.at(99), std::out_of_range);
}

}  // namespace
}  // namespace vaz
