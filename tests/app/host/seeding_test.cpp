#include "app/host/seeding.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>

using namespace std::string_literals;

namespace vaz {
namespace {

namespace fs = std::filesystem;

// Tests for seed_wiki_db and seeded_message. Each test gets its own scratch root, with a resource
// folder inside and LOCALAPPDATA pointing at root/local. Seeding is expected to copy
// resources/wiki.db to local/VAZVedovad/wiki.db, creating the folder on the way. It must leave any
// existing wiki.db entry alone and leave no temporary file behind. It reports a failed copy as a
// line of text and reports every skip as nullopt.
constexpr const char* kVariables[] = {"LOCALAPPDATA", "XDG_DATA_HOME", "HOME", "VAZ_WIKI_DB"};

std::string read_all(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void write_all(const fs::path& file, std::string_view bytes) {
  // Parent folders are created first, so both the resource and a pre-placed target can be written
  // into fresh paths.
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

// A scratch folder with a resource folder and a per-user folder; the environment points at it and
// is put back afterwards.
class Seeding : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : kVariables) {
      if (const char* v = std::getenv(name)) saved_[name] = v;
      ::unsetenv(name);
    }
    // The process id and the test name keep parallel runs and separate tests out of each other's
    // folders; remove_all clears anything an earlier aborted run left behind.
    root_ = fs::temp_directory_path() /
            ("vaz_seed_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    // Only the resource folder is made, so the per-user folder starts missing and seeding has to
    // create it.
    fs::create_directories(resources());
    ::setenv("LOCALAPPDATA", (root_ / "local").c_str(), 1);
  }
  void TearDown() override {
    for (const char* name : kVariables) {
      if (auto it = saved_.find(name); it != saved_.end()) {
        ::setenv(name, it->second.c_str(), 1);
      } else {
        ::unsetenv(name);
      }
    }
    fs::remove_all(root_);
  }

 public:
  fs::path resources() const { return root_ / "resources"; }
  fs::path folder() const { return root_ / "local" / "VAZVedovad"; }
  fs::path target() const { return folder() / "wiki.db"; }
  std::vector<std::string> folder_entries() const {
    std::vector<std::string> names;
    if (fs::is_directory(folder())) {
      // Listing the names is how the tests catch a temporary file left next to wiki.db.
      for (const auto& e : fs::directory_iterator(folder())) names.push_back(e.path().filename());
    }
    return names;
  }

  fs::path root_;
  std::map<std::string, std::string> saved_;
};

TEST_F(Seeding, CopiesTheResourceIntoAMissingFolder) {
  // The s suffix keeps the embedded zero byte, so the 25-byte content checks a binary copy; 25
  // bytes is under 1 MiB, hence "0 MB".
  const std::string db = "SQLite format 3\0 and more"s;
  write_all(resources() / "wiki.db", db);
  ::setenv("VAZ_WIKI_DB", (root_ / "elsewhere.db").c_str(), 1);  // seeding ignores it
  EXPECT_EQ(seed_wiki_db(resources()), "seeded wiki.db (0 MB) -> " + target().string());
  EXPECT_EQ(read_all(target()), db);
  EXPECT_EQ(folder_entries(), std::vector<std::string>{"wiki.db"}) << "a temporary file was left";
  EXPECT_EQ(fs::status(target()).permissions() & fs::perms::others_write, fs::perms::none);
}

TEST_F(Seeding, TheCopyGetsTheModeOfANewFileAndTheUmaskStays) {
  write_all(resources() / "wiki.db", "db");
  // A new file under umask 027 gets 0666 & ~027 = 0640, owner rw and group r; reading the umask
  // back checks that seeding left it as set.
  const mode_t saved = ::umask(027);
  EXPECT_TRUE(seed_wiki_db(resources()));
  const mode_t after = ::umask(saved);
  EXPECT_EQ(after, mode_t{027});
  EXPECT_EQ(fs::status(target()).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(Seeding, StaysSilentAndTouchesNothing) {
  struct Case {
    std::string what;
    std::function<void(Seeding&)> arrange;
    bool folder_exists_after;
  };
  // The first three cases leave some entry at wiki.db, and the last two lack a source or a
  // per-user folder; in every case seeding must return nullopt.
  const std::vector<Case> cases = {
      {"an existing empty wiki.db", [](Seeding& s) { write_all(s.target(), ""); }, true},
      {"a folder named wiki.db", [](Seeding& s) { fs::create_directories(s.target()); }, true},
      {"a dangling link named wiki.db",
       [](Seeding& s) {
         fs::create_directories(s.folder());
         fs::create_symlink(s.root_ / "nowhere", s.target());
       },
       true},
      {"no resource", [](Seeding& s) { fs::remove(s.resources() / "wiki.db"); }, false},
      {"no per-user folder at all",
       [](Seeding&) {
         ::unsetenv("LOCALAPPDATA");
         ::unsetenv("XDG_DATA_HOME");
         ::unsetenv("HOME");
       },
       false},
  };
  for (const auto& c : cases) {
    fs::remove_all(root_ / "local");
    write_all(resources() / "wiki.db", "resource");
    c.arrange(*this);
    // symlink_status counts a dangling link as present, while is_regular_file follows links, so
    // contents are compared only for a real file.
    const auto before = fs::exists(fs::symlink_status(target())) && fs::is_regular_file(target())
                            ? std::optional(read_all(target()))
                            : std::nullopt;
    EXPECT_EQ(seed_wiki_db(resources()), std::nullopt) << c.what;
    EXPECT_EQ(fs::exists(folder()), c.folder_exists_after) << c.what;
    if (before) {
      EXPECT_EQ(read_all(target()), *before) << c.what;
    }
    if (c.what.find("link") != std::string::npos) {
      EXPECT_TRUE(fs::is_symlink(target())) << c.what;
    }
    ::setenv("LOCALAPPDATA", (root_ / "local").c_str(), 1);
  }
  // With no resource folder given at all, seeding reports nothing.
  EXPECT_EQ(seed_wiki_db(std::nullopt), std::nullopt) << "no resource folder";
}

TEST_F(Seeding, ReportsAFailedCopyAndLeavesNoPartialFile) {
  // A resource that cannot be read as a file, and a data folder that is a file: both fail after
  // the existence checks, which is what the failure line is for.
  fs::create_directories(resources() / "wiki.db");
  const auto unreadable = seed_wiki_db(resources());
  ASSERT_TRUE(unreadable);
  EXPECT_TRUE(unreadable->starts_with("could not seed wiki.db: ")) << *unreadable;
  EXPECT_FALSE(fs::exists(target()));
  EXPECT_TRUE(folder_entries().empty()) << "a temporary file was left";

  fs::remove_all(resources() / "wiki.db");
  write_all(resources() / "wiki.db", "resource");
  fs::remove_all(root_ / "local");
  // A plain file where the folder belongs makes folder creation fail, so the failure text carries
  // the system's "Not a directory".
  write_all(folder(), "a file where the folder should be");
  const auto blocked = seed_wiki_db(resources());
  ASSERT_TRUE(blocked);
  EXPECT_TRUE(blocked->starts_with("could not seed wiki.db: ")) << *blocked;
  EXPECT_NE(blocked->find("Not a directory"), std::string::npos) << *blocked;
}

TEST(SeedingMessage, CountsWholeMegabytes) {
  struct Case {
    std::uintmax_t bytes;
    std::string line;
  };
  const Case cases[] = {
      {52'428'800, "seeded wiki.db (50 MB) -> /d/wiki.db"},
      {1'048'575, "seeded wiki.db (0 MB) -> /d/wiki.db"},
      {1'048'576, "seeded wiki.db (1 MB) -> /d/wiki.db"},
      {0, "seeded wiki.db (0 MB) -> /d/wiki.db"},
  };
  for (const auto& c : cases) EXPECT_EQ(seeded_message(c.bytes, "/d/wiki.db"), c.line);
}

}  // namespace
}  // namespace vaz
