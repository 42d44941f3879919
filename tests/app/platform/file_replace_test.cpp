#include "app/platform/file_replace.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/platform/set_aside.hpp"
#include "app/platform/temporary_file.hpp"
#include "engine/support/format.hpp"
#include "engine/support/text.hpp"
#include "tests/app/child_run.hpp"
#include "tests/app/db/db_fixture.hpp"
#include "tests/app/platform/placing_calls_fixture.hpp"

namespace vaz {
namespace {

void write_bytes(const std::filesystem::path& path, size_t size) {
  std::ofstream(path, std::ios::binary) << std::string(size, 'a');
}

// A device, a named pipe or a folder would be read without end or block the command loop; a file
// past the limit would be read whole into memory; a NUL would cut the path short.
TEST(ReadUtf8File, ReadsOnlyRegularFilesUpToTheLimit) {
  testing::TempDir dir;
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
  write_bytes(dir / "limit", kMaxReadFileBytes);
  write_bytes(dir / "over", kMaxReadFileBytes + 1);
  const Result<std::string> not_regular = fail("the path does not name a regular file");
  const Result<std::string> too_large = fail("the file is larger than 16 MiB");
  EXPECT_EQ(read_utf8_file("/dev/zero"), not_regular);
  EXPECT_EQ(read_utf8_file(dir / "pipe"), not_regular);
  EXPECT_EQ(read_utf8_file(dir.path()), not_regular);
  EXPECT_EQ(read_utf8_file(dir / "over"), too_large);
  EXPECT_EQ(read_utf8_file(dir / "limit").value_or("").size(), kMaxReadFileBytes);
  EXPECT_EQ(read_utf8_file(dir / "missing"),
            Result<std::string>(fail("No such file or directory")));
  const std::string with_nul = (dir / "limit").string() + std::string("\0.txt", 5);
  EXPECT_EQ(read_utf8_file(with_nul),
            Result<std::string>(fail("the path contains a NUL character")));
}

// A temporary name, the name an exchange takes a version out under and a set-aside name fit
// wherever their target's name fits, are cut between two characters, and differ for targets whose
// names differ only past the cut; a set-aside name ends otherwise than the file, and no two of one
// file within one second are the same.
TEST(TemporaryFile, NamesFitWhereTheTargetsFit) {
  const std::string long_name(255, 'a');
  const std::string names[] = {
      "Bob.ini",
      std::string(240, 'a'),
      long_name,
      std::string(240, 'a') + "\u00E9\u00E9" + std::string(11, 'b'),
      std::string(240, 'a') + "\xFF\xFE" + std::string(13, 'b'),
  };
  std::tm when{};
  when.tm_year = 2026 - 1900;
  when.tm_mon = 11;
  when.tm_mday = 17;
  when.tm_hour = 9;
  when.tm_min = 5;
  when.tm_sec = 3;
  const auto set_aside = [&](std::string_view name) { return set_aside_name_for(name, when, 999); };
  for (const auto& name : names) {
    for (const auto& made : {temporary_name_for(name), taken_out_name_for(name), set_aside(name)}) {
      EXPECT_LE(made.size(), kMaxFileNameBytes) << name;
      EXPECT_TRUE(is_valid_utf8(made) || !is_valid_utf8(name)) << made;
    }
    EXPECT_TRUE(temporary_name_for(name).starts_with(".") &&
                temporary_name_for(name).ends_with(".tmp"));
    EXPECT_TRUE(taken_out_name_for(name).starts_with(".") &&
                taken_out_name_for(name).ends_with(".out"));
    EXPECT_TRUE(set_aside(name).ends_with(".set-aside-20261217-090503-999")) << set_aside(name);
  }
  EXPECT_EQ(temporary_name_for("Bob.ini").substr(0, 9), ".Bob.ini.");
  EXPECT_EQ(set_aside_name_for("Bob.ini", when, 1), "Bob.ini.set-aside-20261217-090503");
  EXPECT_EQ(set_aside_name_for("Bob.ini", when, 2), "Bob.ini.set-aside-20261217-090503-2");
  std::string other = long_name;
  other.back() = 'b';
  for (const auto name_for : {temporary_name_for, taken_out_name_for}) {
    EXPECT_NE(name_for(long_name), name_for(other));
  }
  EXPECT_NE(set_aside(long_name), set_aside(other));
}

ino_t inode_of(const std::filesystem::path& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

std::string bytes_of(const std::filesystem::path& path) {
  auto bytes = read_file_bytes(path);
  return bytes ? *bytes : "(" + bytes.error() + ")";
}

// A write replaces only the file it checked: one that another program changed, replaced or
// removed between the check and the rename, or one that appeared where there was none, is left as
// that program left it. That holds for a change before the write begins and for one at the last
// moment before the file is put in place, and, for a change before the write, also on a file
// system that has neither the exchanging rename nor hard links.
TEST(ReplaceFile, ReplacesOnlyTheFileItChecked) {
  namespace fs = std::filesystem;
  struct Case {
    std::string_view what;
    bool exists;
    std::function<void(const fs::path&)> change;
    std::string left;
  };
  const auto put = [](const fs::path& path, std::string_view text) {
    std::ofstream(path, std::ios::binary) << text;
  };
  const Case cases[] = {
      {"rewritten", true, [&](const fs::path& path) { put(path, "their text"); }, "their text"},
      // The same size, only the modification time a nanosecond on.
      {"touched", true,
       [](const fs::path& path) {
         struct stat info {};
         ::stat(path.c_str(), &info);
         timespec times[2] = {info.st_atim, info.st_mtim};
         times[1].tv_nsec = (times[1].tv_nsec + 1) % 1'000'000'000;
         ::utimensat(AT_FDCWD, path.c_str(), times, 0);
       },
       "old"},
      // Another file of the same size and time put in its place.
      {"replaced", true,
       [&](const fs::path& path) {
         const auto other = path.parent_path() / "other";
         put(other, "OLD");
         struct stat info {};
         ::stat(path.c_str(), &info);
         const timespec times[2] = {info.st_atim, info.st_mtim};
         ::utimensat(AT_FDCWD, other.c_str(), times, 0);
         fs::rename(other, path);
       },
       "OLD"},
      {"removed", true, [](const fs::path& path) { fs::remove(path); },
       "(No such file or directory)"},
      {"created", false, [&](const fs::path& path) { put(path, "theirs"); }, "theirs"},
  };
  enum class When { before_the_write, at_the_last_moment, before_the_write_without_exchange };
  for (const When when : {When::before_the_write, When::at_the_last_moment,
                          When::before_the_write_without_exchange}) {
    for (const auto& c : cases) {
      const auto what = vaz::format("{} {}", c.what, static_cast<int>(when));
      testing::TempDir dir;
      const auto path = dir / "Bob.ini";
      if (c.exists) put(path, "old");
      auto file = file_to_replace(path, 3);
      ASSERT_TRUE(file) << what;
      testing::ScopedPlacingCalls calls;
      ino_t changed = 0;
      const auto change = [&] {
        c.change(path);
        changed = inode_of(path);
      };
      if (when == When::at_the_last_moment) {
        calls.before_placing([&](std::string_view) { change(); });
      } else {
        change();
      }
      if (when == When::before_the_write_without_exchange) calls.without_exchange_or_links();
      const auto replaced = replace_file(*file, "new");
      EXPECT_EQ(replaced ? std::nullopt : std::optional(replaced.error().kind),
                ReplaceFailure::Kind::changed)
          << what;
      EXPECT_EQ(bytes_of(path), c.left) << what;
      EXPECT_EQ(inode_of(path), changed) << what;
      // Nor is a temporary file left beside it.
      EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), {}),
                c.left.starts_with("(") ? 0 : 1)
          << what;
    }
  }
}

// The names a version of the file is put under while it is not at the file's path.
std::vector<std::string> names_beside(const std::filesystem::path& folder,
                                      std::string_view except) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const auto name = entry.path().filename().string();
    if (name != except) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Another program that saves the file before the exchange and again before the exchange back, or
// an exchange back that fails, still loses nothing: of its two versions the newer one is left at
// the path wherever it can be, the other is set aside beside the file under a name of its own that
// no later write takes, and the answer says which is where. Every case runs in the same folder, so
// each set-aside version also survives the writes after it.
TEST(ReplaceFile, KeepsEveryVersionAnotherProgramPutThere) {
  namespace fs = std::filesystem;
  using enum ReplaceFailure::Kind;
  struct Case {
    std::string_view what;
    std::function<bool(const fs::path&, int)> at_exchange;  // from the second exchange on
    ReplaceFailure::Kind kind;
    std::string left, kept;
  };
  const auto put = [](const fs::path& path, std::string_view text) {
    std::ofstream(path.string() + ".x", std::ios::binary) << text;
    fs::rename(path.string() + ".x", path);
  };
  const Case cases[] = {
      {"saved again before the exchange back",
       [&](const fs::path& path, int number) {
         if (number == 2) put(path, "theirs again");
         return true;
       },
       older_set_aside, "theirs again", "theirs"},
      {"saved again at every exchange back",
       [&](const fs::path& path, int number) {
         put(path, vaz::format("theirs {}", number));
         return true;
       },
       newer_set_aside, "theirs 4", "theirs 5"},
      {"saved again, then the exchange that puts the newest back fails",
       [&](const fs::path& path, int number) {
         if (number == 2) put(path, "theirs again");
         return number == 2;
       },
       newer_set_aside, "theirs", "theirs again"},
      {"not put back", [](const fs::path&, int) { return false; }, replaced_set_aside, "new",
       "theirs"},
  };
  testing::TempDir dir;
  const auto path = dir / "Bob.ini";
  std::vector<std::pair<fs::path, std::string>> kept_so_far;
  for (const auto& c : cases) {
    put(path, "old");
    auto file = file_to_replace(path, 3);
    ASSERT_TRUE(file) << c.what;
    testing::ScopedPlacingCalls calls;
    calls.before_placing([&](std::string_view) { put(path, "theirs"); });
    calls.at_each_exchange([&](int number) { return number == 1 || c.at_exchange(path, number); });
    const auto replaced = replace_file(*file, "new");
    ASSERT_FALSE(replaced) << c.what;
    EXPECT_EQ(replaced.error().kind, c.kind) << c.what;
    const fs::path kept = replaced.error().text;
    EXPECT_EQ(kept.parent_path(), dir.path()) << c.what;
    EXPECT_TRUE(kept.filename().string().starts_with("Bob.ini.set-aside-")) << kept;
    EXPECT_EQ(bytes_of(path), c.left) << c.what;
    EXPECT_EQ(bytes_of(kept), c.kept) << c.what;
    kept_so_far.emplace_back(kept, c.kept);
    std::vector<std::string> expected_names;
    for (const auto& [name, text] : kept_so_far) {
      EXPECT_EQ(bytes_of(name), text) << c.what << ": " << name;
      expected_names.push_back(name.filename().string());
    }
    std::sort(expected_names.begin(), expected_names.end());
    EXPECT_EQ(names_beside(dir.path(), "Bob.ini"), expected_names) << c.what;
  }
}

// A write killed after its exchange, with another program's version taken out of the path, leaves
// that version where the next write's clean-up of leftovers sets it aside rather than removing
// it; a write killed just before its exchange leaves only files of its own, which go.
TEST(ReplaceFile, AVersionTakenOutByAKilledWriteSurvivesTheNextWrite) {
  namespace fs = std::filesystem;
  const auto put = [](const fs::path& path, std::string_view text) {
    std::ofstream(path.string() + ".x", std::ios::binary) << text;
    fs::rename(path.string() + ".x", path);
  };
  struct Case {
    std::string_view what;
    bool before_the_exchange;
    std::string left_after_kill;
    std::optional<std::string> set_aside;
  };
  const Case cases[] = {
      {"killed before the exchange", true, "theirs", std::nullopt},
      {"killed between the exchanges", false, "new", "theirs"},
  };
  for (const auto& c : cases) {
    testing::TempDir dir;
    const auto path = dir / "Bob.ini";
    put(path, "old");
    const std::string child = testing::in_child([&] {
      auto file = file_to_replace(path, 3);
      if (!file) return file.error();
      testing::ScopedPlacingCalls calls;
      calls.before_placing([&](std::string_view) {
        put(path, "theirs");
        if (c.before_the_exchange) ::_exit(0);
      });
      calls.at_each_exchange([](int number) {
        if (number == 2) ::_exit(0);
        return true;
      });
      (void)replace_file(*file, "new");
      return std::string("not killed");
    });
    ASSERT_EQ(child, "") << c.what;
    EXPECT_EQ(bytes_of(path), c.left_after_kill) << c.what;
    ASSERT_EQ(write_file_replacing(path, "next"), Result<void>{}) << c.what;
    EXPECT_EQ(bytes_of(path), "next") << c.what;
    const auto beside = names_beside(dir.path(), "Bob.ini");
    ASSERT_EQ(beside.size(), c.set_aside ? 1 : 0) << c.what;
    if (c.set_aside) {
      EXPECT_TRUE(beside[0].starts_with("Bob.ini.set-aside-")) << beside[0];
      EXPECT_EQ(bytes_of(dir / beside[0]), *c.set_aside) << c.what;
    }
  }
}

}  // namespace
}  // namespace vaz
