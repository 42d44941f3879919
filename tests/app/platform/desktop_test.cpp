#include "app/platform/desktop.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "app/platform/launcher.hpp"
#include "tests/app/db/db_fixture.hpp"

namespace vaz {
namespace {

using testing::ScopedEnv;
using testing::TempDir;

TEST(Desktop, FolderLookupOrder) {
  TempDir config;
  struct Case {
    std::string_view name;
    std::optional<std::string> vaz_desktop, user_dirs, profile, home;
    std::string want;
  };
  const Case cases[] = {
      {"variable wins", "/srv/desk", R"(XDG_DESKTOP_DIR="/elsewhere")", "/p", "/h", "/srv/desk"},
      {"variable unchanged", "rel/desk/", std::nullopt, "/p", "/h", "rel/desk/"},
      {"home relative", std::nullopt, "# comment\n  XDG_DESKTOP_DIR = \"$HOME/Schreib tisch/\"\n",
       "/p", "/h", "/h/Schreib tisch"},
      {"absolute, last line wins", std::nullopt,
       "XDG_DESKTOP_DIR=\"/a\"\nXDG_DESKTOP_DIR=\"/b\\\"c\"", "/p", "/h", "/b\"c"},
      {"home itself", std::nullopt, R"(XDG_DESKTOP_DIR="$HOME")", "/p", "/h", "/h"},
      {"relative is no folder", std::nullopt, R"(XDG_DESKTOP_DIR="Desktop")", "/p", "/h",
       "/p/Desktop"},
      {"$HOMEX is no folder", std::nullopt, R"(XDG_DESKTOP_DIR="$HOMEX/d")", std::nullopt, "/h",
       "/h/Desktop"},
      {"commented out", std::nullopt, R"(#XDG_DESKTOP_DIR="/x")", std::nullopt, "/h", "/h/Desktop"},
      {"nothing known", std::nullopt, std::nullopt, std::nullopt, std::nullopt, "."},
  };
  ScopedEnv config_home("XDG_CONFIG_HOME", config.path().string());
  for (const auto& c : cases) {
    std::filesystem::remove(config / "user-dirs.dirs");
    if (c.user_dirs) std::ofstream(config / "user-dirs.dirs") << *c.user_dirs;
    ScopedEnv desk("VAZ_DESKTOP_DIR", c.vaz_desktop);
    ScopedEnv profile("USERPROFILE", c.profile);
    ScopedEnv home("HOME", c.home);
    EXPECT_EQ(desktop_dir(), std::filesystem::path(c.want)) << c.name;
  }
  ScopedEnv desk("VAZ_DESKTOP_DIR", "/srv/desk");
  EXPECT_EQ(exports_dir(), std::filesystem::path("/srv/desk/VAZVedovad Exports"));
}

TEST(Desktop, ExportFileStem) {
  struct Case {
    std::string_view text, want;
  };
  const Case cases[] = {
      {"Tank build: part 2", "Tank_build__part_2"},
      {"Tank / Raid #2", "Tank___Raid__2"},
      {"", "build"},
      {"Ælfwine", "Ælfwine"},
      {"Ωμέγα.v2-x_y", "Ωμέγα_v2_x_y"},
      {"名前٣", "名前٣"},
      {"a\xff"
       "b",
       "a_b"},
      {" ", "_"},
  };
  for (const auto& c : cases) EXPECT_EQ(export_file_stem(c.text, "build"), c.want) << c.text;
  // Long names stop before the character that would pass 150 bytes, never inside one.
  EXPECT_EQ(export_file_stem(std::string(200, 'a'), "build"), std::string(150, 'a'));
  std::string two_byte;
  for (int i = 0; i < 100; ++i) two_byte += "é";
  EXPECT_EQ(export_file_stem("a" + two_byte, "build").size(), 149u);
  EXPECT_EQ(export_file_stem(std::string(149, 'a') + " b", "build"), std::string(149, 'a') + "_");
}

TEST(Desktop, RevealWithoutAFileManagerOpensTheFolder) {
  ScopedEnv bus("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
  record_launches_instead();
  const auto before = recorded_launches().size();
  reveal_in_explorer("/tmp/exports/Tank.vazbuild.json");
  const auto launches = recorded_launches();
  ASSERT_EQ(launches.size(), before + 1);
  EXPECT_EQ(launches.back(), "/tmp/exports");
}

}  // namespace
}  // namespace vaz
