/*
 * Checks the item name search over GameData. Hits match the trimmed query without regard to case,
 * are ordered by name length in bytes, then by name bytes, then by pageid, and stop at the limit.
 * A frozen snapshot answers through the name index it keeps, while a plain copy has its index
 * built into an optional held by the caller. Hits can afterwards take the highest game id that the
 * builds store records for their name key.
 */
#include "app/commands/wiki_item_search.hpp"

#include <gtest/gtest.h>

#include "app/db/builds_db.hpp"
#include "tests/app/db/db_fixture.hpp"

namespace vaz {
namespace {

GameData game_with(std::vector<std::pair<int64_t, std::string>> names) {
  GameData game;
  for (auto& [pageid, name] : names) {
    Item item;
    item.pageid = pageid;
    item.name = name;
    // The icon is derived from the pageid (page 2 gets icon 20), so each hit's icon can be checked
    // without a table.
    item.icon_id = pageid * 10;
    item.slot = "HEAD";
    game.items.emplace(pageid, std::move(item));
  }
  return game;
}

std::vector<int64_t> pageids(const std::vector<WikiSearchHit>& hits) {
  std::vector<int64_t> ids;
  for (const auto& hit : hits) ids.push_back(hit.pageid);
  return ids;
}

TEST(WikiItemSearch, ShortestNameFirstByBytesThenNameThenPageId) {
  const GameData game = game_with({{1, "Alpha Caps"},
                                   {2, "Alpha Cap"},
                                   {3, "Cap"},
                                   {4, "Cap É"},   // 5 characters but 6 bytes
                                   {5, "Cap ab"},  // 6 bytes, and "a" sorts before "É"
                                   {6, "CAP"},
                                   {9, "Cap"},
                                   {8, "Cap"},
                                   {10, "Hat"}});
  const struct {
    std::string_view query;
    uint64_t limit;
    std::vector<int64_t> pageids;
  } cases[] = {
      {"cap", 60, {6, 3, 8, 9, 5, 4, 2, 1}},
      {"  CAP ", 1, {6}},
      {"cap", 0, {}},
      {"   ", 60, {}},
      {"caps", 60, {1}},
      {"z", 60, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(pageids(search_wiki_items(game, c.query, c.limit)), c.pageids) << c.query;
  }
  // A frozen snapshot searches through the index it keeps, with the same hits.
  const GameDataPtr frozen = freeze_game_data(game);
  EXPECT_EQ(pageids(search_wiki_items(*frozen, "cap", 60)), cases[0].pageids);
}

TEST(ItemNameIndex, ASnapshotKeepsOneIndexAndACopyBeingChangedGetsItsOwn) {
  const GameDataPtr frozen = freeze_game_data(game_with({{1, "Cap"}, {2, "Hat"}}));
  std::optional<ItemNameIndex> own;
  // For a frozen snapshot the kept index is returned and the optional is left empty, and a second
  // call returns the same object.
  const ItemNameIndex& kept = item_name_index_of(*frozen, own);
  EXPECT_FALSE(own);
  EXPECT_EQ(&item_name_index_of(*frozen, own), &kept);
  EXPECT_EQ(first_pageid(kept, "hat"), 2);
  // The copy may be changed after the snapshot's index was built: it never reads that index.
  GameData copy = *frozen;
  copy.items.erase(2);
  copy.items.emplace(3, Item{.pageid = 3, .name = "Hat"});
  EXPECT_EQ(first_pageid(item_name_index_of(copy, own), "hat"), 3);
  EXPECT_EQ(first_pageid(kept, "hat"), 2);
}

TEST(WikiItemSearch, HitsCarryTheHighestKnownIdOfTheirNameKey) {
  testing::TempDir dir;
  auto catalog = open_builds_db(dir / "builds.db");
  ASSERT_TRUE(catalog) << catalog.error();
  // The key 'alpha cap' has ids 900, 12 and 500, including one under the unrelated name "x", and
  // the highest, 900, wins.
  ASSERT_TRUE(catalog->exec(
      "INSERT INTO known_game_item(game_item_id, name, name_key) VALUES "
      "(900, 'Alpha Cap', 'alpha cap'), (12, 'alpha cap', 'alpha cap'), (500, 'x', 'alpha cap'),"
      "(7, 'Cap', 'cap')"));
  const GameData game = game_with({{1, "Alpha  CAP"}, {2, "Cap"}, {3, "Alpha Caps"}});
  auto hits = search_wiki_items(game, "cap", 60);
  add_known_game_ids(hits, *catalog);
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0], (WikiSearchHit{2, "Cap", 20, "HEAD", 7}));
  // "Alpha  CAP", with two blanks and capitals, still receives 900. "Alpha Caps" has no recorded
  // key and gets no id.
  EXPECT_EQ(hits[1], (WikiSearchHit{1, "Alpha  CAP", 10, "HEAD", 900}));
  EXPECT_EQ(hits[2], (WikiSearchHit{3, "Alpha Caps", 30, "HEAD", std::nullopt}));
}

}  // namespace
}  // namespace vaz
