// Every variable the planner reads means the same set but empty as unset: an empty VAZ_BUILDS_DB
// must not become a database of its own, an empty VAZ_WIKI_DB not an empty world.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>

#include "app/commands/game_folder.hpp"
#include "app/db/builds_db.hpp"
#include "app/db/wiki_db.hpp"
#include "app/platform/desktop.hpp"
#include "app/platform/environment.hpp"
#include "app/platform/folders.hpp"
#include "tests/app/db/db_fixture.hpp"

namespace vaz {
namespace {

using testing::ScopedEnv;
using testing::TempDir;

// Writes an absent path as "(none)", so an absent answer still compares as text with the
// empty-variable answer.
std::string shown(const std::optional<std::filesystem::path>& path) {
  return path ? path->string() : "(none)";
}

TEST(EnvironmentVariables, SetButEmptyCountsAsUnset) {
  TempDir dir;
  for (const char* folder : {"local", "xdg", "home", "profile", "desk", "game", "config"}) {
    std::filesystem::create_directories(dir / folder);
  }
  // The desktop entry is relative to $HOME, so both the HOME case and the XDG_CONFIG_HOME case can
  // change what desktop_dir answers.
  std::ofstream(dir / "config" / "user-dirs.dirs") << R"(XDG_DESKTOP_DIR="$HOME/Desk")";
  const std::pair<const char*, std::string> everyone[] = {
      {"LOCALAPPDATA", (dir / "local").string()},
      {"XDG_DATA_HOME", (dir / "xdg").string()},
      {"HOME", (dir / "home").string()},
      {"USERPROFILE", (dir / "profile").string()},
      {"VAZ_WIKI_DB", (dir / "w.db").string()},
      {"VAZ_BUILDS_DB", (dir / "b.db").string()},
      {"VAZ_DESKTOP_DIR", (dir / "desk").string()},
      {"VAZ_GAME_DIR", (dir / "game").string()},
      {"XDG_CONFIG_HOME", (dir / "config").string()},
  };
  // Every variable the readers consult points into the temp directory for the whole test, so no
  // answer comes from the machine's own settings.
  std::vector<std::unique_ptr<ScopedEnv>> base;
  for (const auto& [name, value] : everyone)
    base.push_back(std::make_unique<ScopedEnv>(name, value));

  struct Case {
    const char* variable;
    std::vector<const char*> unset;  // so that the variable is the one the reader looks at
    std::function<std::string()> read;
  };
  const auto local = [] { return shown(local_app_data_dir()); };
  const auto profile = [] { return shown(user_profile_dir()); };
  const auto desktop = [] { return desktop_dir().string(); };
  // HOME appears three times because several readers fall back to it; each case unsets the
  // variables a reader checks before HOME, so HOME is the one being read.
  const Case cases[] = {
      {"VAZ_WIKI_DB", {}, [] { return locate_wiki_db().string(); }},
      {"VAZ_BUILDS_DB", {}, [] { return builds_db_path().string(); }},
      {"VAZ_GAME_DIR", {}, [] { return shown(find_game_dir().value_or(std::nullopt)); }},
      {"VAZ_DESKTOP_DIR", {}, desktop},
      {"LOCALAPPDATA", {}, local},
      {"XDG_DATA_HOME", {"LOCALAPPDATA"}, local},
      {"HOME", {"LOCALAPPDATA", "XDG_DATA_HOME"}, local},
      {"USERPROFILE", {}, profile},
      {"HOME", {"USERPROFILE"}, profile},
      {"XDG_CONFIG_HOME", {"VAZ_DESKTOP_DIR"}, desktop},
      {"HOME", {"VAZ_DESKTOP_DIR"}, desktop},
  };
  // For each case, the answer with the variable unset is taken first, then the variable is set to
  // an empty string, and the answer must stay the same.
  for (const auto& c : cases) {
    std::vector<std::unique_ptr<ScopedEnv>> others;
    for (const char* name : c.unset)
      others.push_back(std::make_unique<ScopedEnv>(name, std::nullopt));
    std::string unset_answer;
    {
      // Scoped to this block so that the unset guard ends before the empty-string guard is made
      // for the same name.
      ScopedEnv variable(c.variable, std::nullopt);
      unset_answer = c.read();
    }
    ScopedEnv variable(c.variable, "");
    // env_text must report no value for an empty string, not an empty value.
    EXPECT_FALSE(env_text(c.variable)) << c.variable;
    EXPECT_EQ(c.read(), unset_answer) << c.variable << " set but empty";
  }
}

}  // namespace
}  // namespace vaz
