#include "app/commands/game_folder.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "app/db/builds_db.hpp"
#include "app/db/game_dir_setting.hpp"
#include "tests/app/db/db_fixture.hpp"

namespace vaz {
namespace {

using testing::ScopedEnv;
using testing::TempDir;

TEST(GameFolder, RememberedThenEnvironmentThenNone) {
  TempDir dir;
  std::filesystem::create_directories(dir / "saved");
  std::filesystem::create_directories(dir / "env" / "userdata");
  std::ofstream(dir / "a-file") << "x";
  ScopedEnv store("VAZ_BUILDS_DB", (dir / "builds.db").string());
  ScopedEnv game("VAZ_GAME_DIR", std::nullopt);

  EXPECT_EQ(find_game_dir(), std::nullopt);
  EXPECT_EQ(userdata_dir(), std::nullopt);
  {
    ScopedEnv env("VAZ_GAME_DIR", (dir / "env").string());
    EXPECT_EQ(find_game_dir(), dir / "env");
    EXPECT_EQ(userdata_dir(), dir / "env" / "userdata");
    // A file or a missing folder is not stored, so the environment still answers.
    remember_game_dir((dir / "a-file").string());
    remember_game_dir((dir / "missing").string());
    // Nor a path that only its part before a NUL makes a folder.
    const std::string cut_short = (dir / "saved").string() + std::string(1, '\0') + "/etc";
    remember_game_dir(cut_short);
    EXPECT_EQ(find_game_dir(), dir / "env");
    // The remembered folder wins over the environment, exactly as it was given.
    remember_game_dir((dir / "saved").string() + "/");
    EXPECT_EQ(find_game_dir()->string(), (dir / "saved").string() + "/");
    EXPECT_EQ(userdata_dir(), std::nullopt);
    // A remembered folder that went away is skipped; the stale row stays until replaced.
    std::filesystem::remove(dir / "saved");
    EXPECT_EQ(find_game_dir(), dir / "env");
    std::filesystem::create_directories(dir / "saved");
    EXPECT_EQ(find_game_dir()->string(), (dir / "saved").string() + "/");
    // Such a path stored by an earlier version of the planner names no folder either.
    auto db = open_builds_db();
    ASSERT_TRUE(db && store_game_dir_setting(*db, cut_short));
    EXPECT_EQ(find_game_dir(), dir / "env");
  }
  // An unusable store falls through to the environment without a trace.
  ScopedEnv broken("VAZ_BUILDS_DB", (dir / "missing" / "deeper" / "builds.db").string());
  ScopedEnv env("VAZ_GAME_DIR", (dir / "env").string());
  EXPECT_EQ(find_game_dir(), dir / "env");
  remember_game_dir((dir / "saved").string());
}

// A relative folder means a place under the working folder, which changes from start to start: it
// is never remembered, and one an earlier version remembered is not used, so the folder of the
// environment answers instead until the folder is set again.
TEST(GameFolder, ARelativeFolderIsNeitherRememberedNorUsed) {
  TempDir dir;
  std::filesystem::create_directories(dir / "saved");
  std::filesystem::create_directories(dir / "env");
  ScopedEnv store("VAZ_BUILDS_DB", (dir / "builds.db").string());
  ScopedEnv env("VAZ_GAME_DIR", (dir / "env").string());
  testing::ScopedWorkingFolder here(dir.path());

  remember_game_dir("saved");
  EXPECT_EQ(find_game_dir(), dir / "env");
  for (const std::string_view stored : {"saved", "./saved/", "../"}) {
    auto db = open_builds_db();
    ASSERT_TRUE(db && store_game_dir_setting(*db, stored));
    EXPECT_EQ(find_game_dir(), dir / "env") << stored;
  }
  remember_game_dir((dir / "saved").string());
  EXPECT_EQ(find_game_dir(), dir / "saved");
}

}  // namespace
}  // namespace vaz
