#include "app/db/wiki_state.hpp"

#include <gtest/gtest.h>

#include "tests/app/db/db_fixture.hpp"

namespace vaz {
namespace {

using testing::TempDir;
using testing::write_db;

constexpr std::string_view kWiki =
    "CREATE TABLE items(pageid INTEGER PRIMARY KEY, name TEXT);"
    "INSERT INTO items VALUES (1, 'Sword'), (2, 'Shield');";

std::optional<std::string> state_of(const std::filesystem::path& path) {
  auto db = Connection::open(path.string(), SQLITE_OPEN_READONLY);
  EXPECT_TRUE(db) << db.error();
  return db ? wiki_state(*db, path) : std::nullopt;
}

void write(const std::filesystem::path& path, std::string_view sql) {
  auto db = Connection::open(path.string(), SQLITE_OPEN_READWRITE);
  ASSERT_TRUE(db) << db.error();
  ASSERT_TRUE(db->exec(std::string(sql)));
}

TEST(WikiState, TellsEveryChangeOfTheFileAndNothingElse) {
  TempDir dir;
  const auto path = write_db(dir / "wiki.db", kWiki);
  const auto first = state_of(path);
  ASSERT_TRUE(first);
  EXPECT_EQ(state_of(path), first) << "another connection to the unchanged file";

  // A write that keeps the file's size, made within the same tick of the file clock: only the
  // header's change counter tells it.
  const auto size = std::filesystem::file_size(path);
  write(path, "UPDATE items SET name = 'Sword2' WHERE pageid = 1;");
  ASSERT_EQ(std::filesystem::file_size(path), size);
  const auto updated = state_of(path);
  ASSERT_TRUE(updated);
  EXPECT_NE(updated, first);

  // The same content under the same name, copied in place of the file: another file.
  std::filesystem::copy_file(path, dir / "copy.db");
  std::filesystem::rename(dir / "copy.db", path);
  const auto copied = state_of(path);
  ASSERT_TRUE(copied);
  EXPECT_NE(copied, updated);
}

TEST(WikiState, IsNotToldWhereWritesLeaveTheCounter) {
  TempDir dir;
  const auto wal = write_db(dir / "wal.db", std::string(kWiki) + "PRAGMA journal_mode = WAL;");
  EXPECT_EQ(state_of(wal), std::nullopt) << "a database in WAL mode";

  const auto path = write_db(dir / "wiki.db", kWiki);
  auto db = Connection::open(path.string(), SQLITE_OPEN_READONLY);
  ASSERT_TRUE(db);
  EXPECT_EQ(wiki_state(*db, dir / "elsewhere.db"), std::nullopt) << "a path with no file";
}

}  // namespace
}  // namespace vaz
