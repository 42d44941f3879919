#include "engine/support/flat_map.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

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

// Rows in key order, shuffled, or in reverse give the map that taking them one by one in row order
// gives: the first row of a key, with each later row of the key folded in, in row order; group_rows
// keeps each key's items in row order.
TEST(FlatMap, FromRowsInAnyOrderFoldsEachKeyInRowOrder) {
  std::mt19937 rng(5);
  std::vector<std::pair<int, std::string>> rows;
  for (int i = 0; i < 300; ++i) rows.emplace_back(i / 3, std::to_string(i));
  for (int arrangement = 0; arrangement < 3; ++arrangement) {
    if (arrangement == 1) std::ranges::shuffle(rows, rng);
    if (arrangement == 2) std::ranges::reverse(rows);
    std::map<int, std::string> folded;
    std::map<int, std::vector<std::string>> grouped;
    for (const auto& [key, value] : rows) {
      if (auto [at, added] = folded.try_emplace(key, value); !added) at->second += "," + value;
      grouped[key].push_back(value);
    }
    auto copy = rows;
    const auto flat = FlatMap<int, std::string>::from_rows(
        std::move(copy), [](std::string& kept, std::string&& later) { kept += "," + later; });
    EXPECT_EQ(flat, folded) << "arrangement " << arrangement;
    copy = rows;
    EXPECT_EQ(group_rows(std::move(copy)), grouped) << "arrangement " << arrangement;
  }
  EXPECT_TRUE((FlatMap<int, int>::from_rows({}, [](int&, int) {}).empty()));
}

}  // namespace
}  // namespace vaz
