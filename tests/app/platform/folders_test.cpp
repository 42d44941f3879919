/*
 * Checks how the per-user data folder and the wiki database path are picked from environment
 * variables and the working directory. The first test walks a table of LOCALAPPDATA, XDG_DATA_HOME
 * and HOME combinations, and ScopedEnv sets each one for a single loop pass and then puts it back.
 * The second test builds a temporary tree, moves the process into a nested folder, and checks
 * which candidate locate_wiki_db returns as the candidates are taken away one by one.
 */
#include "app/platform/folders.hpp"

#include <gtest/gtest.h>

#include "app/db/wiki_db.hpp"
#include "tests/app/db/db_fixture.hpp"

namespace vaz {
namespace {

using testing::ScopedEnv;

TEST(Folders, LocalAppDataFallsBackToTheBaseDirectoryRules) {
  struct Case {
    std::optional<std::string> local, xdg, home;
    std::optional<std::filesystem::path> want;
  };
  // The rows give the order of precedence. A usable LOCALAPPDATA wins. Otherwise an absolute
  // XDG_DATA_HOME is used. A relative or empty one is skipped for HOME/.local/share. With none of
  // the three set, there is no folder. The last row's LOCALAPPDATA is not accepted, so
  // XDG_DATA_HOME is used.
  const Case cases[] = {
      {"/w/local", "/x/data", "/h", "/w/local"},
      {std::nullopt, "/x/data", "/h", "/x/data"},
      {std::nullopt, "relative/data", "/h", "/h/.local/share"},
      {std::nullopt, "", "/h", "/h/.local/share"},
      {std::nullopt, std::nullopt, "/h", "/h/.local/share"},
      {std::nullopt, std::nullopt, std::nullopt, std::nullopt},
      {"/bad\xff", "/x/data", "/h", "/x/data"},
  };
  for (const auto& c : cases) {
    ScopedEnv local("LOCALAPPDATA", c.local);
    ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
    ScopedEnv home("HOME", c.home);
    EXPECT_EQ(local_app_data_dir(), c.want) << c.local.value_or("-") << " " << c.xdg.value_or("-");
  }
  ScopedEnv profile("USERPROFILE", "/users/me");
  EXPECT_EQ(user_profile_dir(), std::filesystem::path("/users/me"));
}

TEST(WikiDbLocation, FirstMatchWins) {
  testing::TempDir dir;
  const auto per_user = dir / "local" / "VAZVedovad" / "wiki.db";
  std::filesystem::create_directories(per_user.parent_path());
  testing::write_db(per_user, "CREATE TABLE spell(id);");
  const auto work = dir / "a" / "b";
  std::filesystem::create_directories(work);
  std::filesystem::create_directories(dir / "db");
  testing::write_db(dir / "db" / "vaz.db", "CREATE TABLE spell(id);");
  const auto cwd = std::filesystem::current_path();
  // Relative candidates are resolved from dir/a/b from here on. The original directory is put back
  // after the three blocks.
  std::filesystem::current_path(work);

  {
    ScopedEnv wiki("VAZ_WIKI_DB", "/no/such/wiki.db");
    ScopedEnv local("LOCALAPPDATA", (dir / "local").string());
    // VAZ_WIKI_DB is returned as given even though no file exists there, and it outranks the
    // per-user database. Opening it then fails.
    EXPECT_EQ(locate_wiki_db(), "/no/such/wiki.db");
    EXPECT_FALSE(open_located_wiki_db());
  }
  {
    ScopedEnv wiki("VAZ_WIKI_DB", std::nullopt);
    ScopedEnv local("LOCALAPPDATA", (dir / "local").string());
    EXPECT_EQ(locate_wiki_db(), per_user);
  }
  {
    ScopedEnv wiki("VAZ_WIKI_DB", std::nullopt);
    ScopedEnv local("LOCALAPPDATA", (dir / "elsewhere").string());
    // With no per-user database, the search climbs from a/b and finds dir/db/vaz.db as
    // ../../db/vaz.db. Once that file is removed, the nearer path ../db/vaz.db is returned
    // although nothing exists there either.
    EXPECT_EQ(locate_wiki_db(), "../../db/vaz.db");
    std::filesystem::remove(dir / "db" / "vaz.db");
    EXPECT_EQ(locate_wiki_db(), "../db/vaz.db");
  }
  std::filesystem::current_path(cwd);
}

}  // namespace
}  // namespace vaz
