#include "app/commands/game_folder.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <utility>
#include <vector>

#include "app/db/builds_db.hpp"
#include "app/db/game_dir_setting.hpp"
#include "engine/support/format.hpp"
#include "tests/app/child_run.hpp"
#include "tests/app/commands/command_fixture.hpp"
#include "tests/app/db/db_fixture.hpp"
#include "tests/app/gamefiles/client_files_fixture.hpp"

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
    // The remembered folder wins over the environment, in its plain form.
    remember_game_dir((dir / "saved").string() + "/");
    EXPECT_EQ(find_game_dir(), dir / "saved");
    EXPECT_EQ(userdata_dir(), std::nullopt);
    // A remembered folder that went away is skipped; the stale row stays until replaced.
    std::filesystem::remove(dir / "saved");
    EXPECT_EQ(find_game_dir(), dir / "env");
    std::filesystem::create_directories(dir / "saved");
    EXPECT_EQ(find_game_dir(), dir / "saved");
    // Such a path stored by an earlier version of the planner names no folder either.
    auto db = open_builds_db();
    ASSERT_TRUE(db && store_game_dir_setting(*db, cut_short));
    EXPECT_EQ(find_game_dir(), dir / "env");
  }
  // A store that cannot be opened cannot say which folder the player set: its error is the answer,
  // not the environment's folder. Remembering in passing still goes on without a trace.
  const auto broken_store = dir / "missing" / "deeper" / "builds.db";
  ScopedEnv broken("VAZ_BUILDS_DB", broken_store.string());
  ScopedEnv env("VAZ_GAME_DIR", (dir / "env").string());
  const std::string unopened = broken_store.string() + ": unable to open database file";
  EXPECT_EQ(find_game_dir(), Result<std::optional<std::filesystem::path>>(fail(unopened)));
  EXPECT_EQ(userdata_dir(), Result<std::optional<std::filesystem::path>>(fail(unopened)));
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

class GameFolderCommands : public testing::ExportHome {
 protected:
  GameFolderCommands() : ExportHome("") {}
};

// While another program holds builds.db past the busy wait, nothing can tell which game folder
// the player set: every command that needs the folder answers the store's refusal, naming it,
// rather than no folder or the environment's, and writes nothing.
TEST_F(GameFolderCommands, AStoreHeldByAnotherProgramIsTheAnswerOfEveryCommandThatNeedsTheFolder) {
  const auto game = dir_ / "game";
  std::filesystem::create_directories(game / "userdata");
  const std::string settings_text = "[SpellLoadouts]\n";
  const auto settings = testing::write_file(game / "Bob_Qeynos_LO1.ini", settings_text);
  testing::ScopedEnv env("VAZ_GAME_DIR", game.string());
  ASSERT_TRUE(testing::invoke("set_vaz_dir", Json{{"path", game.string()}}.dump()));
  const std::string at_settings = Json{{"path", settings.string()}}.dump();
  const std::vector<std::pair<std::string_view, std::string>> calls = {
      {"list_inventory_files", "{}"},
      {"lf_list_files", "{}"},
      {"list_loadout_files", "{}"},
      {"lf_write", R"({"duvazezoz":"Bob","city":"Qeynos","entries":[]})"},
      {"import_spellbook", at_settings},
      {"export_spellbook", R"({"buildName":"Bob","loadouts":[]})"},
      {"export_spellbook_to_game",
       Json{{"path", settings.string()}, {"loadouts", Json::array()}}.dump()},
  };

  auto other = Connection::open((dir_ / "builds.db").string(), SQLITE_OPEN_READWRITE);
  ASSERT_TRUE(other && other->exec("BEGIN IMMEDIATE"));
  // Each command waits in a process of its own, so the waits overlap.
  std::vector<std::pair<int, pid_t>> children;
  for (const auto& [name, args] : calls) {
    pid_t child = -1;
    const int from = testing::start_in_child(
        [&] {
          auto reply = testing::invoke(name, args);
          return reply ? *reply : "error: " + reply.error();
        },
        child);
    ASSERT_GE(from, 0);
    children.emplace_back(from, child);
  }
  const std::string refused =
      vaz::format("error: {}: database is locked", (dir_ / "builds.db").string());
  for (std::size_t i = 0; i < calls.size(); ++i) {
    EXPECT_EQ(testing::finish_child(children[i].first, children[i].second), refused)
        << calls[i].first;
  }
  ASSERT_TRUE(other->exec("ROLLBACK"));
  EXPECT_FALSE(std::filesystem::exists(game / "userdata" / "LF_Bob_Qeynos.ini"));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "Desk"));
  EXPECT_EQ(testing::read_bytes(settings), settings_text);
}

}  // namespace
}  // namespace vaz
