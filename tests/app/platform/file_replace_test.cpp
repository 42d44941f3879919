#include "app/platform/file_replace.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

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

}  // namespace
}  // namespace vaz
