#include "app/platform/file_replace.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include "app/platform/temporary_file.hpp"
#include "engine/support/format.hpp"
#include "engine/support/text.hpp"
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

// A temporary name fits wherever its target's name fits, is cut between two characters, and
// differs for targets whose names differ only past the cut.
TEST(TemporaryFile, NamesFitWhereTheTargetsFit) {
  const std::string long_name(255, 'a');
  const std::string names[] = {
      "Bob.ini",
      std::string(240, 'a'),
      long_name,
      std::string(240, 'a') + "\u00E9\u00E9" + std::string(11, 'b'),
      std::string(240, 'a') + "\xFF\xFE" + std::string(13, 'b'),
  };
  for (const auto& name : names) {
    const auto temporary = temporary_name_for(name);
    EXPECT_LE(temporary.size(), kMaxFileNameBytes) << name;
    EXPECT_TRUE(temporary.starts_with(".") && temporary.ends_with(".tmp")) << temporary;
    EXPECT_EQ(is_valid_utf8(temporary), is_valid_utf8(name)) << temporary;
  }
  EXPECT_EQ(temporary_name_for("Bob.ini").substr(0, 9), ".Bob.ini.");
  std::string other = long_name;
  other.back() = 'b';
  EXPECT_NE(temporary_name_for(long_name), temporary_name_for(other));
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

// Another program that changes the file twice within the write, or an exchange that cannot be
// undone, still loses nothing: the version the exchange took out stays at the temporary name, and
// the answer says so.
TEST(ReplaceFile, KeepsEveryVersionAnotherProgramPutThere) {
  namespace fs = std::filesystem;
  // What happens at the second exchange, the one that puts the other program's version back.
  static std::function<int()> second_exchange;
  struct Case {
    std::string_view what;
    std::function<int()> second;
    std::string left, kept;
  };
  const auto put = [](const fs::path& path, std::string_view text) {
    std::ofstream(path.string() + ".x", std::ios::binary) << text;
    fs::rename(path.string() + ".x", path);
  };
  testing::TempDir dir;
  const auto path = dir / "Bob.ini";
  const Case cases[] = {
      {"changed again",
       [&] {
         put(path, "theirs again");
         return 0;
       },
       "theirs", "theirs again"},
      {"not put back",
       [] {
         errno = EIO;
         return -1;
       },
       "new", "theirs"},
  };
  for (const auto& c : cases) {
    fs::remove_all(dir.path());
    fs::create_directories(dir.path());
    put(path, "old");
    auto file = file_to_replace(path, 3);
    ASSERT_TRUE(file) << c.what;
    testing::ScopedPlacingCalls calls;
    calls.before_placing([&](std::string_view) { put(path, "theirs"); });
    int exchanges = 0;
    second_exchange = [&] { return ++exchanges == 2 ? c.second() : 0; };
    placing_calls().rename_with_flags = [](int a, const char* b, int c, const char* d, unsigned f) {
      if (f == RENAME_EXCHANGE && second_exchange() != 0) return -1;
      return ::renameat2(a, b, c, d, f);
    };
    const auto replaced = replace_file(*file, "new");
    ASSERT_FALSE(replaced) << c.what;
    EXPECT_EQ(replaced.error().kind, ReplaceFailure::Kind::set_aside) << c.what;
    const fs::path kept = replaced.error().text;
    EXPECT_EQ(kept, dir / temporary_name_for("Bob.ini")) << c.what;
    EXPECT_EQ(bytes_of(path), c.left) << c.what;
    EXPECT_EQ(bytes_of(kept), c.kept) << c.what;
  }
}

}  // namespace
}  // namespace vaz
