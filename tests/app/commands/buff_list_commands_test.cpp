/*
 * Tests the two buff-list commands, external_receivable and list_other_buffs, first by calling
 * them directly on in-memory databases built from SQL text, then by name through dispatch against
 * a database file that VAZ_WIKI_DB points at. The table-driven test pairs each schema with the
 * JSON each command should answer, or with the failure it should report, compared through json_of
 * so that errors and answers sit side by side. The file tests use a fixture that gives each test a
 * scratch folder and puts VAZ_WIKI_DB back as it was, so that the path set inside one test never
 * leaks into the next.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/commands/buff_lists.hpp"
#include "app/db/wiki_db.hpp"
#include "app/dispatch/dispatcher.hpp"

namespace vaz {
namespace {

// The three tables the commands read, with only the columns the rows below fill.
constexpr std::string_view kSchema = R"sql(
CREATE TABLE spell(id INTEGER PRIMARY KEY, name TEXT, page_title TEXT);
CREATE TABLE buff_line(id INTEGER PRIMARY KEY, name TEXT, category TEXT);
CREATE TABLE buff_line_member(id INTEGER PRIMARY KEY, buff_line_id INTEGER, spell_id INTEGER,
  member_name_raw TEXT, source_kind TEXT, value_base REAL, source_items TEXT, is_self_only INTEGER);
)sql";

// Spell 1 sits in two lines, with self-only 0 and null, and is listed once. Spell 3 is self-only
// and left out. Member 6 is WORN with spell 2, so its shown name is the spell's page title, "Ward
// of Light", not its raw name. Member 5 has neither a name nor a spell and shows as "?".
constexpr std::string_view kRows = R"sql(
INSERT INTO spell VALUES (1, 'Courage', NULL), (2, 'Ward', 'Ward of Light'), (3, 'Inner Fire', NULL);
INSERT INTO buff_line VALUES (10, 'Strength', 'STAT'), (11, 'Armor', 'STAT');
INSERT INTO buff_line_member VALUES
  (1, 10, 1, NULL, 'SPELL', 10, NULL, 0),
  (2, 11, 1, NULL, 'SPELL', 12, NULL, NULL),
  (3, 11, 3, NULL, 'SPELL', 5, NULL, 1),
  (4, 10, NULL, 'Polish', 'CLICK', 9, 'Shiny Ring', NULL),
  (5, 11, NULL, NULL, 'CLICK', NULL, NULL, NULL),
  (6, 10, 2, 'ward raw', 'WORN', 4.5, 'Ward Amulet', NULL),
  (7, 11, NULL, 'Elixir', 'CONSUMABLE', 3, 'Flask', NULL),
  (8, 10, NULL, 'Zap', 'PROC', 2, NULL, NULL),
  (9, 11, NULL, 'Sting', 'PROC', 1, NULL, NULL),
  (10, 10, 2, NULL, 'SPELL', 1, NULL, NULL),
  (11, 11, 2, NULL, 'SPELL', 1, NULL, 0);
)sql";

// Expected list_other_buffs answer for kRows: only non-SPELL members, ordered by kind and then by
// line name (Armor before Strength). A null value stays null, and whole values print with a
// fraction, so 9 prints as 9.0.
constexpr std::string_view kOtherBuffsJson =
    R"([{"name":"?","line":"Armor","source_kind":"CLICK","value":null,"source_items":null},)"
    R"({"name":"Polish","line":"Strength","source_kind":"CLICK","value":9.0,"source_items":"Shiny Ring"},)"
    R"({"name":"Elixir","line":"Armor","source_kind":"CONSUMABLE","value":3.0,"source_items":"Flask"},)"
    R"({"name":"Sting","line":"Armor","source_kind":"PROC","value":1.0,"source_items":null},)"
    R"({"name":"Zap","line":"Strength","source_kind":"PROC","value":2.0,"source_items":null},)"
    R"({"name":"Ward of Light","line":"Strength","source_kind":"WORN","value":4.5,"source_items":"Ward Amulet"}])";

// EXPECT rather than ASSERT, so a broken case still reports its message and the loop goes on to
// the next case; the connection is moved out of its Result.
Connection fixture(std::string_view sql) {
  auto db = Connection::open(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  EXPECT_TRUE(db) << db.error();
  auto done = db->exec(std::string(sql));
  EXPECT_TRUE(done) << done.error();
  return std::move(*db);
}

// Passes an error through unchanged, so an expected failure compares by its message text;
// otherwise serialises the answer to JSON.
template <class T>
Result<std::string> json_of(const Result<T>& r) {
  if (!r) return fail(r.error());
  return to_json(*r);
}

// Each expected answer is a Result, so a case can expect either JSON text or a failure carrying
// SQLite's or the reader's message.
struct Case {
  std::string_view label;
  std::string sql;
  Result<std::string> external;
  Result<std::string> other;
};

// In the last three cases one command fails and the other answers. With only the member table,
// external_receivable still answers [5] while list_other_buffs needs buff_line. A null line name
// only breaks the list that reads it, and a text spell id only breaks external_receivable, because
// the other list skips SPELL rows.
TEST(BuffListCommands, QueriesOnFixtureDatabases) {
  const std::string full = std::string(kSchema) + std::string(kRows);
  const std::vector<Case> cases = {
      {"spells in several lines once; self-only left out, null self-only kept; kinds and lines in "
       "order",
       full, "[1,2]", std::string(kOtherBuffsJson)},
      {"no member table: both lists empty, even without the other tables",
       "CREATE TABLE spell(id INTEGER);", "[]", "[]"},
      {"a view of that name is no table",
       "CREATE TABLE t(spell_id, source_kind, is_self_only); CREATE VIEW buff_line_member AS "
       "SELECT * FROM t;",
       "[]", "[]"},
      {"members without their line table",
       "CREATE TABLE buff_line_member(id INTEGER PRIMARY KEY, buff_line_id INTEGER, spell_id "
       "INTEGER, "
       "member_name_raw TEXT, source_kind TEXT, value_base REAL, source_items TEXT, is_self_only "
       "INTEGER);"
       "INSERT INTO buff_line_member VALUES (1, 10, 5, NULL, 'SPELL', 1, NULL, NULL);",
       "[5]", fail("no such table: buff_line")},
      {"a line without a name cannot be read",
       std::string(kSchema) +
           "INSERT INTO buff_line VALUES (10, NULL, 'STAT');"
           "INSERT INTO buff_line_member VALUES (1, 10, NULL, 'Zap', 'PROC', 2, NULL, NULL);",
       "[]", fail("column 1 (name) holds null, expected text")},
      {"a text spell id cannot be read",
       std::string(kSchema) +
           "INSERT INTO buff_line_member VALUES (1, 10, 'x', NULL, 'SPELL', 2, NULL, NULL);",
       fail("column 0 (spell_id) holds text, expected an integer"), "[]"},
  };
  // Each case gets a fresh in-memory database, so no case sees another's tables.
  for (const auto& c : cases) {
    const Connection db = fixture(c.sql);
    EXPECT_EQ(json_of(external_receivable(db)), c.external) << c.label;
    EXPECT_EQ(json_of(list_other_buffs(db)), c.other) << c.label;
  }
}

// A scratch folder for files the commands open by path, removed afterwards.
class BuffListFiles : public ::testing::Test {
 protected:
  // The process id in the folder name keeps test processes that run at once out of each other's
  // folders; the current VAZ_WIKI_DB is saved before any test changes it.
  void SetUp() override {
    dir_ =
        std::filesystem::temp_directory_path() / ("vaz-buff-lists-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    if (const char* old = std::getenv("VAZ_WIKI_DB")) saved_ = old;
  }
  // Puts the variable back, or unsets it if it was absent, before removing the folder its path may
  // have pointed into.
  void TearDown() override {
    if (saved_) {
      ::setenv("VAZ_WIKI_DB", saved_->c_str(), 1);
    } else {
      ::unsetenv("VAZ_WIKI_DB");
    }
    std::filesystem::remove_all(dir_);
  }
  std::filesystem::path dir_;
  std::optional<std::string> saved_;
};

// Dispatches with an empty JSON object as the payload. An empty reply means no command has that
// name; it becomes a failure so it can compare against expected text.
Result<std::string> invoke(std::string_view name) {
  const Json empty = Json::object();
  auto reply = dispatch(name, Payload{&empty});
  if (!reply) return fail("no such command");
  return *reply;
}

// The file is written and closed before the commands run. After the external delete only member 4
// is left, a CLICK, so external_receivable answers [] while the list shows just Polish. Both
// commands therefore read the file afresh on each call.
TEST_F(BuffListFiles, CommandsReadTheLocatedFileAsItIsNow) {
  const auto path = dir_ / "wiki.db";
  {
    auto db = Connection::open(path.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    ASSERT_TRUE(db);
    ASSERT_TRUE(db->exec(std::string(kSchema) + std::string(kRows)));
  }
  ::setenv("VAZ_WIKI_DB", path.c_str(), 1);
  EXPECT_EQ(invoke("external_receivable"), "[1,2]");
  EXPECT_EQ(invoke("list_other_buffs"), std::string(kOtherBuffsJson));
  {
    auto db = Connection::open(path.string(), SQLITE_OPEN_READWRITE);
    ASSERT_TRUE(db);
    ASSERT_TRUE(db->exec("DELETE FROM buff_line_member WHERE id <> 4;"));
  }
  EXPECT_EQ(invoke("external_receivable"), "[]");
  EXPECT_EQ(
      invoke("list_other_buffs"),
      R"([{"name":"Polish","line":"Strength","source_kind":"CLICK","value":9.0,"source_items":"Shiny Ring"}])");
}

// A missing file fails with SQLite's open error and is not created. A file of 4096 'x' bytes fails
// with "file is not a database" rather than answering empty lists.
TEST_F(BuffListFiles, UnopenableOrDamagedFilesAnswerTheDatabaseError) {
  const auto missing = dir_ / "absent.db";
  ::setenv("VAZ_WIKI_DB", missing.c_str(), 1);
  EXPECT_EQ(invoke("external_receivable"), fail("unable to open database file"));
  EXPECT_EQ(invoke("list_other_buffs"), fail("unable to open database file"));
  EXPECT_FALSE(std::filesystem::exists(missing)) << "read-only opening must not create the file";

  // A damaged file must not pass for game data without buffs.
  const auto damaged = dir_ / "damaged.db";
  std::ofstream(damaged) << std::string(4096, 'x');
  ::setenv("VAZ_WIKI_DB", damaged.c_str(), 1);
  EXPECT_EQ(invoke("external_receivable"), fail("file is not a database"));
  EXPECT_EQ(invoke("list_other_buffs"), fail("file is not a database"));
}

}  // namespace
}  // namespace vaz
