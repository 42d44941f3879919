#include "app/platform/absolute_path.hpp"

#include <gtest/gtest.h>

#include "tests/app/db/db_fixture.hpp"

namespace vaz {
namespace {

using testing::ScopedWorkingFolder;
using testing::TempDir;

TEST(AbsolutePath, JoinsOnlyARelativePathToTheWorkingFolder) {
  TempDir dir;
  ScopedWorkingFolder here(dir.path());
  const std::string work = dir.path().string();
  const struct {
    std::string_view typed;
    std::string absolute;
  } cases[] = {
      {"mygame", work + "/mygame"},
      {"./a/../b/", work + "/./a/../b/"},
      {"~/game", work + "/~/game"},
      // An absolute path is the user's to name: links and odd spellings stay as typed.
      {"/opt//game/../x/", "/opt//game/../x/"},
      {"/", "/"},
      // Nothing names no place, not the working folder.
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(absolute_path(c.typed), c.absolute) << c.typed;
  const std::string with_nul = std::string("a") + '\0' + "b";
  EXPECT_EQ(absolute_path(with_nul), work + "/" + with_nul);
}

TEST(AbsolutePath, ARelativePathWithoutAWorkingFolderIsRefused) {
  TempDir dir;
  std::filesystem::create_directory(dir / "gone");
  ScopedWorkingFolder here(dir / "gone");
  std::filesystem::remove(dir / "gone");
  EXPECT_EQ(absolute_path("Bob_LO1.ini").error(),
            "Bob_LO1.ini is a relative path, and the working folder it is taken against cannot "
            "be found (No such file or directory)");
  EXPECT_EQ(absolute_path("/g/Bob_LO1.ini"), "/g/Bob_LO1.ini");
}

// The page compares a typed folder with the one remembered by the same spelling rule (its own copy
// has these cases too): only where ".." follows a link does the file system have a say.
TEST(PlainFolderPath, DropsDotsDoubledAndTrailingSlashes) {
  TempDir dir;
  std::filesystem::create_directories(dir / "g" / "game2" / "x");
  std::filesystem::create_directories(dir / "g" / ".game2" / "...");
  std::filesystem::create_directories(dir / "g" / "x");
  const std::string g = (dir / "g").string();
  const struct {
    std::string typed;
    std::string plain;
  } cases[] = {
      {g + "/game2/", g + "/game2"},
      {g + "//game2", g + "/game2"},
      {"/" + g + "//game2//", g + "/game2"},
      {g + "/./game2", g + "/game2"},
      {g + "/x/../game2", g + "/game2"},
      {g + "/game2/.", g + "/game2"},
      {g + "/game2/x/..", g + "/game2"},
      {g + "/game2/x/../", g + "/game2"},
      {g + "/.game2/...", g + "/.game2/..."},
      {"/..", "/"},
      {"/", "/"},
      {"//", "//"},
      {"/./", "/"},
  };
  for (const auto& c : cases) EXPECT_EQ(plain_folder_path(c.typed), c.plain) << c.typed;
}

TEST(PlainFolderPath, ADotDotAfterALinkTakesTheRealFolder) {
  TempDir dir;
  std::filesystem::create_directories(dir / "real" / "inner");
  std::filesystem::create_directories(dir / "real" / "game");
  std::filesystem::create_directory_symlink(dir / "real" / "inner", dir / "link");
  // dir/link/.. is dir/real, not dir: the plain spelling would name another folder.
  const auto typed = (dir / "link" / ".." / "game").string();
  EXPECT_EQ(plain_folder_path(typed), std::filesystem::canonical(dir / "real" / "game").string());
  // A link the user names stays as typed.
  EXPECT_EQ(plain_folder_path((dir / "link" / "").string()), (dir / "link").string());
}

}  // namespace
}  // namespace vaz
