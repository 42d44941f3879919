/*
 * Checks the builds store that open_builds_db creates and reopens. It covers the tables, index and
 * seed rows written on first open, and how a reopen restores deleted seeds and corrects stale ones
 * while leaving user-edited and dimensioned rows alone. It also covers the cascades from build,
 * waiting on another connection's write lock during creation, and the choice of path from
 * environment variables. The helpers count and text each run a query that yields one row and read
 * its first column, so every check is one SQL statement. Each test works in its own TempDir, so no
 * store carries over between tests.
 */
#include "app/db/builds_db.hpp"

#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <optional>
#include <thread>

#include "app/db/wiki_db.hpp"
#include "engine/support/format.hpp"
#include "tests/app/db/db_fixture.hpp"

namespace vaz {
namespace {

using testing::ScopedEnv;
using testing::TempDir;

int64_t count(const Connection& db, std::string_view sql) {
  auto st = db.prepare(sql);
  EXPECT_TRUE(st) << st.error();
  EXPECT_TRUE(*st->step());
  return *read_column<int64_t>(*st, 0);
}

// Reads column 0 as optional text, so a SQL NULL comes back as "NULL" while an empty text stays
// "".
std::string text(const Connection& db, std::string_view sql) {
  auto st = db.prepare(sql);
  EXPECT_TRUE(st) << st.error();
  EXPECT_TRUE(*st->step());
  return read_column<std::optional<std::string>>(*st, 0)->value_or("NULL");
}

TEST(BuildsDb, FirstOpenCreatesTheSchemaAndSeeds) {
  TempDir dir;
  auto db = open_builds_db(dir / "builds.db");
  ASSERT_TRUE(db) << db.error();
  // These are the eleven tables a first open must create; build_extra is absent until a build is
  // saved.
  for (std::string_view table : {"data_version", "formula_version", "app_meta", "formula_table",
                                 "pet_equipment_rule", "build", "build_class", "build_equipment",
                                 "build_spell_tier", "build_wishlist", "known_game_item"}) {
    EXPECT_TRUE(table_exists(*db, table)) << table;
  }
  EXPECT_FALSE(table_exists(*db, "build_extra"));
  EXPECT_EQ(count(*db,
                  "SELECT COUNT(*) FROM sqlite_master WHERE type='index' AND "
                  "name='idx_known_game_item_namekey'"),
            1);
  // 24 seeded rules are undimensioned, belong to formula version 1, are unedited and keep
  // value_int NULL, so their values live in value_text.
  EXPECT_EQ(count(*db,
                  "SELECT COUNT(*) FROM formula_table WHERE dim1='' AND formula_version_id=1 AND "
                  "is_user_edited=0 AND value_int IS NULL"),
            24);
  EXPECT_EQ(count(*db, "SELECT COUNT(*) FROM pet_equipment_rule"), 1);
  EXPECT_EQ(count(*db, "SELECT COUNT(*) FROM app_meta"), 3);
  EXPECT_EQ(count(*db, "SELECT COUNT(*) FROM data_version WHERE label='dv1'"), 1);
  EXPECT_EQ(count(*db, "SELECT COUNT(*) FROM formula_version WHERE label='fv1'"), 1);
  // This seed is an empty text, which text() returns as "" rather than "NULL".
  EXPECT_EQ(
      text(*db, "SELECT value_text FROM formula_table WHERE formula_key='spell_tier_scaling'"), "");
  EXPECT_EQ(text(*db, "SELECT notes FROM pet_equipment_rule"), "plan §14 / Pet Guide");
  // The open switches the file to write-ahead logging, turns on foreign keys, which the cascade
  // test relies on, and sets a 5000 ms busy wait.
  EXPECT_EQ(text(*db, "PRAGMA journal_mode"), "wal");
  EXPECT_EQ(count(*db, "PRAGMA foreign_keys"), 1);
  EXPECT_EQ(count(*db, "PRAGMA busy_timeout"), 5000);
}

TEST(BuildsDb, SeedsReturnAndCorrectionsSpareEditedAndDimensionedRows) {
  TempDir dir;
  const auto path = dir / "builds.db";
  {
    // The connection closes at the end of this scope, so the reopen below runs seeding and
    // corrections on the tampered file.
    auto db = open_builds_db(path);
    ASSERT_TRUE(db) << db.error();
    // This sets up one case per statement: a deleted seed, a changed value, an outdated cap, a
    // user-edited row, a stale model, a stale status and description, two dimensioned stat_cap
    // copies and an emptied pet rule table.
    ASSERT_TRUE(db->exec(R"sql(
DELETE FROM formula_table WHERE formula_key = 'resist_cap';
UPDATE formula_table SET value_text = '40' WHERE formula_key = 'buff_slot_cap';
UPDATE formula_table SET value_text = '255' WHERE formula_key = 'stat_cap';
UPDATE formula_table SET value_text = 'BEST_OF', is_user_edited = 1 WHERE formula_key = 'multi_class_hp_combine';
UPDATE formula_table SET value_text = 'THOUGHT_EXPERIMENT' WHERE formula_key = 'hp_model';
UPDATE formula_table SET verification_status = 'NEEDS_INGAME_TEST', description = 'old'
  WHERE formula_key = 'class_attr_combine';
INSERT INTO formula_table (formula_key, dim1, dim2, dim3, value_text, verification_status)
  VALUES ('stat_cap', '', 'WAR', '', '255', 'MANUAL_OVERRIDE'), ('stat_cap', '', '', 'x', '255', 'MANUAL_OVERRIDE');
DELETE FROM pet_equipment_rule;
)sql"));
  }
  auto db = open_builds_db(path);
  ASSERT_TRUE(db) << db.error();
  // The deleted resist_cap seed is written again on reopen.
  EXPECT_EQ(text(*db, "SELECT value_text FROM formula_table WHERE formula_key='resist_cap'"),
            "1000");
  // The changed, unedited buff_slot_cap value is left as written.
  EXPECT_EQ(text(*db, "SELECT value_text FROM formula_table WHERE formula_key='buff_slot_cap'"),
            "40");
  // The undimensioned stat_cap row is corrected from 255 to 510 with a new status, while the two
  // rows with dim2 or dim3 set keep 255, so the count below is 2.
  EXPECT_EQ(text(*db,
                 "SELECT value_text || ' ' || verification_status FROM formula_table WHERE "
                 "formula_key='stat_cap' AND dim2='' AND dim3=''"),
            "510 PARTIALLY_VERIFIED");
  EXPECT_EQ(
      count(*db,
            "SELECT COUNT(*) FROM formula_table WHERE formula_key='stat_cap' AND value_text='255'"),
      2);
  // is_user_edited=1 keeps this row out of the correction, so BEST_OF survives.
  EXPECT_EQ(
      text(*db, "SELECT value_text FROM formula_table WHERE formula_key='multi_class_hp_combine'"),
      "BEST_OF");
  EXPECT_EQ(
      text(*db,
           "SELECT value_text || '|' || source FROM formula_table WHERE formula_key='hp_model'"),
      "ESTIMATOR|community stat-estimator spreadsheet v0.1.4 (imported by its curve import "
      "script)");
  EXPECT_EQ(text(*db,
                 "SELECT value_text || ' ' || verification_status || ' ' || description FROM "
                 "formula_table "
                 "WHERE formula_key='class_attr_combine'"),
            "SUM PARTIALLY_VERIFIED multiclass attribute combine: race base + each class's +30 "
            "points, additive");
  // The emptied pet rule table is seeded again with its single row.
  EXPECT_EQ(count(*db, "SELECT COUNT(*) FROM pet_equipment_rule"), 1);
}

TEST(BuildsDb, ConstraintsAndCascades) {
  TempDir dir;
  auto db = open_builds_db(dir / "builds.db");
  ASSERT_TRUE(db) << db.error();
  // The insert fails because 'GUESSED' is not an accepted verification status.
  EXPECT_FALSE(db->exec(
      "INSERT INTO formula_table (formula_key, verification_status) VALUES ('k', 'GUESSED')"));
  // This fills one row in each child table of build 1 and then deletes the build; with foreign
  // keys on, the delete cascades, so the four child counts sum to 0.
  ASSERT_TRUE(db->exec(R"sql(
INSERT INTO build (id, name) VALUES (1, 'Tank');
INSERT INTO build_class VALUES (1, 1, 'WAR');
INSERT INTO build_equipment (build_id, slot, item_pageid) VALUES (1, 'HEAD', 5);
INSERT INTO build_spell_tier (build_id, spell_name_canonical) VALUES (1, 'courage');
INSERT INTO build_wishlist (build_id, item_name_canonical) VALUES (1, 'cap');
DELETE FROM build WHERE id = 1;
)sql"));
  EXPECT_EQ(
      count(*db,
            "SELECT (SELECT COUNT(*) FROM build_class) + (SELECT COUNT(*) FROM build_equipment) + "
            "(SELECT COUNT(*) FROM build_spell_tier) + (SELECT COUNT(*) FROM build_wishlist)"),
      0);
}

// Whether thread `tid` of this process is in the kernel's sleep call, where SQLite's busy wait
// sleeps between its tries; none when that cannot be read.
std::optional<bool> sleeping(pid_t tid) {
  // A thread's syscall file starts with the number of the call it is blocked in; if no number can
  // be read, for example when /proc is absent or the thread is running, the result is nullopt.
  std::ifstream state(vaz::format("/proc/self/task/{}/syscall", tid));
  long call = -1;
  if (!(state >> call)) return std::nullopt;
  return call == SYS_clock_nanosleep || call == SYS_nanosleep;
}

// A planner opening a new store that another planner is creating (it holds the new file's write
// lock) waits for it, as for every other write, instead of being refused at once.
TEST(BuildsDb, OpeningAStoreAnotherPlannerIsCreatingWaitsForIt) {
  // Probing this thread tells whether thread states can be read at all; without them the loop
  // below could not see the planner wait.
  if (!sleeping(static_cast<pid_t>(::gettid()))) GTEST_SKIP() << "no thread states to read";
  TempDir dir;
  const auto path = dir / "builds.db";
  // The creator opens the bare file without schema setup and takes the write lock, so the file
  // exists but is empty and locked when the planner opens it.
  auto creator = Connection::open(path.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  ASSERT_TRUE(creator && creator->exec("BEGIN IMMEDIATE"));
  // tid and done are atomic because the main thread polls them while the planner writes them;
  // opened is only read after join.
  std::atomic<pid_t> tid = 0;
  std::atomic<bool> done = false;
  std::optional<Result<Connection>> opened;
  std::thread planner([&] {
    tid = static_cast<pid_t>(::gettid());
    opened.emplace(open_builds_db(path));
    done = true;
  });
  // The creator finishes once the planner waits for it, or once the planner gave up without.
  while (!done && !(tid != 0 && sleeping(tid).value_or(false))) std::this_thread::yield();
  // Committing releases the lock, so the planner's busy wait can go on to build the schema.
  ASSERT_TRUE(creator->exec("COMMIT"));
  planner.join();
  ASSERT_TRUE(*opened) << opened->error();
  // WAL mode and the seeded pet rule show that the planner, not the creator, completed the setup
  // after waiting.
  EXPECT_EQ(text(**opened, "PRAGMA journal_mode"), "wal");
  EXPECT_EQ(count(**opened, "SELECT COUNT(*) FROM pet_equipment_rule"), 1);
}

TEST(BuildsDb, PathRules) {
  TempDir dir;
  {
    // A VAZ_BUILDS_DB path in a missing folder is used as given: the open fails with SQLite's
    // message, and no folder is created.
    ScopedEnv builds("VAZ_BUILDS_DB", (dir / "nowhere" / "builds.db").string());
    EXPECT_EQ(builds_db_path(), dir / "nowhere" / "builds.db");
    auto db = open_builds_db();
    ASSERT_FALSE(db);
    EXPECT_EQ(db.error(),
              (dir / "nowhere" / "builds.db").string() + ": unable to open database file");
    EXPECT_FALSE(std::filesystem::exists(dir / "nowhere"));
  }
  {
    // With VAZ_BUILDS_DB unset, the path falls under LOCALAPPDATA, and builds_db_path itself
    // creates the folder before any open.
    ScopedEnv builds("VAZ_BUILDS_DB", std::nullopt);
    ScopedEnv local("LOCALAPPDATA", (dir / "local").string());
    EXPECT_EQ(builds_db_path(), dir / "local" / "VAZVedovad" / "builds.db");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "local" / "VAZVedovad"));
    ASSERT_TRUE(open_builds_db());
    EXPECT_TRUE(std::filesystem::exists(dir / "local" / "VAZVedovad" / "builds.db"));
  }
  {
    // A file: URI in the variable reaches SQLite as a URI, so mode=rwc lets it create uri.db.
    ScopedEnv builds("VAZ_BUILDS_DB", "file:" + (dir / "uri.db").string() + "?mode=rwc");
    ASSERT_TRUE(open_builds_db());
    EXPECT_TRUE(std::filesystem::exists(dir / "uri.db"));
  }
}

}  // namespace
}  // namespace vaz
