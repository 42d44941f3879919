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

}  // namespace
}  // namespace vaz
