/*
 * Tests the known-game-item store. A fixture opens a fresh builds database in a temporary
 * directory, builds an item catalog from fixed rows and a name index from that catalog, and wraps
 * upsert, a one-row readback, raw SQL and search. The tests show that upserts skip rows lacking an
 * id or a name and take the page id and icon of the lowest-numbered matching item. They also show
 * that upserts keep stored values a new row lacks and roll back as a whole when one row fails. For
 * search, they show that it normalises the query like a name key, honours the _ and % wildcards,
 * returns hits in name order and applies its limit.
 */
#include "app/db/known_items.hpp"

#include <gtest/gtest.h>

#include "app/db/builds_db.hpp"
#include "tests/app/db/db_fixture.hpp"

namespace vaz {
namespace {

ItemCatalog items_named(
    std::vector<std::tuple<int64_t, std::string, std::optional<int64_t>>> rows) {
  ItemCatalog items;
  for (auto& [pageid, name, icon] : rows) {
    Item item;
    item.pageid = pageid;
    item.name = name;
    item.icon_id = icon;
    items.emplace(pageid, std::move(item));
  }
  return items;
}

// Members are initialised in declaration order, so dir_ exists before db_ opens a file in it, and
// items_ is filled before names_ is built from it.
class Catalog : public ::testing::Test {
 protected:
  // EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions returning
  // void.
  Connection open() {
    auto db = open_builds_db(dir_ / "builds.db");
    EXPECT_TRUE(db) << db.error();
    return std::move(*db);
  }
  // Every call shares the fixture's catalog and index, so a test that changes items_ must rebuild
  // names_ before upserting.
  Result<uint64_t> upsert(std::vector<CatalogRow> rows, std::string_view source = "lf") {
    return upsert_known_game_items(db_, rows, source, items_, names_);
  }
  // The stored row of one id as text: name|key|icon|page|source, nulls as "-".
  std::string row(int64_t id) {
    auto st = db_.prepare(
        "SELECT name || '|' || name_key || '|' || coalesce(icon_id, '-') || '|' || "
        "coalesce(pageid, '-') || '|' || source FROM known_game_item WHERE game_item_id=?1");
    EXPECT_TRUE(st);
    EXPECT_TRUE(st->bind(1, id));
    if (!st->step().value_or(false)) return "<none>";
    return read_column<std::string>(*st, 0).value_or("<unreadable>");
  }
  void exec(std::string_view sql) {
    auto done = db_.exec(std::string(sql));
    ASSERT_TRUE(done) << done.error();
  }
  std::vector<int64_t> search(std::string_view query, uint64_t limit = kDefaultSearchLimit) {
    auto found = search_known_game_items(db_, query, limit);
    EXPECT_TRUE(found) << found.error();
    std::vector<int64_t> ids;
    for (const auto& item : found.value_or(std::vector<KnownGameItem>{}))
      ids.push_back(item.game_item_id);
    return ids;
  }

  testing::TempDir dir_;
  Connection db_ = open();
  // Pages 40 and 12 differ only in case and a doubled blank, so both answer the name key "alpha
  // cap"; page 7 has no icon.
  ItemCatalog items_ = items_named(
      {{40, "Alpha  CAP", 400}, {12, "alpha cap", 120}, {7, "Beta Ring", std::nullopt}});
  ItemNameIndex names_ = build_item_name_index(items_);
};

TEST_F(Catalog, RowsWithoutAnIdOrANameAreSkippedAndNotCounted) {
  // Ids 0 and -3 and the empty name are each rejected, so nothing is written and the count stays
  // 0.
  EXPECT_EQ(upsert({{"Alpha Cap", 0, {}}, {"Alpha Cap", -3, {}}, {"", 5, {}}}), 0u);
  EXPECT_EQ(count_known_game_items(db_), 0);
  // The transaction was committed, not left open on the connection.
  EXPECT_TRUE(sqlite3_get_autocommit(db_.handle()));
  // In mixed input only the one valid row is counted.
  EXPECT_EQ(upsert({{"", 5, {}}, {"Beta Ring", 6, 66}}), 1u);
}

TEST_F(Catalog, NamesMatchTheLowestPageIdAndItsIcon) {
  ASSERT_EQ(upsert({{"ALPHA cap", 1001, {}}, {"Beta Ring", 1002, {}}, {"Nowhere", 1003, {}}},
                   kCatalogSourceInventory),
            3u);
  // "ALPHA cap" keys to "alpha cap", which pages 12 and 40 both match; 12 is lower, so its icon
  // 120 is stored.
  EXPECT_EQ(row(1001), "ALPHA cap|alpha cap|120|12|inventory");
  EXPECT_EQ(row(1002), "Beta Ring|beta ring|-|7|inventory");  // the item has no icon either
  EXPECT_EQ(row(1003), "Nowhere|nowhere|-|-|inventory");
}

TEST_F(Catalog, AStoredIconAndPageIdSurviveARowWithout) {
  // The stored row carries icon 77, page 12 and an old timestamp.
  exec(
      "INSERT INTO known_game_item VALUES (1001, 'Alpha Cap', 'alpha cap', 77, 12, 'lf', "
      "'2000-01-01 00:00:00')");
  items_.clear();  // the name now matches nothing, so the new row brings neither
  names_ = build_item_name_index(items_);
  ASSERT_EQ(upsert({{"Alpha Cap", 1001, {}}}, kCatalogSourceInventory), 1u);
  EXPECT_EQ(row(1001), "Alpha Cap|alpha cap|77|12|inventory");
  // The timestamp still moves forward although the name brought nothing new.
  auto st = db_.prepare("SELECT updated > '2000-01-01 00:00:00' FROM known_game_item");
  ASSERT_TRUE(st && st->step().value_or(false));
  EXPECT_EQ(read_column<int64_t>(*st, 0), 1);
  // A new icon does replace the stored one.
  ASSERT_EQ(upsert({{"Alpha Cap", 1001, 5}}), 1u);
  EXPECT_EQ(row(1001), "Alpha Cap|alpha cap|5|12|lf");
}

TEST_F(Catalog, AFailingRowUndoesTheWholeCall) {
  // The trigger aborts any insert named Boom, so the third row of the next upsert fails after the
  // first two were handled.
  exec(
      "INSERT INTO known_game_item VALUES (1, 'Old', 'old', NULL, NULL, 'lf', NULL);"
      "CREATE TRIGGER refuse BEFORE INSERT ON known_game_item WHEN NEW.name = 'Boom' "
      "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
  auto written = upsert({{"New", 1, {}}, {"Fresh", 2, {}}, {"Boom", 3, {}}});
  ASSERT_FALSE(written);
  EXPECT_NE(written.error().find("refused"), std::string::npos) << written.error();
  // Row 1 keeps its old name and row 2 is absent, so the call's earlier rows were undone; the
  // transaction is closed again afterwards.
  EXPECT_EQ(row(1), "Old|old|-|-|lf");
  EXPECT_EQ(row(2), "<none>");
  EXPECT_TRUE(sqlite3_get_autocommit(db_.handle()));
}

TEST_F(Catalog, SearchMatchesTheNameKeyWithWildcardsInNameOrder) {
  // Row 5's name key and row 7's name are raw bytes cast to text; row 7's key would otherwise
  // match the first query.
  exec(
      "INSERT INTO known_game_item(game_item_id, name, name_key) VALUES "
      "(1, 'Alpha Caps', 'alpha caps'), (2, 'Alpha Cap', 'alpha cap'), (3, 'Alpha-Cap', "
      "'alpha-cap'),"
      "(4, 'Beta', 'beta'), (5, 'Odd', CAST(X'FF' AS TEXT)), (6, 'Alpha Cap of Old', 'alpha cap of "
      "old');"
      "INSERT INTO known_game_item(game_item_id, name, name_key) SELECT 7, CAST(X'C3' AS TEXT), "
      "'alpha cap x'");
  const struct {
    std::string_view query;
    uint64_t limit;
    std::vector<int64_t> ids;
  } cases[] = {
      {" ALPHA   cap", 60, {2, 6, 1}},  // blanks and case as the name key makes them; 7 unreadable
      {"alpha_cap", 60, {2, 6, 1, 3}},  // "_" matches any one character
      {"a%p", 60, {2, 6, 1, 3}},
      {"", 2, {2, 6}},  // everything, first by name
      {"", 0, {}},
      {"beta", UINT64_MAX, {4}},  // a limit beyond the 64-bit signed range is no limit
  };
  // Expected ids follow name order: Alpha Cap (2), Alpha Cap of Old (6), Alpha Caps (1), Alpha-Cap
  // (3). A limit of 2 keeps the first two and a limit of 0 keeps none.
  for (const auto& c : cases)
    EXPECT_EQ(search(c.query, c.limit), c.ids) << c.query << " " << c.limit;
}

}  // namespace
}  // namespace vaz
