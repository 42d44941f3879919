// The delivered folders are found from the executable's location, in the build tree's layout and
// in the installed one, without a path fixed at build time.
#include "app/host/program_folders.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

namespace vaz {
namespace {

namespace fs = std::filesystem;

// Each case builds a scratch tree of folders and plain files, then looks for one kind of folder
// starting from an executable path that need not exist. All paths are relative to the scratch
// root.
struct Case {
  const char* what;
  std::vector<std::string> folders;  // made under the scratch root
  std::vector<std::string> files;    // made under the scratch root
  std::string exe;
  ProgramFolder folder;
  std::string found;  // empty: nothing found
};

// Next to build/vaz-planner, build/resources is found. From usr/bin/vaz-planner the search goes up
// to share/vaz-planner/resources, under any prefix. A resources folder beside the executable wins
// over the installed one, and a plain file with that name is passed over. Icons are found beside
// the executable or in share/icons directly, not under share/vaz-planner.
TEST(ProgramFolders, FindsTheBuildTreeFormFirstThenTheInstalledOne) {
  const Case cases[] = {
      {"build tree",
       {"build/resources"},
       {},
       "build/vaz-planner",
       ProgramFolder::Resources,
       "build/resources"},
      {"installed",
       {"usr/share/vaz-planner/resources"},
       {},
       "usr/bin/vaz-planner",
       ProgramFolder::Resources,
       "usr/share/vaz-planner/resources"},
      {"installed under another prefix",
       {"opt/vaz/share/vaz-planner/resources"},
       {},
       "opt/vaz/bin/vaz-planner",
       ProgramFolder::Resources,
       "opt/vaz/share/vaz-planner/resources"},
      {"both: the build tree's wins",
       {"usr/bin/resources", "usr/share/vaz-planner/resources"},
       {},
       "usr/bin/vaz-planner",
       ProgramFolder::Resources,
       "usr/bin/resources"},
      {"a file is no folder",
       {"usr/share/vaz-planner/resources"},
       {"usr/bin/resources"},
       "usr/bin/vaz-planner",
       ProgramFolder::Resources,
       "usr/share/vaz-planner/resources"},
      {"neither",
       {"usr/share/resources", "usr/share/vaz-planner"},
       {"usr/bin/resources"},
       "usr/bin/vaz-planner",
       ProgramFolder::Resources,
       ""},
      {"icons, build tree",
       {"build/icons", "build/resources"},
       {},
       "build/vaz-planner",
       ProgramFolder::Icons,
       "build/icons"},
      {"icons, installed",
       {"usr/share/icons", "usr/share/vaz-planner/resources"},
       {},
       "usr/bin/vaz-planner",
       ProgramFolder::Icons,
       "usr/share/icons"},
      {"icons, none",
       {"usr/share/vaz-planner/resources"},
       {},
       "usr/bin/vaz-planner",
       ProgramFolder::Icons,
       ""},
  };
  // The scratch root is named after this process's id, and it is emptied before each case so that
  // no folder from one case is seen by the next.
  const fs::path root = fs::temp_directory_path() / ("vaz_folders_" + std::to_string(::getpid()));
  for (const Case& c : cases) {
    fs::remove_all(root);
    for (const auto& folder : c.folders) fs::create_directories(root / folder);
    for (const auto& file : c.files) {
      fs::create_directories((root / file).parent_path());
      std::ofstream(root / file) << "x";
    }
    // find_program_folder must give nullopt when neither layout has the folder, and otherwise
    // exactly the expected path under the root.
    const auto found = find_program_folder(root / c.exe, c.folder);
    if (c.found.empty()) {
      EXPECT_EQ(found, std::nullopt) << c.what;
    } else {
      EXPECT_EQ(found, root / c.found) << c.what;
    }
  }
  fs::remove_all(root);
}

}  // namespace
}  // namespace vaz
