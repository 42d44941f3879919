/*
 * Tests settled_store_state. It gives an empty string when the store is missing or was written too
 * recently; otherwise it gives a value that changes with every write or replacement of the store
 * or of its "-wal" file. test::settle_store is called after each change so that the files count as
 * settled. The cases are chained, and each state is compared with the one before it.
 */
#include "app/db/store_state.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "testing/settled_store.hpp"
#include "tests/app/db/db_fixture.hpp"

namespace vaz {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// The store's state is told only once its files have settled, and every write or replacement of
// them since shows in it, one that keeps a file's size too.
TEST(StoreState, TellsOnlySettledFilesAndEveryWriteSinceShows) {
  TempDir dir;
  const auto store = dir / "builds.db";
  // The log's name is the store's full path with "-wal" appended.
  const auto log = fs::path(store.string() + "-wal");
  EXPECT_EQ(settled_store_state(store), "") << "no store";
  std::ofstream(store) << "one";
  EXPECT_EQ(settled_store_state(store), "") << "written just now";
  test::settle_store(store);
  const std::string settled = settled_store_state(store);
  ASSERT_NE(settled, "");
  EXPECT_EQ(settled_store_state(store), settled) << "looked at again";

  struct Case {
    std::string_view change;
    std::function<void()> make;
    bool writes = true;
  };
  // The cases run in order and rely on one another: the log must exist before it is rewritten at
  // the same size and before it is removed.
  const Case cases[] = {
      {"the store written, same size", [&] { std::ofstream(store) << "two"; }},
      {"a log beside it", [&] { std::ofstream(log) << "frame"; }},
      {"the log written, same size", [&] { std::ofstream(log) << "frams"; }},
      {"the log gone", [&] { fs::remove(log); }, false},
      {"another file at its name",
       [&] {
         std::ofstream(dir / "other") << "two";
         test::settle_store(dir / "other");
         // The file renamed over the store holds the same "two" and is settled, so only the file's
         // identity can make the state differ.
         fs::rename(dir / "other", store);
       },
       false},
  };
  std::string before = settled;
  for (const auto& [change, make, writes] : cases) {
    make();
    // Removing a file or renaming one into place writes no fresh content, so those cases skip the
    // "just now" check.
    if (writes) {
      EXPECT_EQ(settled_store_state(store), "") << change << ", just now";
    }
    test::settle_store(store);
    const std::string after = settled_store_state(store);
    EXPECT_NE(after, "") << change;
    // Each state is compared with the previous case's state, not with the first one.
    EXPECT_NE(after, before) << change;
    before = after;
  }
}

}  // namespace
}  // namespace vaz
