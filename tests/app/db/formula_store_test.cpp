#include "app/db/formula_store.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/db/builds_db.hpp"
#include "tests/app/db/db_fixture.hpp"
#include "tests/app/db/store_rows.hpp"

namespace vaz {
namespace {

class FormulaStore : public ::testing::Test {
 protected:
  Connection open() {
    auto db = open_builds_db(dir_ / "builds.db");
    EXPECT_TRUE(db) << db.error();
    return std::move(*db);
  }
  std::string cell(std::string_view sql) {
    auto st = db_.prepare(sql);
    EXPECT_TRUE(st) << st.error();
    if (!st || !st->step().value_or(false)) return "<none>";
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st->handle(), 0));
    return text ? text : "<null>";
  }
  std::optional<FormulaEntry> entry(std::string_view key) {
    auto list = list_formula_entries(db_);
    EXPECT_TRUE(list) << list.error();
    for (auto& e : *list) {
      if (e.formula_key == key) return e;
    }
    return std::nullopt;
  }

  testing::TempDir dir_;
  Connection db_ = open();
};

TEST_F(FormulaStore, AnEditIsStoredMarkedAndLoggedOnce) {
  ASSERT_TRUE(store_formula_edit(db_, "stat_cap", "600", "MANUAL_OVERRIDE", "edit stat_cap @ t1"));
  EXPECT_EQ(
      entry("stat_cap"),
      (FormulaEntry{"stat_cap", "600", "buffed attribute hard cap (STR..CHA)", "MANUAL_OVERRIDE",
                    "game community chat server, community-reported 2026-07-21", true}));
  EXPECT_EQ(cell("SELECT quote(value_int) FROM formula_table WHERE formula_key='stat_cap'"),
            "NULL");
  // A second edit in the same second has the same label: the value is stored, the log keeps one
  // row.
  ASSERT_TRUE(store_formula_edit(db_, "stat_cap", " 7 ", "VERIFIED_INGAME", "edit stat_cap @ t1"));
  EXPECT_EQ(entry("stat_cap")->value, " 7 ");
  EXPECT_EQ(entry("stat_cap")->verification_status, "VERIFIED_INGAME");
  EXPECT_EQ(cell("SELECT count(*) FROM formula_version WHERE label='edit stat_cap @ t1' AND "
                 "notes='user edit'"),
            "1");
  // Reopening runs the corrections, which never touch an edited row.
  db_ = open();
  EXPECT_EQ(entry("stat_cap")->value, " 7 ");
}

TEST_F(FormulaStore, OnlyUndimensionedRowsOfTheKeyChange) {
  ASSERT_TRUE(
      db_.exec("INSERT INTO formula_table(formula_key, dim1, value_text, verification_status) "
               "VALUES ('stat_cap', 'WAR', '300', 'WIKI_CONFIRMED')"));
  // Only the undimensioned stat_cap row is edited; the WAR row keeps 300.
  ASSERT_TRUE(store_formula_edit(db_, "stat_cap", "600", "MANUAL_OVERRIDE", "a"));
  EXPECT_EQ(
      cell("SELECT value_text FROM formula_table WHERE formula_key='stat_cap' AND dim1='WAR'"),
      "300");
  auto list = list_formula_entries(db_);
  ASSERT_TRUE(list);
  // Dimensioned rows are not listed, so stat_cap appears once.
  EXPECT_EQ(std::ranges::count(*list, std::string("stat_cap"), &FormulaEntry::formula_key), 1);

  const auto table = testing::store_rows(db_).at("formula_table");
  // An edit of an unknown key succeeds but changes no row.
  ASSERT_TRUE(store_formula_edit(db_, "no_such_rule", "1", "MANUAL_OVERRIDE", "b"));
  EXPECT_EQ(testing::store_rows(db_).at("formula_table"), table);
}

TEST_F(FormulaStore, AFailedUpdateLeavesNoLog) {
  ASSERT_TRUE(
      db_.exec("CREATE TRIGGER no_edit BEFORE UPDATE ON formula_table BEGIN SELECT RAISE(ABORT, "
               "'nope'); END"));
  const auto before = testing::store_rows(db_);
  // The trigger fails the update, and the snapshot shows that the log row was not written either.
  EXPECT_EQ(store_formula_edit(db_, "stat_cap", "600", "MANUAL_OVERRIDE", "c"),
            Result<void>(fail((dir_ / "builds.db").string() + ": nope")));
  EXPECT_EQ(testing::store_rows(db_), before);
}

TEST_F(FormulaStore, ListIsByStatusThenKeyAndSkipsUnreadableRows) {
  // With value_text NULL, the entry shows value_int as text, here "42".
  ASSERT_TRUE(db_.exec(
      "UPDATE formula_table SET value_text=NULL, value_int=42 WHERE formula_key='resist_cap'"));
  // A non-text description makes hp_model unreadable, so 24 seeded rules give 23 entries.
  ASSERT_TRUE(db_.exec("UPDATE formula_table SET description=x'00' WHERE formula_key='hp_model'"));
  auto list = list_formula_entries(db_);
  ASSERT_TRUE(list);
  EXPECT_EQ(list->size(), 23u);
  EXPECT_TRUE(std::ranges::is_sorted(*list, {}, [](const FormulaEntry& e) {
    return std::pair(e.verification_status, e.formula_key);
  }));
  EXPECT_EQ(entry("resist_cap")->value, "42");
  EXPECT_EQ(entry("spell_tier_scaling")->value, "");
  EXPECT_EQ(
      to_json(*entry("multi_class_skill_combine")),
      R"({"formula_key":"multi_class_skill_combine","value":"BEST_OF","description":"multiclass skill combine",)"
      R"("verification_status":"NEEDS_INGAME_TEST","source":"plan §4.7 gap 7","is_user_edited":false})");
}

TEST_F(FormulaStore, TimeTextIsTheStoreClock) {
  const std::string now = store_time_text(db_);
  // Only the shape is checked: 19 characters with a space at index 10, between date and time.
  EXPECT_EQ(now.size(), 19u) << now;
  EXPECT_EQ(now[10], ' ');
}

}  // namespace
}  // namespace vaz
