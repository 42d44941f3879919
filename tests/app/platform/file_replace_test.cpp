#include "app/platform/file_replace.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include "app/platform/temporary_file.hpp"
#include "engine/support/text.hpp"
#include "tests/app/db/db_fixture.hpp"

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
// that program left it.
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
  for (const auto& c : cases) {
    testing::TempDir dir;
    const auto path = dir / "Bob.ini";
    if (c.exists) put(path, "old");
    auto file = file_to_replace(path, 3);
    ASSERT_TRUE(file) << c.what;
    c.change(path);
    const ino_t changed = inode_of(path);
    EXPECT_FALSE(replace_file(*file, "new")) << c.what;
    EXPECT_EQ(bytes_of(path), c.left) << c.what;
    EXPECT_EQ(inode_of(path), changed) << c.what;
    // Nor is a temporary file left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), {}),
              c.left.starts_with("(") ? 0 : 1)
        << c.what;
  }
}

}  // namespace
}  // namespace vaz
