#include "app/commands/farm_list.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "tests/app/db/db_fixture.hpp"

namespace vaz {
namespace {

// Loose column kinds, so a level can be stored as a number and a mob name as null.
constexpr std::string_view kDrops = R"sql(
CREATE TABLE drops(item_name, mob_name, rarity);
CREATE TABLE mobs(name, zone, level);
INSERT INTO drops VALUES
  ('Shaman''s Mask', 'a bog troll', 'rare'),
  ('Shaman''s Mask', 'a wisp', NULL),
  ('Shaman`s Mask', 'Grimjaw', 'common'),
  ('Iron Ring', 'a bog troll', 'common'),
  ('Iron Ring', NULL, 'common'),
  ('Iron Ring', 'a rat', 5),
  ('Cloak', 'Grimjaw', 'rare');
INSERT INTO mobs VALUES
  ('a bog troll', 'Murkwater', '12'),
  ('Grimjaw', 'Murkwater', 20),
  ('Grimjaw', 'Old Keep', 'boss'),
  ('a rat', 'Sewers', '1');
)sql";

TEST(FarmList, DropsOfTheNamedItemsWithTheirMobs) {
  const Connection wiki = testing::memory_db(kDrops);
  const std::vector<std::string> names = {"Shaman`s Mask", "Iron Ring", "Shaman's Mask", "cloak"};
  auto rows = load_farm_rows(wiki, names);
  ASSERT_TRUE(rows) << rows.error();
  const std::vector<FarmRow> expected = {
      // the stored texts, either quote character; a number as level reads as its digits
      {"Iron Ring", "a bog troll", "common", "Murkwater", "12"},
      {"Shaman's Mask", "a bog troll", "rare", "Murkwater", "12"},
      {"Shaman's Mask", "a wisp", std::nullopt, std::nullopt, std::nullopt},
      {"Shaman`s Mask", "Grimjaw", "common", "Murkwater", "20"},
      {"Shaman`s Mask", "Grimjaw", "common", "Old Keep", "boss"},
  };
  // Left out: the null mob, the numeric rarity, and "cloak" in the wrong letter case. Rows of one
  // item and mob (Grimjaw's two mobs rows) have no order of their own.
  const auto by_item_and_mob = [](const FarmRow& a, const FarmRow& b) {
    return std::tie(a.item, a.mob) < std::tie(b.item, b.mob);
  };
  EXPECT_TRUE(std::is_sorted(rows->begin(), rows->end(), by_item_and_mob));
  auto sorted = *rows;
  std::sort(sorted.begin(), sorted.end(), [](const FarmRow& a, const FarmRow& b) {
    return std::tie(a.item, a.mob, a.zone) < std::tie(b.item, b.mob, b.zone);
  });
  EXPECT_EQ(sorted, expected);
}

TEST(FarmList, FailsWithTheDatabaseMessageWithoutItsTables) {
  const Connection wiki = testing::memory_db("CREATE TABLE drops(item_name, mob_name, rarity);");
  const std::vector<std::string> names = {"Cloak"};
  auto rows = load_farm_rows(wiki, names);
  ASSERT_FALSE(rows);
  EXPECT_NE(rows.error().find("no such table: mobs"), std::string::npos) << rows.error();
  EXPECT_EQ(load_farm_rows(wiki, {}), std::vector<FarmRow>{});
}

}  // namespace
}  // namespace vaz
