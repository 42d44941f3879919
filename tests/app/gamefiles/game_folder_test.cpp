#include "app/gamefiles/game_folder.hpp"

#include <gtest/gtest.h>

#include <fstream>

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
  }
  // An unusable store falls through to the environment without a trace.
  ScopedEnv broken("VAZ_BUILDS_DB", (dir / "missing" / "deeper" / "builds.db").string());
  ScopedEnv env("VAZ_GAME_DIR", (dir / "env").string());
  EXPECT_EQ(find_game_dir(), dir / "env");
  remember_game_dir((dir / "saved").string());
}

}  // namespace
}  // namespace vaz
