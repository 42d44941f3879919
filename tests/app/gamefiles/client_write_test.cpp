#include "app/gamefiles/client_write.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <set>

#include "app/platform/file_replace.hpp"
#include "engine/support/format.hpp"
#include "engine/support/text.hpp"
#include "tests/app/commands/in_place_saver.hpp"
#include "tests/app/db/db_fixture.hpp"
#include "tests/app/gamefiles/client_files_fixture.hpp"

namespace vaz {
namespace {

using testing::read_bytes;
using testing::TempDir;
using testing::write_file;

TEST(ClientWrite, BackupPath) {
  struct Case {
    std::string file, want;
  };
  const Case cases[] = {
      {"/g/Bob_Qeynos_LO1.ini", "/g/Bob_Qeynos_LO1.ini.bak"},
      {"/g/Bob.INI", "/g/Bob.ini.bak"},
      {"/g/a.b.txt", "/g/a.b.ini.bak"},
      {"/g/noext", "/g/noext.ini.bak"},
      {"/g/.hidden", "/g/.hidden.ini.bak"},
      {"/g/trailing.", "/g/trailing.ini.bak"},
      // The longest name whose backup's name still fits a folder entry whole.
      {"/g/" + std::string(247, 'a') + ".x", "/g/" + std::string(247, 'a') + ".ini.bak"},
  };
  for (const auto& c : cases) EXPECT_EQ(backup_path_of(c.file).string(), c.want) << c.file;
}

// A name whose backup's name would not fit a folder entry is cut between two characters and ends
// in a digest of the whole name, so that a backup is never the file it backs up and two files
// never share one.
TEST(ClientWrite, BackupsOfLongNamesAreTheirOwn) {
  const std::string a247(247, 'a');
  const std::string names[] = {
      a247 + ".ini.bak",  // 255 bytes, and its cut stem plus ".ini.bak" is itself
      a247 + "b.ini",
      a247 + "c.ini",
      a247 + "b.txt",
      std::string(228, 'a') + "\u00E9\u00E9\u00E9" + std::string(20, 'b') + ".ini",
      std::string(229, 'a') + "\u00E9\u00E9\u00E9" + std::string(20, 'b') + ".ini",
      std::string(220, 'a') + "\xFF\xFE" + std::string(33, 'b'),
  };
  std::set<std::string> backups;
  for (const auto& name : names) {
    const auto backup = backup_path_of("/g/" + name);
    const std::string backup_name = backup.filename().string();
    EXPECT_EQ(backup.parent_path(), "/g") << name;
    EXPECT_NE(backup_name, name);
    EXPECT_LE(backup_name.size(), kMaxFileNameBytes) << backup_name;
    EXPECT_TRUE(backup_name.ends_with(".ini.bak")) << backup_name;
    EXPECT_EQ(is_valid_utf8(backup_name), is_valid_utf8(name)) << backup_name;
    EXPECT_EQ(backup_name.substr(0, 200), name.substr(0, 200));
    backups.insert(backup_name);
  }
  EXPECT_EQ(backups.size(), std::size(names));
}

TEST(ClientWrite, BacksUpThenReplacesWhole) {
  TempDir dir;
  const auto target = write_file(dir / "Bob_LO1.ini", "old\r\n");
  auto written = write_client_file(target, "new");
  ASSERT_TRUE(written) << written.error();
  EXPECT_EQ(written->backup, dir / "Bob_LO1.ini.bak");
  EXPECT_TRUE(written->set_aside.empty());
  EXPECT_EQ(read_bytes(target), "new");
  EXPECT_EQ(read_bytes(dir / "Bob_LO1.ini.bak"), "old\r\n");
  // One backup per file, overwritten each time.
  ASSERT_TRUE(write_client_file(target, "newer"));
  EXPECT_EQ(read_bytes(dir / "Bob_LO1.ini.bak"), "new");
  // A missing file is written without a backup.
  auto fresh = write_client_file(dir / "LF_A_B.ini", "x\n");
  ASSERT_TRUE(fresh) << fresh.error();
  EXPECT_EQ(fresh->backup, std::nullopt);
  EXPECT_EQ(read_bytes(dir / "LF_A_B.ini"), "x\n");
  // Nothing but the file and its backup is left beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 3);
}

// The text is built from the file as the caller read it, so only that version is replaced: one
// changed after the read stays as it is, and so does its backup.
TEST(ClientWrite, ReplacesOnlyTheVersionItWasBuiltFrom) {
  TempDir dir;
  const auto target = write_file(dir / "Bob.ini", "old");
  write_file(dir / "Bob.ini.bak", "older");
  const auto read = read_utf8_file_version(target);
  ASSERT_TRUE(read) << read.error();
  write_file(target, "changed meanwhile");
  EXPECT_EQ(write_client_file(target, read->text + " and new", read->identity),
            Result<ClientFileWrite>(fail(vaz::format(
                "{} changed while it was being written; nothing was written", target.string()))));
  EXPECT_EQ(read_bytes(target), "changed meanwhile");
  EXPECT_EQ(read_bytes(dir / "Bob.ini.bak"), "older");
  // Read again, the file as it is now is replaced.
  const auto again = read_utf8_file_version(target);
  ASSERT_TRUE(again) << again.error();
  EXPECT_TRUE(write_client_file(target, again->text + " and new", again->identity));
  EXPECT_EQ(read_bytes(target), "changed meanwhile and new");
  EXPECT_EQ(read_bytes(dir / "Bob.ini.bak"), "changed meanwhile");
}

// The version the caller read is what the write must find once it holds the file: a save another
// program makes in place while the write waits for it to close the file is another version, which
// stays, and so does the backup.
TEST(ClientWrite, ASaveInPlaceWhileTheWriteWaitsIsKept) {
  TempDir dir;
  const auto target = write_file(dir / "Bob.ini", "old");
  write_file(dir / "Bob.ini.bak", "older");
  const auto read = read_utf8_file_version(target);
  ASSERT_TRUE(read) << read.error();
  testing::InPlaceSaver game(target, "saved in place",
                             testing::InPlaceSaver::Truncation::at_writing,
                             testing::InPlaceSaver::Pause::briefly);
  ASSERT_TRUE(game.opened());
  const auto written = write_client_file(target, read->text + " and new", read->identity);
  EXPECT_TRUE(game.finish());
  EXPECT_EQ(written,
            Result<ClientFileWrite>(fail(vaz::format(
                "{} changed while it was being written; nothing was written", target.string()))));
  EXPECT_EQ(read_bytes(target), "saved in place");
  EXPECT_EQ(read_bytes(dir / "Bob.ini.bak"), "older");
}

// A writer that found no file takes only an empty place: a file another program made since is
// kept, and no backup is made of it.
TEST(ClientWrite, AWriterThatFoundNoFileLeavesOneMadeSince) {
  TempDir dir;
  const auto target = dir / "LF_Bob_Qeynos.ini";
  const ReadVersion none;
  write_file(target, "made by the game meanwhile");
  EXPECT_EQ(write_client_file(target, "new filter", none),
            Result<ClientFileWrite>(fail(vaz::format(
                "{} changed while it was being written; nothing was written", target.string()))));
  EXPECT_EQ(read_bytes(target), "made by the game meanwhile");
  EXPECT_FALSE(std::filesystem::exists(dir / "LF_Bob_Qeynos.ini.bak"));
}

TEST(ClientWrite, FailedBackupWritesNothing) {
  TempDir dir;
  const auto target = write_file(dir / "Bob.ini", "keep me");
  std::filesystem::create_directories(dir / "Bob.ini.bak");
  auto written = write_client_file(target, "lost?");
  ASSERT_FALSE(written);
  EXPECT_NE(written.error().find("could not back up"), std::string::npos) << written.error();
  EXPECT_EQ(read_bytes(target), "keep me");
}

TEST(ClientWrite, RefusesWhatIsNoRegularFile) {
  TempDir dir;
  std::filesystem::create_directories(dir / "folder.ini");
  ASSERT_EQ(::mkfifo((dir / "fifo.ini").c_str(), 0600), 0);
  for (const auto* name : {"folder.ini", "fifo.ini"}) {
    auto written = write_client_file(dir / name, "x");
    ASSERT_FALSE(written) << name;
    EXPECT_NE(written.error().find("is not a regular file"), std::string::npos) << written.error();
    EXPECT_FALSE(write_export_file(dir / name, "x")) << name;
    EXPECT_FALSE(std::filesystem::exists(backup_path_of(dir / name))) << name;
  }
  EXPECT_TRUE(std::filesystem::is_directory(dir / "folder.ini"));
  EXPECT_TRUE(std::filesystem::is_fifo(dir / "fifo.ini"));
}

TEST(ClientWrite, FollowsALink) {
  TempDir dir;
  const auto real = write_file(dir / "real.ini", "old");
  std::filesystem::create_symlink(real, dir / "link.ini");
  ASSERT_TRUE(write_client_file(dir / "link.ini", "new"));
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.ini"));
  EXPECT_EQ(read_bytes(real), "new");
  // The backup goes beside the path given, named after it.
  EXPECT_EQ(read_bytes(dir / "link.ini.bak"), "old");
  EXPECT_FALSE(std::filesystem::exists(dir / "real.ini.bak"));
}

TEST(ClientWrite, OneLine) {
  EXPECT_EQ(one_line(std::string("a\rb\nc\0d\r\n", 9)), "a b c d  ");
  EXPECT_EQ(one_line("Ælf [Socials]"), "Ælf [Socials]");
}

}  // namespace
}  // namespace vaz
