/*
 * Checks the desktop helpers: finding the desktop folder, making a file stem from typed text, and
 * revealing an exported file. The folder test points XDG_CONFIG_HOME at a temporary folder and,
 * for each case, sets the environment and writes user-dirs.dirs before calling desktop_dir. The
 * expected order is VAZ_DESKTOP_DIR as given, then the last absolute or $HOME-based
 * XDG_DESKTOP_DIR line, then USERPROFILE/Desktop, then HOME/Desktop, then ".". The reveal test
 * records launches instead of running them.
 */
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
    // Removed every time so that a file written for an earlier case cannot answer for a case that
    // has none.
    std::filesystem::remove(config / "user-dirs.dirs");
    if (c.user_dirs) std::ofstream(config / "user-dirs.dirs") << *c.user_dirs;
    // These guards last one iteration, so no case's variables reach the next.
    ScopedEnv desk("VAZ_DESKTOP_DIR", c.vaz_desktop);
    ScopedEnv profile("USERPROFILE", c.profile);
    ScopedEnv home("HOME", c.home);
    EXPECT_EQ(desktop_dir(), std::filesystem::path(c.want)) << c.name;
  }
  // The exports folder is the desktop folder plus a fixed subfolder name.
  ScopedEnv desk("VAZ_DESKTOP_DIR", "/srv/desk");
  EXPECT_EQ(exports_dir(), std::filesystem::path("/srv/desk/VAZVedovad Exports"));
}

TEST(Desktop, ExportFileStem) {
  struct Case {
    std::string_view text, want;
  };
  // ':', ' ', '/', '#', '.' and '-' each become one '_', so "Tank / Raid #2" gives three
  // underscores, then two. Letters and digits of any script stay. The invalid byte 0xFF becomes
  // one '_', and empty text takes the fallback "build".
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
  for (const auto& c : cases) {
    EXPECT_EQ(export_file_stem(c.text, "build", ".vazbuild.json"), c.want) << c.text;
  }
}

// Names that fit beside the suffix in 255 bytes stay whole; a longer one keeps its whole
// characters up to where "_" and the 16 hex digits of its digest still fit, and the digest tells
// apart names that differ only past the cut.
TEST(Desktop, ExportFileStemFitsTheFileSystemsNameLimit) {
  std::string two_byte = "a";
  for (int i = 0; i < 200; ++i) two_byte += "é";
  std::string three_byte;
  for (int i = 0; i < 100; ++i) three_byte += "名";
  struct Case {
    std::string text;
    std::string_view suffix;
    std::string want;
  };
  // 241 + 14 suffix bytes is 255 and fits, but 242 does not. It is cut to 224 bytes, then "_" and
  // 16 hex digits make 241, plus 14 is 255. The cut of 223 bytes ("a" and 111 "é") and of 225
  // bytes (75 "名") falls between whole characters.
  const Case cases[] = {
      {std::string(241, 'a'), ".vazbuild.json", std::string(241, 'a')},
      {std::string(244, 'a'), "_macros.ini", std::string(244, 'a')},
      {std::string(242, 'a'), ".vazbuild.json", std::string(224, 'a') + "_880de17885697167"},
      {two_byte, ".vazbuild.json", two_byte.substr(0, 223) + "_a30d12692712f50c"},
      {three_byte, "_macros.ini", three_byte.substr(0, 225) + "_9c6614252cd95ed5"},
  };
  for (const auto& c : cases) {
    const auto stem = export_file_stem(c.text, "build", c.suffix);
    EXPECT_EQ(stem, c.want) << c.text.size() << " bytes before " << c.suffix;
    EXPECT_LE(stem.size() + c.suffix.size(), kMaxFileNameBytes);
  }
  // The two names differ only past the cut, so only the digest tells them apart.
  const std::string long_name(300, 'x');
  EXPECT_NE(export_file_stem(long_name + "1", "build", "_spellbook.ini"),
            export_file_stem(long_name + "2", "build", "_spellbook.ini"));
}

TEST(Desktop, RevealWithoutAFileManagerOpensTheFolder) {
  // With no session bus at that address no file manager can be asked, so the folder itself is
  // opened.
  ScopedEnv bus("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
  record_launches_instead();
  // Earlier tests may have left recorded launches, so only new ones are counted.
  const auto before = recorded_launches().size();
  reveal_in_explorer("/tmp/exports/Tank.vazbuild.json");
  const auto launches = recorded_launches();
  ASSERT_EQ(launches.size(), before + 1);
  EXPECT_EQ(launches.back(), "/tmp/exports");
}

}  // namespace
}  // namespace vaz
