/*
 * Tests load_items and query_items_json against in-memory stores. load_items reads the items table
 * and its side tables of classes, stats, slots, races and deities into a catalogue keyed by page
 * id. query_items_json must give the same answer as filtering that catalogue by class.
 * kItemColumns and kSideTables hold the full schema, and with joins schema text and rows into one
 * script for memory_db. Unreadable main rows are skipped, while a bad side row or a missing
 * required side table fails the whole load with a column message.
 */
#include "app/db/items.hpp"

#include <gtest/gtest.h>

#include "app/commands/item_queries.hpp"
#include "engine/resolve/classes_and_gear.hpp"
#include "engine/support/json_writer.hpp"
#include "tests/app/db/db_fixture.hpp"

namespace vaz {
namespace {

using testing::memory_db;

// This is the full items schema, including the optional columns such as required_level, weight and
// size.
constexpr std::string_view kItemColumns = R"sql(
CREATE TABLE items(pageid INTEGER, name TEXT, slot TEXT, ac INTEGER, dmg INTEGER, atk_delay INTEGER,
  weapon_skill TEXT, haste_pct INTEGER, worn_effect TEXT, focus_effect TEXT, click_effect TEXT, era TEXT,
  required_level INTEGER, recommended_level INTEGER, icon_id INTEGER, flags TEXT, weight REAL, size TEXT,
  merchant_value TEXT);
)sql";

// This is the full set of side tables, two of which the load can do without.
constexpr std::string_view kSideTables = R"sql(
CREATE TABLE item_classes(pageid INTEGER, class TEXT);
CREATE TABLE item_stats(pageid INTEGER, stat TEXT, value INTEGER);
CREATE TABLE item_slots(pageid INTEGER, slot TEXT);
CREATE TABLE item_races(pageid INTEGER, race TEXT);
CREATE TABLE item_deity(pageid INTEGER, deity TEXT);
)sql";

// Concatenates the parts into one script; rows defaults to none.
std::string with(std::string_view a, std::string_view b, std::string_view rows = "") {
  return std::string(a) + std::string(b) + std::string(rows);
}

TEST(LoadItems, ReadsEveryFieldAndTheSideTables) {
  auto db = memory_db(with(kItemColumns, kSideTables, R"sql(
INSERT INTO items VALUES (20, 'Rusty Blade', 'PRIMARY', NULL, 8, 30, '1H Slashing', 5, NULL, 'Focus A', 'Click B',
  'Classic', 10, 15, 1200, '', 2.5, '', '');
INSERT INTO items VALUES (10, 'Cloth Cap', 'HEAD', 2, NULL, NULL, NULL, NULL, 'Worn C', NULL, NULL, NULL,
  NULL, NULL, NULL, 'MAGIC NODROP', NULL, 'SMALL', '1pp');
INSERT INTO item_classes VALUES (20, 'WAR'), (20, 'pal'), (10, 'ALL'), (99, 'WAR');
INSERT INTO item_stats VALUES (20, 'STR', 3), (20, 'AGI', 1), (20, 'STR', 4), (99, 'HP', 5), (10, 'HP', 1),
  (20, 'AGI', 2);
INSERT INTO item_slots VALUES (20, 'Primary'), (20, 'secondary');
INSERT INTO item_races VALUES (20, 'Human<BR>'), (20, 'Gnome<BR><BR>'), (20, 'Troll<BR> '), (20, 'except');
INSERT INTO item_deity VALUES (10, 'Agnostic');
)sql"));
  auto items = load_items(db);
  ASSERT_TRUE(items) << items.error();
  ASSERT_EQ(items->size(), 2u);
  // The JSON shows the load rules: classes and slots keep their case, races lose trailing '<BR>'
  // runs but not one followed by a space, the last stat row per name wins (STR 4, AGI 2), page 99
  // rows with no item are dropped, and empty flags and merchant value become null while an empty
  // size stays "".
  EXPECT_EQ(
      to_json(items->at(20)),
      R"({"pageid":20,"name":"Rusty Blade","icon_id":1200,"slot":"PRIMARY","slots":["Primary","secondary"],)"
      R"("classes":["WAR","pal"],"races":["Human","Gnome","Troll<BR> ","except"],"deities":[],"ac":null,)"
      R"("dmg":8,"atk_delay":30,"weapon_skill":"1H Slashing","haste_pct":5,"required_level":10,)"
      R"("recommended_level":15,"stats":{"AGI":2,"STR":4},"worn_effect":null,"focus_effect":"Focus A",)"
      R"("click_effect":"Click B","era":"Classic","flags":null,"weight":2.5,"size":"","merchant_value":null})");
  const Item& cap = items->at(10);
  EXPECT_EQ(cap.flags, "MAGIC NODROP");
  EXPECT_EQ(cap.merchant_value, "1pp");
  EXPECT_EQ(cap.deities, std::vector<std::string>{"Agnostic"});
  EXPECT_EQ(cap.stats, (StatMap{{"HP", 1}}));
  EXPECT_EQ(cap.weight, std::nullopt);
}

TEST(LoadItems, OptionalColumnsAndTables) {
  // Without required_level and weight both pairs read as null, even though size exists.
  auto db = memory_db(with(R"sql(
CREATE TABLE items(pageid INTEGER, name TEXT, slot TEXT, ac INTEGER, dmg INTEGER, atk_delay INTEGER,
  weapon_skill TEXT, haste_pct INTEGER, worn_effect TEXT, focus_effect TEXT, click_effect TEXT, era TEXT,
  recommended_level INTEGER, icon_id INTEGER, flags TEXT, size TEXT, merchant_value TEXT);
CREATE TABLE item_classes(pageid INTEGER, class TEXT);
CREATE TABLE item_stats(pageid INTEGER, stat TEXT, value INTEGER);
CREATE TABLE item_races(pageid INTEGER, race TEXT);
)sql",
                           R"sql(
INSERT INTO items VALUES (1, 'Stone', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 7, NULL, NULL,
  'TINY', NULL);
)sql"));
  auto items = load_items(db);
  ASSERT_TRUE(items) << items.error();
  const Item& stone = items->at(1);
  EXPECT_EQ(stone.required_level, std::nullopt);
  EXPECT_EQ(stone.recommended_level, std::nullopt);
  EXPECT_EQ(stone.size, std::nullopt);
  // Without item_slots the slot list is empty.
  EXPECT_TRUE(stone.slots.empty());
}

TEST(LoadItems, UnreadableMainRowsAreSkippedAndTheLastDuplicateWins) {
  auto db = memory_db(with(kItemColumns, kSideTables, R"sql(
INSERT INTO items (pageid, name) VALUES (1, NULL), (2, 'First'), (2, 'Second'), ('three', 'Text id');
INSERT INTO items (pageid, name, ac) VALUES (4, 'Text ac', 'ten'), (5, 'Real ac', 1.5);
)sql"));
  auto items = load_items(db);
  ASSERT_TRUE(items) << items.error();
  // Page 1 has no name, 'three' is no integer id, and pages 4 and 5 hold text or a real in ac, so
  // all are skipped, and page 2's second row replaces its first.
  ASSERT_EQ(items->size(), 1u);
  EXPECT_EQ(items->at(2).name, "Second");
}

TEST(LoadItems, SideTablesAreAllOrNothing) {
  struct Case {
    std::string_view name, sql, error;
  };
  const Case cases[] = {
      {"null class", "INSERT INTO item_classes VALUES (1, NULL);",
       "column 1 (class) holds null, expected text"},
      {"text stat value", "INSERT INTO item_stats VALUES (1, 'STR', 'three');",
       "column 2 (value) holds text, expected an integer"},
      {"null race", "INSERT INTO item_races VALUES (1, NULL);",
       "column 1 (race) holds null, expected text"},
      {"real slot page id", "INSERT INTO item_slots VALUES (1.5, 'HEAD');",
       "column 0 (pageid) holds a real, expected an integer"},
      {"no item_races", "DROP TABLE item_races;", "no such table: item_races"},
      {"no item_classes", "DROP TABLE item_classes;", "no such table: item_classes"},
      {"unusable item_deity", "DROP TABLE item_deity; CREATE TABLE item_deity(pageid INTEGER);",
       "no such column: deity"},
  };
  // Each case starts from one item and breaks one side table; the error is the bare message with
  // no path.
  for (const auto& c : cases) {
    auto db = memory_db(
        with(kItemColumns, kSideTables, "INSERT INTO items (pageid, name) VALUES (1, 'Cap');"));
    ASSERT_TRUE(db.exec(std::string(c.sql)));
    auto items = load_items(db);
    ASSERT_FALSE(items) << c.name;
    EXPECT_EQ(items.error(), c.error) << c.name;
  }
  auto no_items = memory_db(kSideTables);
  // Without the items table there is nothing to load, so the load fails.
  EXPECT_EQ(load_items(no_items).error(), "no such table: items");
  // item_slots and item_deity may be missing altogether.
  auto bare = memory_db(
      with(kItemColumns, kSideTables,
           "DROP TABLE item_slots; DROP TABLE item_deity; INSERT INTO items (pageid, name) VALUES "
           "(1, 'Cap');"));
  auto items = load_items(bare);
  ASSERT_TRUE(items) << items.error();
  EXPECT_EQ(items->size(), 1u);
}

// query_items reads the tables in step when they are in page-id order and loads the whole
// catalogue otherwise; whichever way it goes, its answer is the catalogue's, or the load's error.
TEST(QueryItems, StreamedAnswerIsTheLoadedCatalogues) {
  constexpr std::string_view kItems = R"sql(
INSERT INTO items (pageid, name, ac) VALUES (1, NULL, NULL), (2, 'First', NULL), (2, 'Second', 3),
  (3, 'Kept', NULL), (3, 'Dropped', 'ten'), ('x', 'Text id', NULL), (5, 'Ring', NULL), (9, 'Last', 1);
INSERT INTO item_classes VALUES (0, 'WAR'), (2, 'WAR'), (2, 'CLR'), (4, 'WAR'), (5, 'ALL'), (9, 'CLR');
INSERT INTO item_stats VALUES (2, 'STR', 1), (2, 'AGI', 4), (2, 'STR', 7), (3, 'HP', 5), (12, 'HP', 1);
INSERT INTO item_slots VALUES (2, 'PRIMARY'), (9, 'EAR');
INSERT INTO item_races VALUES (2, 'Human<BR><BR>'), (5, 'NONE');
INSERT INTO item_deity VALUES (9, 'Gloam');
)sql";
  struct Case {
    std::string_view name, extra_sql;
  };
  // The cases vary row order, side rows with no item, unreadable side rows and missing tables.
  const Case cases[] = {
      {"in page-id order", ""},
      {"items out of order", "INSERT INTO items (pageid, name) VALUES (4, 'Late');"},
      {"a side table out of order", "INSERT INTO item_stats VALUES (1, 'STA', 2);"},
      {"a side row without an item", "INSERT INTO item_deity VALUES (7, 'Nobody');"},
      {"an unreadable side row", "INSERT INTO item_races VALUES (9, NULL);"},
      {"an unreadable side row of no item", "INSERT INTO item_classes VALUES (99, NULL);"},
      {"no optional tables", "DROP TABLE item_slots; DROP TABLE item_deity;"},
      {"no item_stats", "DROP TABLE item_stats;"},
  };
  for (const auto& c : cases) {
    auto db = memory_db(with(kItemColumns, kSideTables, kItems));
    ASSERT_TRUE(db.exec(std::string(c.extra_sql))) << c.name;
    // Each case is checked with no class filter, one class and two classes.
    for (const std::vector<std::string>& classes :
         {std::vector<std::string>{}, std::vector<std::string>{"WAR"},
          std::vector<std::string>{"CLR", "ENC"}}) {
      const auto loaded = load_items(db);
      const auto answer = query_items_json(db, classes);
      // When the load fails, the query must fail with the same message.
      if (!loaded) {
        ASSERT_FALSE(answer) << c.name;
        EXPECT_EQ(answer.error(), loaded.error()) << c.name;
        continue;
      }
      std::string want = "[";
      for (const auto& [pageid, item] : *loaded) {
        // The expected answer filters the loaded catalogue in page-id order with classes_can_use
        // and joins the kept items with commas.
        if (!classes.empty() && !classes_can_use(item.classes, classes)) continue;
        if (want.size() > 1) want += ',';
        append_item_json(want, item);
      }
      want += ']';
      ASSERT_TRUE(answer) << c.name << ": " << answer.error();
      EXPECT_EQ(*answer, want) << c.name;
    }
  }
}

}  // namespace
}  // namespace vaz
