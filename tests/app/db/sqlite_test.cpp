/*
 * Tests the SQLite wrapper: typed column reads that never convert between storage classes,
 * whole-row reads that name the first column that fails, numbered parameter binding and its error
 * texts, the exact-name table check, and how opening treats an empty path, a missing file and a
 * file that holds no database. Each test makes its own database, with memory_db taking the schema
 * SQL or with files in a TempDir, so no test depends on another's state.
 */
#include "app/db/sqlite.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "app/db/wiki_db.hpp"
#include "engine/support/format.hpp"
#include "tests/app/db/db_fixture.hpp"

namespace vaz {
namespace {

using testing::memory_db;

// The one value `sql_value` read as `T`: its text form, or "error".
template <class T>
std::string read_as(std::string_view sql_value) {
  auto db = memory_db("");
  // The value is spliced in as SQL, so "'7'" reads as a text literal and "7" as an integer; this
  // lets one table of cases cover each storage class, including NULL and blobs.
  auto st = db.prepare(vaz::format("SELECT {}", sql_value));
  EXPECT_TRUE(st) << st.error();
  EXPECT_TRUE(*st->step());
  // read_column fails rather than converting; its error text is dropped here and folded into
  // "error", so every case compares as a plain string.
  auto cell = read_column<T>(*st, 0);
  if (!cell) return "error";
  if constexpr (std::is_same_v<T, std::string>) {
    return *cell;
  } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
    // An optional text gives "null" for NULL, which keeps an accepted NULL apart from a refused
    // value ("error").
    return cell->value_or("null");
  } else if constexpr (requires { cell->has_value(); }) {
    // Any other optional cell with has_value, such as integers, reals and flags, prints its value
    // or "null".
    return cell->has_value() ? vaz::format("{}", **cell) : "null";
  } else {
    // Plain numbers and bools go through format, so 2.0 read as double prints "2" and a bool
    // prints true or false.
    return vaz::format("{}", *cell);
  }
}

TEST(SqliteColumns, ReadingRulesNeverConvert) {
  struct Case {
    std::string_view value;
    std::string integer, opt_integer, u32, opt_u32, real, opt_real, text, opt_text, flag, opt_flag;
  };
  // Worked rows: -1 is an int64 but fails as u32; 4294967295 fits u32 while 5000000000 does not;
  // any nonzero integer reads as true, but the real 2.0 fails as a flag; the blob fails every
  // type. The cast-text row expects "error" even as text, while the last row's multibyte text
  // reads back unchanged.
  const Case cases[] = {
      {"7", "7", "7", "7", "7", "7", "7", "error", "error", "true", "true"},
      {"0", "0", "0", "0", "0", "0", "0", "error", "error", "false", "false"},
      {"2.0", "error", "error", "error", "error", "2", "2", "error", "error", "error", "error"},
      {"'7'", "error", "error", "error", "error", "error", "error", "7", "7", "error", "error"},
      {"NULL", "error", "null", "error", "null", "error", "null", "error", "null", "error", "null"},
      {"x'07'", "error", "error", "error", "error", "error", "error", "error", "error", "error",
       "error"},
      {"-1", "-1", "-1", "error", "error", "-1", "-1", "error", "error", "true", "true"},
      {"4294967295", "4294967295", "4294967295", "4294967295", "4294967295", "4294967295",
       "4294967295", "error", "error", "true", "true"},
      {"5000000000", "5000000000", "5000000000", "error", "error", "5000000000", "5000000000",
       "error", "error", "true", "true"},
      {"CAST(x'C328' AS TEXT)", "error", "error", "error", "error", "error", "error", "error",
       "error", "error", "error"},
      {"'caf\xC3\xA9 \xEF\xBF\xBD'", "error", "error", "error", "error", "error", "error",
       "caf\xC3\xA9 \xEF\xBF\xBD", "caf\xC3\xA9 \xEF\xBF\xBD", "error", "error"},
  };
  for (const auto& c : cases) {
    // Each failure message carries the SQL value of its case.
    SCOPED_TRACE(c.value);
    EXPECT_EQ(read_as<int64_t>(c.value), c.integer);
    EXPECT_EQ(read_as<std::optional<int64_t>>(c.value), c.opt_integer);
    EXPECT_EQ(read_as<uint32_t>(c.value), c.u32);
    EXPECT_EQ(read_as<std::optional<uint32_t>>(c.value), c.opt_u32);
    EXPECT_EQ(read_as<double>(c.value), c.real);
    EXPECT_EQ(read_as<std::optional<double>>(c.value), c.opt_real);
    EXPECT_EQ(read_as<std::string>(c.value), c.text);
    EXPECT_EQ(read_as<std::optional<std::string>>(c.value), c.opt_text);
    EXPECT_EQ(read_as<bool>(c.value), c.flag);
    EXPECT_EQ(read_as<std::optional<bool>>(c.value), c.opt_flag);
  }
}

TEST(SqliteColumns, RowStopsAtFirstBadColumnAndNamesIt) {
  auto db = memory_db("CREATE TABLE t(a INTEGER, b TEXT); INSERT INTO t VALUES (1, NULL);");
  auto st = db.prepare("SELECT a, b FROM t");
  ASSERT_TRUE(*st->step());
  // read_row reads left to right and stops at the first column that fails; the error gives its
  // index and name. Column 1 (b) is NULL, so a plain text read refuses it.
  auto row = read_row<int64_t, std::string>(*st);
  ASSERT_FALSE(row);
  EXPECT_EQ(row.error(), "column 1 (b) holds null, expected text");
  // The same stepped row is read again with an optional second column; reading a row does not
  // advance the statement.
  auto ok = read_row<int64_t, std::optional<std::string>>(*st);
  ASSERT_TRUE(ok);
  EXPECT_EQ(std::get<0>(*ok), 1);
}

TEST(SqliteStatements, NumberedParametersAndErrors) {
  auto db = memory_db(
      "CREATE TABLE t(a INTEGER, b TEXT); INSERT INTO t VALUES (1, 'x'), (2, 'y'), (3, 'x');");
  // ?2 comes before ?1 in the SQL text, so binding goes by number, not by position.
  auto st = db.prepare("SELECT a FROM t WHERE b = ?2 AND a > ?1 ORDER BY a");
  ASSERT_TRUE(st);
  ASSERT_TRUE(st->bind(1, int64_t{1}));
  ASSERT_TRUE(st->bind(2, std::string_view("x")));
  std::vector<int64_t> seen;
  // for_each_row steps to the end and calls the callback once per row; TRY returns the read's
  // failure from the callback early.
  ASSERT_TRUE(for_each_row(*st, [&](const Statement& row) -> Result<void> {
    TRY(a, read_column<int64_t>(row, 0));
    seen.push_back(a);
    return {};
  }));
  // a > 1 drops row 1, and b = 'x' drops row 2, which leaves only 3.
  EXPECT_EQ(seen, std::vector<int64_t>{3});
  // The statement has only two parameters, so index 3 is refused.
  EXPECT_FALSE(st->bind(3, int64_t{0}));
  EXPECT_EQ(db.prepare("SELECT * FROM missing").error(), "no such table: missing");
  // exec runs the statements in order and stops at the first error: u is created, t fails, and v
  // never runs, as checked below.
  EXPECT_EQ(db.exec("CREATE TABLE u(a); CREATE TABLE t(a); CREATE TABLE v(a);").error(),
            "table t already exists");
  EXPECT_TRUE(table_exists(db, "u"));
  EXPECT_FALSE(table_exists(db, "v"));
}

TEST(WikiDb, TableTestSeesOnlyTablesByExactName) {
  auto db = memory_db("CREATE TABLE spell(id); CREATE VIEW spell_view AS SELECT id FROM spell;");
  EXPECT_TRUE(table_exists(db, "spell"));
  EXPECT_FALSE(table_exists(db, "Spell"));
  EXPECT_FALSE(table_exists(db, "spell_view"));
  // A name containing quotes matches nothing instead of changing the query.
  EXPECT_FALSE(table_exists(db, "spell' OR '1'='1"));
}

// An empty file name would open a private temporary database, which loses whatever is written.
TEST(Sqlite, AnEmptyPathIsRefused) {
  // The empty path is refused under both the read-only and the read-write-create flags.
  for (const int flags : {SQLITE_OPEN_READONLY, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE}) {
    const auto db = Connection::open("", flags);
    ASSERT_FALSE(db);
    EXPECT_EQ(db.error(), "the database path is empty");
  }
}

TEST(WikiDb, OpenIsReadOnlyAndNeverCreates) {
  testing::TempDir dir;
  auto missing = open_wiki_db(dir / "absent.db");
  ASSERT_FALSE(missing);
  // The missing file gives SQLite's open error, and no file is left behind.
  EXPECT_EQ(missing.error(), "unable to open database file");
  EXPECT_FALSE(std::filesystem::exists(dir / "absent.db"));

  const auto path = testing::write_db(dir / "wiki.db", "CREATE TABLE spell(id INTEGER);");
  auto db = open_wiki_db(path);
  ASSERT_TRUE(db);
  // Both the insert and the create fail on this connection, since it is read-only.
  EXPECT_FALSE(db->exec("INSERT INTO spell VALUES (1)"));
  EXPECT_FALSE(db->exec("CREATE TABLE other(a)"));
  EXPECT_TRUE(table_exists(*db, "spell"));
}

TEST(WikiDb, FileThatIsNoDatabaseFailsEveryStatementCleanly) {
  testing::TempDir dir;
  const auto path = dir / "wiki.db";
  std::ofstream(path) << std::string(5000, 'x');
  auto db = open_wiki_db(path);
  // Opening does not read the content: the first statement that does, such as the one in
  // table_exists, fails instead, and table_exists gives false rather than an error.
  ASSERT_TRUE(db) << "opening does not look at the content";
  EXPECT_FALSE(table_exists(*db, "spell"));
  auto st = db->prepare("SELECT id FROM spell");
  ASSERT_FALSE(st);
  EXPECT_EQ(st.error(), "file is not a database");
}

}  // namespace
}  // namespace vaz
