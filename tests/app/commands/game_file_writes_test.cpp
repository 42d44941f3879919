// The writers of the game client's files and of the desktop exports, driven through the dispatcher
// against what a user's folders can hold: links, folders and pipes where a file or its backup
// goes, private and read-only files, a full disk, content past the read limit, the longest names
// and the temporary files of killed writes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <functional>
#include <iostream>
#include <optional>
#include <set>
#include <string>
#include <thread>

#include "app/gamefiles/client_write.hpp"
#include "app/platform/desktop.hpp"
#include "app/platform/file_replace.hpp"
#include "app/platform/temporary_file.hpp"
#include "engine/model/build_input.hpp"
#include "engine/support/format.hpp"
#include "engine/support/json_read.hpp"
#include "engine/support/text.hpp"
#include "tests/app/child_run.hpp"
#include "tests/app/commands/command_fixture.hpp"
#include "tests/app/commands/in_place_saver.hpp"
#include "tests/app/gamefiles/client_files_fixture.hpp"
#include "tests/app/platform/placing_calls_fixture.hpp"

namespace vaz {
namespace {

namespace fs = std::filesystem;
using testing::drop_to_nobody;
using testing::fill;
using testing::in_child;
using testing::invoke;
using testing::read_bytes;
using testing::ScopedEnv;
using testing::write_file;
using Names = std::set<std::string>;
using Saver = testing::InPlaceSaver;

constexpr std::string_view kOld = "[Socials]\nPage1Button1Name=old\n";
constexpr std::string_view kOlder = "older\n";
constexpr std::string_view kVictim = "a file outside the game folder\n";
constexpr uid_t kUnprivileged = testing::kNobody;

std::string json_text(std::string_view text) {
  return to_json(std::string(text));
}

// A command that writes a game file of Bob's, named after his city; `label` is a name in the
// content it writes.
struct Writer {
  std::string_view command;
  bool in_userdata;  // the loot filter's file, named by the command
  bool reads_first;  // the file must exist and is read before it is rewritten
  std::string (*name)(std::string_view city);
  std::string (*args)(const fs::path& file, std::string_view city, std::string_view label);
};

std::string settings_name(std::string_view city) {
  return vaz::format("Bob_{}_LO1.ini", city);
}

const Writer kWriters[] = {
    {"write_socials", false, true, settings_name,
     [](const fs::path& file, std::string_view, std::string_view label) {
       return vaz::format(
           R"({{"path":{},"socials":[{{"page":1,"button":1,"name":{},"color":0,"lines":[]}}]}})",
           json_text(file.string()), json_text(label));
     }},
    {"export_spellbook_to_game", false, true, settings_name,
     [](const fs::path& file, std::string_view, std::string_view label) {
       return vaz::format(R"({{"path":{},"loadouts":[{{"name":{},"slots":[]}}]}})",
                          json_text(file.string()), json_text(label));
     }},
    {"lf_write", true, false,
     [](std::string_view city) { return vaz::format("LF_Bob_{}.ini", city); },
     [](const fs::path&, std::string_view city, std::string_view label) {
       return vaz::format(
           R"({{"duvazezoz":"Bob","city":{},"entries":[{{"item_id":1,"filter_id":1,"icon_id":0,"name":{}}}]}})",
           json_text(city), json_text(label));
     }},
};

std::string shown(const Result<std::string>& reply) {
  return reply ? *reply : "error: " + reply.error();
}

mode_t mode_of(const fs::path& path) {
  struct stat info {};
  ::lstat(path.c_str(), &info);
  return info.st_mode & 0777;
}

Names entries(const fs::path& folder) {
  Names names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().filename() != "userdata") names.insert(entry.path().filename().string());
  }
  return names;
}

class GameFileWrites : public testing::ExportHome {
 protected:
  GameFileWrites() : ExportHome("") {}
  void SetUp() override {
    fresh_folders();
    fs::create_directories(users_store_);
    ::chmod(users_store_.c_str(), 0777);
    ExportHome::SetUp();
  }

  // In a child: the unprivileged user, whose planner keeps a builds.db of that user's own (the
  // test's is root's, which that user could not tell the game folder from). Answers why the child
  // could not drop to the user.
  std::optional<std::string> drop_to_user() const {
    ::setenv("VAZ_BUILDS_DB", (users_store_ / "builds.db").c_str(), 1);
    return drop_to_nobody();
  }

  // An empty game folder for the next case.
  void fresh_folders() {
    fs::remove_all(game_);
    fs::remove_all(elsewhere_);
    fs::create_directories(game_ / "userdata");
    fs::create_directories(elsewhere_);
    write_file(victim_, kVictim);
  }
  fs::path folder_of(const Writer& w) const { return w.in_userdata ? game_ / "userdata" : game_; }
  fs::path file_of(const Writer& w, std::string_view city = "Town") const {
    return folder_of(w) / w.name(city);
  }
  Result<std::string> write(const Writer& w, std::string_view city = "Town",
                            std::string_view label = "new") const {
    return invoke(w.command, w.args(file_of(w, city), city, label));
  }
  // The file and its backup, as the writer found them.
  void lay_out(const Writer& w, std::string_view file = kOld,
               std::optional<std::string_view> backup = std::nullopt) const {
    write_file(file_of(w), file);
    if (backup) write_file(backup_path_of(file_of(w)), *backup);
  }
  Names file_and_backup(const Writer& w, std::string_view city = "Town") const {
    return {file_of(w, city).filename().string(),
            backup_path_of(file_of(w, city)).filename().string()};
  }

  fs::path game_ = dir_ / "VAZ";
  fs::path elsewhere_ = dir_ / "elsewhere";
  fs::path victim_ = dir_ / "victim.txt";
  fs::path users_store_ = dir_ / "users-store";
  ScopedEnv game_env_{"VAZ_GAME_DIR", game_.string()};
};

TEST_F(GameFileWrites, ALinkedFileIsWrittenThroughAndBackedUpBesideTheLink) {
  for (const auto& w : kWriters) {
    fresh_folders();
    const auto real = write_file(elsewhere_ / "real.ini", kOld);
    fs::create_symlink(real, file_of(w));
    const auto answer = write(w);
    ASSERT_TRUE(answer) << w.command << ": " << answer.error();
    EXPECT_TRUE(fs::is_symlink(file_of(w))) << w.command;
    EXPECT_NE(read_bytes(real).find("new"), std::string::npos) << w.command;
    const auto backup = backup_path_of(file_of(w));
    EXPECT_EQ(read_bytes(backup), kOld) << w.command;
    if (w.reads_first) {
      EXPECT_NE(answer->find(json_text(backup.string())), std::string::npos) << *answer;
    }
    EXPECT_EQ(entries(elsewhere_), Names{"real.ini"}) << w.command;
  }
}

// The writers rewrite only .ini files, and a link is followed, so the file it leads to must be one
// too: a link named .ini that leads to notes.txt (or through a second link) leaves both alone and
// makes no backup, whichever writer is asked.
TEST_F(GameFileWrites, ALinkNamedIniLeadingToAnotherFileIsRefused) {
  for (const auto& w : kWriters) {
    for (const bool through_a_second_link : {false, true}) {
      fresh_folders();
      const auto notes = write_file(elsewhere_ / "notes.txt", kVictim);
      const auto leads_to = through_a_second_link ? elsewhere_ / "look.ini" : notes;
      if (through_a_second_link) fs::create_symlink(notes, leads_to);
      fs::create_symlink(leads_to, file_of(w));
      EXPECT_EQ(shown(write(w)),
                vaz::format("error: {} leads to {}, which is not a game client .ini file; nothing "
                            "was written",
                            file_of(w).string(), notes.string()))
          << w.command;
      EXPECT_EQ(read_bytes(notes), kVictim) << w.command;
      EXPECT_TRUE(fs::is_symlink(file_of(w))) << w.command;
      EXPECT_EQ(entries(folder_of(w)), Names{file_of(w).filename().string()}) << w.command;
    }
  }
}

TEST_F(GameFileWrites, ALinkAtTheBackupIsReplacedNeverWrittenThrough) {
  for (const auto& w : kWriters) {
    fresh_folders();
    lay_out(w);
    const auto backup = backup_path_of(file_of(w));
    fs::create_symlink(victim_, backup);
    const auto answer = write(w);
    ASSERT_TRUE(answer) << w.command << ": " << answer.error();
    EXPECT_EQ(read_bytes(victim_), kVictim) << w.command;
    EXPECT_FALSE(fs::is_symlink(backup)) << w.command;
    EXPECT_EQ(read_bytes(backup), kOld) << w.command;
    EXPECT_EQ(entries(folder_of(w)), file_and_backup(w)) << w.command;
  }
}

TEST_F(GameFileWrites, WhatIsNoRegularFileIsRefusedUntouched) {
  struct Case {
    bool at_backup;
    bool fifo;
  };
  const Case cases[] = {{false, false}, {false, true}, {true, false}, {true, true}};
  for (const auto& w : kWriters) {
    for (const auto& c : cases) {
      fresh_folders();
      if (c.at_backup) lay_out(w);
      const auto file = file_of(w);
      const auto odd = c.at_backup ? backup_path_of(file) : file;
      if (c.fifo) {
        ASSERT_EQ(::mkfifo(odd.c_str(), 0600), 0);
      } else {
        fs::create_directory(odd);
      }
      const std::string why =
          !c.at_backup && w.reads_first
              ? vaz::format("could not read {} (the path does not name a regular file)",
                            file.string())
          : c.at_backup
              ? vaz::format(
                    "could not back up {} ({} is not a regular file); nothing "
                    "was written",
                    file.string(), odd.string())
              : vaz::format("{} is not a regular file; nothing was written", file.string());
      EXPECT_EQ(shown(write(w)), "error: " + why) << w.command;
      EXPECT_TRUE(c.fifo ? fs::is_fifo(odd) : fs::is_directory(odd)) << w.command;
      if (c.at_backup) {
        EXPECT_EQ(read_bytes(file), kOld) << w.command;
      }
      EXPECT_EQ(entries(folder_of(w)).size(), c.at_backup ? 2u : 1u) << w.command;
    }
  }
}

TEST_F(GameFileWrites, FilesAndBackupsKeepTheFilesPermissions) {
  for (const auto& w : kWriters) {
    for (const mode_t mode : {0600, 0640}) {
      fresh_folders();
      lay_out(w, kOld, kOlder);
      ::chmod(file_of(w).c_str(), mode);
      const auto answer = write(w);
      ASSERT_TRUE(answer) << w.command << ": " << answer.error();
      EXPECT_EQ(mode_of(file_of(w)), mode) << w.command;
      EXPECT_EQ(mode_of(backup_path_of(file_of(w))), mode) << w.command;
    }
  }
  // A new file (only the loot filter's writer makes one) gets the mode of a plain create.
  fresh_folders();
  const Writer& loot_filter = kWriters[2];
  const mode_t umask = ::umask(022);
  EXPECT_TRUE(write(loot_filter));
  ::umask(umask);
  EXPECT_EQ(mode_of(file_of(loot_filter)), 0644);
}

TEST_F(GameFileWrites, ExportsKeepTheirPermissionsAndLinks) {
  BuildInput build;
  build.name = "B";
  const struct {
    std::string_view command;
    std::string args;
    std::string_view name;
  } exports[] = {
      {"export_spellbook", R"({"buildName":"B","loadouts":[]})", "B_spellbook.ini"},
      {"export_socials_desktop", R"({"label":"B","socials":[]})", "B_macros.ini"},
      {"export_build", "{\"build\":" + to_json(build) + "}", "B.vazbuild.json"},
  };
  for (const auto& e : exports) {
    ASSERT_TRUE(invoke(e.command, e.args)) << e.command;
    const auto file = exports_dir() / e.name;
    const std::string text = read_bytes(file);
    ::chmod(file.c_str(), 0600);
    EXPECT_TRUE(invoke(e.command, e.args)) << e.command;
    EXPECT_EQ(mode_of(file), 0600) << e.command;
    // A link is written through and stays.
    const auto real = write_file(elsewhere_ / e.name, "old");
    fs::remove(file);
    fs::create_symlink(real, file);
    EXPECT_EQ(invoke(e.command, e.args), json_text(file.string())) << e.command;
    EXPECT_TRUE(fs::is_symlink(file)) << e.command;
    EXPECT_EQ(read_bytes(real), text) << e.command;
  }
}

constexpr std::string_view kCannotDrop = "cannot drop to an unprivileged user: ";

TEST_F(GameFileWrites, AFileTheUserMayNotWriteIsRefusedUntouched) {
  // The folders are open to the user, so only the file's own mode keeps it from being replaced.
  ::chmod(dir_.path().c_str(), 0755);
  for (const auto& w : kWriters) {
    fresh_folders();
    ::chmod(game_.c_str(), 0777);
    ::chmod((game_ / "userdata").c_str(), 0777);
    lay_out(w, kOld, kOlder);
    const auto file = file_of(w);
    const auto backup = backup_path_of(file);
    ::chmod(file.c_str(), 0444);
    ::chmod(backup.c_str(), 0444);
    const std::string answers = in_child([&] {
      if (auto why = drop_to_user()) return std::string(kCannotDrop) + *why;
      return shown(write(w)) + "\n" + shown(write(w));
    });
    if (answers.starts_with(kCannotDrop)) GTEST_SKIP() << answers;
    const std::string refused = vaz::format(
        "error: could not write {} (Permission denied); nothing was written", file.string());
    EXPECT_EQ(answers, refused + "\n" + refused) << w.command;
    EXPECT_EQ(read_bytes(file), kOld) << w.command;
    EXPECT_EQ(read_bytes(backup), kOlder) << w.command;
    EXPECT_EQ(mode_of(file), 0444) << w.command;
    EXPECT_EQ(mode_of(backup), 0444) << w.command;
    EXPECT_EQ(entries(folder_of(w)), file_and_backup(w)) << w.command;
  }
}

// Makes `folder` a small file system of its own where this process may mount one, in a mount
// namespace of its own that ends with it; answers the system's text for a full one.
std::optional<std::string> small_file_system_at(const fs::path& folder) {
  if (testing::mount_small_file_system(folder)) return std::nullopt;
  return std::strerror(ENOSPC);
}

// Where no file system can be mounted: no file of this process may grow past a limit, which
// fails a write the way a full disk does, with the system's own text.
std::string limit_file_sizes() {
  constexpr rlim_t kLimit = 200 << 10;
  ::signal(SIGXFSZ, SIG_IGN);
  rlimit limit{};
  ::getrlimit(RLIMIT_FSIZE, &limit);
  limit.rlim_cur = kLimit;
  ::setrlimit(RLIMIT_FSIZE, &limit);
  return std::strerror(EFBIG);
}

TEST_F(GameFileWrites, AFullDiskLeavesThePreviousBackupWhole) {
  std::string file = std::string(kOld);
  while (file.size() < (600 << 10)) file += "; a comment the client keeps\n";
  const std::string backup(100 << 10, 'o');
  for (const auto& w : kWriters) {
    fresh_folders();
    const std::string seen = in_child([&] {
      const auto disk = small_file_system_at(folder_of(w));
      lay_out(w, file, backup);
      if (disk) fill(folder_of(w));
      const std::string fault = disk ? *disk : limit_file_sizes();
      const auto answer = write(w);
      Names others = entries(folder_of(w));
      for (const auto& name : file_and_backup(w)) others.erase(name);
      return vaz::format("{}\n{}\nfile {}, backup {}, also {}", fault, shown(answer),
                         read_bytes(file_of(w)) == file,
                         read_bytes(backup_path_of(file_of(w))) == backup, join_texts(others, " "));
    });
    const std::string fault = seen.substr(0, seen.find('\n'));
    const bool full_disk = fault == std::strerror(ENOSPC);
    if (!full_disk) std::cout << "no file system could be mounted: file sizes were limited\n";
    EXPECT_EQ(seen, vaz::format("{}\nerror: could not back up {} ({}); nothing was written\n"
                                "file true, backup true, also {}",
                                fault, file_of(w).string(), fault, full_disk ? "filler" : ""))
        << w.command;
  }
}

TEST_F(GameFileWrites, ContentPastTheReadLimitIsRefused) {
  // Long lines, as few as the file can have: the size matters, not the count of lines.
  std::string settings = "[Keys]\n";
  while (settings.size() < kMaxReadFileBytes - 10)
    settings += "K=" + std::string(1 << 16, 'a') + "\n";
  settings.resize(kMaxReadFileBytes - 10, ' ');
  for (const auto& w : kWriters) {
    fresh_folders();
    // The settings file is near the limit, so its socials or spell sets take it past; the loot
    // filter's entries alone are past it.
    const std::string_view file = w.reads_first ? std::string_view(settings) : kOld;
    lay_out(w, file);
    const std::string label = w.reads_first ? "new" : std::string(kMaxReadFileBytes, 'a');
    EXPECT_EQ(shown(write(w, "Town", label)),
              vaz::format("error: {} would be larger than 16 MiB; nothing was written",
                          file_of(w).string()))
        << w.command;
    EXPECT_TRUE(read_bytes(file_of(w)) == file) << w.command;
    EXPECT_EQ(entries(folder_of(w)), Names{file_of(w).filename().string()}) << w.command;
  }
}

TEST_F(GameFileWrites, LongNamesAndLeftoversOfKilledWrites) {
  for (const auto& w : kWriters) {
    for (const size_t name_bytes : {240, 255}) {
      fresh_folders();
      const std::string city(name_bytes - w.name("").size(), 'a');
      const auto file = file_of(w, city);
      write_file(file, kOld);
      // What writes of the file and of its backup that were killed left behind, one of them a
      // link to a file elsewhere.
      const auto folder = folder_of(w);
      write_file(folder / temporary_name_for(file.filename().string()), "cut");
      fs::create_symlink(victim_,
                         folder / temporary_name_for(backup_path_of(file).filename().string()));
      const auto answer = write(w, city);
      ASSERT_TRUE(answer) << w.command << " " << name_bytes << ": " << answer.error();
      EXPECT_EQ(entries(folder), file_and_backup(w, city)) << w.command << " " << name_bytes;
      EXPECT_NE(read_bytes(file).find("new"), std::string::npos) << w.command;
      EXPECT_EQ(read_bytes(backup_path_of(file)), kOld) << w.command;
      EXPECT_EQ(read_bytes(victim_), kVictim) << w.command;
    }
  }
}

// Another program writing in the folder holds its lock: the write waits a few seconds for it, then
// refuses, naming the folder and the file, with nothing touched. One writer only, since each waits
// the whole wait.
TEST_F(GameFileWrites, AFolderAnotherProgramHoldsIsRefusedAfterAWait) {
  const Writer& w = kWriters[0];
  lay_out(w, kOld, kOlder);
  const int held = ::open(game_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  const std::string answer = in_child([&] {
    // A write that waited without end would hang the test run; the child ends instead.
    ::alarm(30);
    return shown(write(w));
  });
  ::close(held);
  EXPECT_EQ(answer, vaz::format("error: another program is writing in {}; {} was not written",
                                game_.string(), file_of(w).string()));
  EXPECT_EQ(read_bytes(file_of(w)), kOld);
  EXPECT_EQ(read_bytes(backup_path_of(file_of(w))), kOlder);
  EXPECT_EQ(entries(game_), file_and_backup(w));
}

// Another copy of the program asks for the folder's lock over and over from the moment the backup
// is put in place: it gets the lock only once the file is written too, so a write is never refused
// after its backup replaced the older one. A few rounds each, as the other program's chance in a
// gap between the two would be a matter of a few microseconds.
TEST_F(GameFileWrites, TheFolderStaysLockedFromTheBackupToTheRename) {
  constexpr int kRounds = 4;
  for (const auto& w : kWriters) {
    fresh_folders();
    lay_out(w, kOld, kOlder);
    const auto backup = backup_path_of(file_of(w));
    for (int round = 0; round < kRounds; ++round) {
      const std::string before = read_bytes(file_of(w));
      std::atomic<bool> written{false};
      std::thread other;
      testing::ScopedPlacingCalls calls;
      calls.before_placing([&](std::string_view name) {
        if (other.joinable() || name != backup.filename().string()) return;
        other = std::thread([&written, folder = folder_of(w)] {
          const int held = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
          while (::flock(held, LOCK_EX | LOCK_NB) != 0) {
          }
          while (!written) std::this_thread::yield();
          ::close(held);
        });
      });
      const auto answer = write(w, "Town", vaz::format("new {}", round));
      written = true;
      ASSERT_TRUE(other.joinable()) << w.command;
      other.join();
      EXPECT_FALSE(shown(answer).starts_with("error"))
          << w.command << " " << round << ": " << shown(answer);
      EXPECT_NE(read_bytes(file_of(w)).find(vaz::format("new {}", round)), std::string::npos)
          << w.command << " " << round;
      EXPECT_EQ(read_bytes(backup), before) << w.command << " " << round;
    }
  }
}

// The game saves the file at the last moment before the new text takes its place: the game's save
// stays, the write is refused, and the answer says what the backup holds now.
TEST_F(GameFileWrites, AFileTheGameSavesAtTheLastMomentIsKept) {
  constexpr std::string_view kSaved = "[Socials]\nPage1Button1Name=saved by the game itself\n";
  for (const auto& w : kWriters) {
    fresh_folders();
    lay_out(w, kOld, kOlder);
    const auto file = file_of(w);
    const auto backup = backup_path_of(file);
    testing::ScopedPlacingCalls calls;
    calls.before_placing([&](std::string_view name) {
      if (name != file.filename().string()) return;
      const auto saved = elsewhere_ / "saved.ini";
      write_file(saved, kSaved);
      fs::rename(saved, file);
    });
    EXPECT_EQ(shown(write(w)),
              vaz::format("error: {} changed while it was being written; nothing was written, and "
                          "{} holds a copy of the file as it was before that change",
                          file.string(), backup.string()))
        << w.command;
    EXPECT_EQ(read_bytes(file), kSaved) << w.command;
    EXPECT_EQ(read_bytes(backup), kOld) << w.command;
    EXPECT_EQ(entries(folder_of(w)), file_and_backup(w)) << w.command;
  }
}

// The game's whole save of a settings file, with sections the planner does not write.
constexpr std::string_view kGameSave =
    "[Defaults]\nWindowed=1\n[Socials]\nPage1Button1Name=old\n[HotButtons]\nB1=5\n";

// The game saves the file in place (it opens it with truncation, pauses, then writes) and is still
// writing it as the write is asked for: the write waits until the game has closed the file, and
// builds on its whole save, which is also what the backup holds, never the empty file of the
// moment between the game's truncation and its writing.
TEST_F(GameFileWrites, AWriteAskedForWhileTheGameSavesBuildsOnTheWholeSave) {
  for (const auto& w : kWriters) {
    fresh_folders();
    lay_out(w, kOld, kOlder);
    const auto file = file_of(w);
    Saver game(file, std::string(kGameSave), Saver::Truncation::at_open, Saver::Pause::briefly);
    ASSERT_TRUE(game.opened()) << w.command;
    const auto answer = write(w);
    EXPECT_TRUE(game.finish()) << w.command;
    ASSERT_TRUE(answer) << w.command << ": " << answer.error();
    EXPECT_EQ(read_bytes(backup_path_of(file)), kGameSave) << w.command;
    const std::string now = read_bytes(file);
    EXPECT_NE(now.find("new"), std::string::npos) << w.command << ": " << now;
    if (w.reads_first) {
      EXPECT_NE(now.find("[Defaults]\nWindowed=1\n"), std::string::npos) << w.command << now;
      EXPECT_NE(now.find("[HotButtons]\nB1=5\n"), std::string::npos) << w.command << now;
    }
    EXPECT_EQ(entries(folder_of(w)), file_and_backup(w)) << w.command;
  }
}

// A game that keeps the file open for writing past the write's short wait: nothing is written, the
// backup is not touched, and the game's save, written afterwards, is the file. One writer only, as
// each waits the whole wait.
TEST_F(GameFileWrites, AFileTheGameKeepsOpenForWritingIsRefusedAfterAWait) {
  const Writer& w = kWriters[0];
  lay_out(w, kOld, kOlder);
  const auto file = file_of(w);
  Saver game(file, std::string(kGameSave), Saver::Truncation::at_open, Saver::Pause::until_told);
  ASSERT_TRUE(game.opened());
  const auto answer = shown(write(w));
  game.go();
  EXPECT_TRUE(game.finish());
  EXPECT_EQ(answer, vaz::format("error: another program is writing {}; nothing was written, so "
                                "that program's save is kept (try again once it has saved)",
                                file.string()));
  EXPECT_EQ(read_bytes(file), kGameSave);
  EXPECT_EQ(read_bytes(backup_path_of(file)), kOlder);
  EXPECT_EQ(entries(game_), file_and_backup(w));
}

// The Loot Filter tab saves the version it read while the game has the file open to save it in
// place (opened with truncation, cut only as it writes, or written over without a cut): the save
// waits until the game has closed the file and then finds the game's save, not the tab's version,
// so it is refused with the tab's own sentence; the game's save stays at the path and the backup
// as it was.
TEST_F(GameFileWrites, ALootFilterSaveThatWaitsForTheGameKeepsTheGamesSave) {
  const Writer& w = kWriters[2];
  constexpr std::string_view kTabsVersion = "#ITEM_ID^FILTER_ID^ICON_ID^ITEM_NAME\n1^1^0^Cap\n";
  // Longer than the tab's version, so that written over it, it is the whole file.
  constexpr std::string_view kGamesSave =
      "#ITEM_ID^FILTER_ID^ICON_ID^ITEM_NAME\n1^1^0^Cap\n2^4^0^Blade\n";
  struct Case {
    Saver::Truncation truncation;
    std::string_view what;
  };
  const Case cases[] = {{Saver::Truncation::at_open, "truncated as opened"},
                        {Saver::Truncation::at_writing, "truncated as written"},
                        {Saver::Truncation::never, "written over"}};
  for (const auto& [truncation, what] : cases) {
    fresh_folders();
    lay_out(w, kTabsVersion, kOlder);
    const auto file = file_of(w);
    const auto read = invoke("lf_read", vaz::format(R"({{"path":{}}})", json_text(file.string())));
    ASSERT_TRUE(read) << what << ": " << read.error();
    const std::string version = (*parse_json(*read))["version"].dump();
    Saver game(file, std::string(kGamesSave), truncation, Saver::Pause::briefly);
    ASSERT_TRUE(game.opened()) << what;
    const auto answer = shown(invoke(
        "lf_write",
        vaz::format(R"({{"duvazezoz":"Bob","city":"Town","entries":[],"version":{}}})", version)));
    EXPECT_TRUE(game.finish()) << what;
    EXPECT_EQ(answer,
              vaz::format("error: {} changed since the Loot Filter tab read it; nothing was "
                          "written",
                          file.string()))
        << what;
    EXPECT_EQ(read_bytes(file), kGamesSave) << what;
    EXPECT_EQ(read_bytes(backup_path_of(file)), kOlder) << what;
    EXPECT_EQ(entries(folder_of(w)), file_and_backup(w)) << what;
  }
}

// The game opens the file to save it while the write is under way: just before the new text is put
// in its place, or as the exchange takes the file out of its place. With truncation (as the game
// opens it) or without (writing only after its pause), its save is never lost with the file the
// write took out: the file stays, or goes back, at its path, the game's save lands there, and the
// answer says so; the backup holds the file as the write read it.
TEST_F(GameFileWrites, TheGameOpeningTheFileDuringAWriteKeepsItsSave) {
  struct Case {
    bool at_the_exchange;
    bool truncate;
  };
  const Case cases[] = {{false, true}, {false, false}, {true, true}, {true, false}};
  for (const auto& w : kWriters) {
    for (const auto& c : cases) {
      const auto what = vaz::format("{} {} {}", w.command,
                                    c.at_the_exchange ? "at the exchange" : "before placing",
                                    c.truncate ? "truncating" : "not truncating");
      fresh_folders();
      lay_out(w, kOld, kOlder);
      const auto file = file_of(w);
      Saver game(file, std::string(kGameSave),
                 c.truncate ? Saver::Truncation::at_open : Saver::Truncation::at_writing,
                 Saver::Pause::briefly, true);
      bool seen = false;
      const auto open_now = [&] {
        seen = testing::await_opening_for_writing(file, [&] { game.go(); });
      };
      std::string answer;
      {
        testing::ScopedPlacingCalls calls;
        if (c.at_the_exchange) {
          calls.at_each_exchange([&](int number) {
            if (number == 1) open_now();
            return true;
          });
        } else {
          calls.before_placing([&](std::string_view name) {
            if (name == file.filename().string()) open_now();
          });
        }
        answer = shown(write(w));
      }
      EXPECT_TRUE(seen) << what;
      EXPECT_TRUE(game.finish()) << what;
      EXPECT_EQ(answer, vaz::format("error: another program opened {} to write it while it was "
                                    "being written; nothing was written, so that program's save "
                                    "is kept, and {} holds a copy of the file as it was before "
                                    "that change",
                                    file.string(), backup_path_of(file).string()))
          << what;
      EXPECT_EQ(read_bytes(file), kGameSave) << what;
      EXPECT_EQ(read_bytes(backup_path_of(file)), kOld) << what;
      EXPECT_EQ(entries(folder_of(w)), file_and_backup(w)) << what;
    }
  }
}

// The game saves the file twice while the new text takes its place: once before the exchange, and
// once more before the exchange that puts its first save back. Its newer save is left at the path,
// the earlier one is set aside beside the file, and the answer says which is where. A write killed
// between the two exchanges leaves the game's save it took out where the next write sets it
// aside, never removing it with the leftovers of killed writes. Either way the next write leaves
// the set-aside version alone.
TEST_F(GameFileWrites, BothSavesTheGameMakesWithinAWriteAreKept) {
  constexpr std::string_view kSaved = "[Socials]\nPage1Button1Name=saved by the game\n";
  constexpr std::string_view kSavedAgain = "[Socials]\nPage1Button1Name=saved again\n";
  for (const auto& w : kWriters) {
    for (const bool killed : {false, true}) {
      const auto what = vaz::format("{} {}", w.command, killed ? "killed" : "saved twice");
      fresh_folders();
      lay_out(w, kOld, kOlder);
      const auto file = file_of(w);
      const auto backup = backup_path_of(file);
      const auto save = [&](std::string_view text) {
        const auto saved = elsewhere_ / "saved.ini";
        write_file(saved, text);
        fs::rename(saved, file);
      };
      std::string answer;
      {
        testing::ScopedPlacingCalls calls;
        calls.before_placing([&](std::string_view name) {
          if (name == file.filename().string()) save(kSaved);
        });
        calls.at_each_exchange([&](int number) {
          if (number != 2) return true;
          if (killed) ::_exit(0);
          save(kSavedAgain);
          return true;
        });
        answer = killed ? in_child([&] { return shown(write(w)); }) : shown(write(w));
      }
      const auto set_aside = [&] {
        Names names = entries(folder_of(w));
        for (const auto& name : file_and_backup(w)) names.erase(name);
        return names;
      };
      const auto kept = set_aside();
      if (killed) {
        EXPECT_EQ(answer, "") << what;
        EXPECT_NE(read_bytes(file).find("new"), std::string::npos) << what;
        // The game's save lies under the name the exchange took it out under.
        const auto taken_out = taken_out_name_for(file.filename().string());
        EXPECT_EQ(kept, (Names{temporary_name_for(file.filename().string()), taken_out})) << what;
        EXPECT_EQ(read_bytes(folder_of(w) / taken_out), kSaved) << what;
      } else {
        ASSERT_EQ(kept.size(), 1u) << what;
        const auto kept_path = folder_of(w) / *kept.begin();
        EXPECT_EQ(answer,
                  vaz::format("error: {} changed while it was being written; nothing was written, "
                              "and {} holds the newest version another program saved there, while "
                              "an earlier version it saved meanwhile is kept as {}, and {} holds a "
                              "copy of the file as it was before that change",
                              file.string(), file.string(), kept_path.string(), backup.string()))
            << what;
        EXPECT_EQ(read_bytes(file), kSavedAgain) << what;
        EXPECT_EQ(read_bytes(kept_path), kSaved) << what;
      }
      const auto next = write(w, "Town", "next");
      ASSERT_TRUE(next) << what << ": " << next.error();
      EXPECT_NE(read_bytes(file).find("next"), std::string::npos) << what;
      const auto kept_after = set_aside();
      ASSERT_EQ(kept_after.size(), 1u) << what;
      EXPECT_TRUE(kept_after.begin()->starts_with(file.filename().string() + ".set-aside-"))
          << *kept_after.begin();
      EXPECT_EQ(read_bytes(folder_of(w) / *kept_after.begin()), kSaved) << what;
      // The write that set the killed write's leftover aside names it; one that found none names
      // none.
      const auto named =
          vaz::format(R"("set_aside":[{}])",
                      killed ? json_text((folder_of(w) / *kept_after.begin()).string()) : "");
      EXPECT_NE(next->find(named), std::string::npos) << what << ": " << *next;
    }
  }
}

// On a file system with neither the exchanging rename nor hard links (a FAT or exFAT stick, some
// FUSE mounts), every writer still makes a new file and replaces one that is there.
TEST_F(GameFileWrites, WritesWhereTheFileSystemHasNoExchangeNorLinks) {
  testing::ScopedPlacingCalls calls;
  calls.without_exchange_or_links();
  for (const auto& w : kWriters) {
    for (const bool exists : {false, true}) {
      if (w.reads_first && !exists) continue;
      fresh_folders();
      if (exists) lay_out(w, kOld, kOlder);
      const auto answer = write(w);
      ASSERT_TRUE(answer) << w.command << " " << exists << ": " << answer.error();
      EXPECT_NE(read_bytes(file_of(w)).find("new"), std::string::npos) << w.command;
      if (exists) {
        EXPECT_EQ(read_bytes(backup_path_of(file_of(w))), kOld) << w.command;
      }
      EXPECT_EQ(entries(folder_of(w)),
                exists ? file_and_backup(w) : Names{file_of(w).filename().string()})
          << w.command;
    }
  }
  BuildInput build;
  build.name = "B";
  const auto exported = exports_dir() / "B.vazbuild.json";
  for (const auto* time : {"made", "replaced"}) {
    EXPECT_EQ(shown(invoke("export_build", "{\"build\":" + to_json(build) + "}")),
              json_text(exported.string()))
        << time;
  }
  EXPECT_EQ(entries(exports_dir()), Names{exported.filename().string()});
}

// A write killed just before its new text takes the file's place, on a file system without hard
// links (with the exchange, as FAT has it now, or without): the next write removes the killed
// write's own text, which never took the file's place, sets nothing aside, and says none.
TEST_F(GameFileWrites, AKilledWritesOwnTextIsNeverSetAside) {
  for (const bool exchange : {true, false}) {
    for (const auto& w : kWriters) {
      const auto what = vaz::format("{} {}", w.command, exchange ? "with the exchange" : "without");
      fresh_folders();
      lay_out(w, kOld, kOlder);
      const auto file = file_of(w);
      const std::string killed = in_child([&] {
        testing::ScopedPlacingCalls calls;
        calls.without_exchange_or_links();
        if (exchange) placing_calls().rename_with_flags = ::renameat2;
        calls.before_placing([&](std::string_view name) {
          if (name == file.filename().string()) ::_exit(0);
        });
        return shown(write(w));
      });
      EXPECT_EQ(killed, "") << what;
      const auto next = write(w, "Town", "next");
      ASSERT_TRUE(next) << what << ": " << next.error();
      EXPECT_NE(next->find(R"("set_aside":[])"), std::string::npos) << what << ": " << *next;
      EXPECT_NE(read_bytes(file).find("next"), std::string::npos) << what;
      EXPECT_EQ(entries(folder_of(w)), file_and_backup(w)) << what;
    }
  }
}

// The file keeps its owner and group, and its backup gets them, where the process may give them:
// written by root, a file of another user's stays that user's; written by a user who may not give
// a file away, the write goes on and the file is that user's.
TEST_F(GameFileWrites, FilesAndBackupsKeepTheFilesOwner) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file to another user";
  ::chmod(dir_.path().c_str(), 0755);
  const auto owner_of = [](const fs::path& path) {
    struct stat info {};
    ::lstat(path.c_str(), &info);
    return vaz::format("{}:{}", info.st_uid, info.st_gid);
  };
  struct Case {
    std::string_view what;
    uid_t owner;
    bool by_the_user;
  };
  const Case cases[] = {{"another user's file", kUnprivileged, false},
                        {"root's file, written by a user", 0, true}};
  const std::string users = vaz::format("{}:{}", kUnprivileged, kUnprivileged);
  for (const auto& c : cases) {
    for (const auto& w : kWriters) {
      fresh_folders();
      ::chmod(folder_of(w).c_str(), 0777);
      lay_out(w, kOld, kOlder);
      ::chmod(file_of(w).c_str(), 0666);
      ASSERT_EQ(::chown(file_of(w).c_str(), c.owner, c.owner), 0);
      const std::string answer = in_child([&] {
        if (c.by_the_user) {
          if (auto why = drop_to_user()) return std::string(kCannotDrop) + *why;
        }
        return shown(write(w));
      });
      EXPECT_FALSE(answer.starts_with("error")) << w.command << " " << c.what << ": " << answer;
      EXPECT_EQ(owner_of(file_of(w)), users) << w.command << " " << c.what;
      EXPECT_EQ(owner_of(backup_path_of(file_of(w))), users) << w.command << " " << c.what;
    }
  }
  BuildInput build;
  build.name = "B";
  const std::string args = "{\"build\":" + to_json(build) + "}";
  ASSERT_TRUE(invoke("export_build", args));
  const auto exported = exports_dir() / "B.vazbuild.json";
  ASSERT_EQ(::chown(exported.c_str(), kUnprivileged, kUnprivileged), 0);
  ASSERT_TRUE(invoke("export_build", args));
  EXPECT_EQ(owner_of(exported), users);
}

// A folder the user may write in but not list cannot be opened for the lock: it is written
// unlocked, the file and its backup alike.
TEST_F(GameFileWrites, AFolderTheUserMayNotListIsWrittenUnlocked) {
  ::chmod(dir_.path().c_str(), 0755);
  for (const auto& w : kWriters) {
    fresh_folders();
    const auto folder = folder_of(w);
    // Where the test runs as root, the folder is the unprivileged user's, as a user's folder is.
    if (::geteuid() == 0) {
      ASSERT_EQ(::chown(folder.c_str(), kUnprivileged, kUnprivileged), 0);
    }
    const std::string answer = in_child([&] {
      if (auto why = drop_to_user()) return std::string(kCannotDrop) + *why;
      lay_out(w, kOld, kOlder);
      ::chmod(folder.c_str(), 0300);
      return shown(write(w));
    });
    ::chmod(folder.c_str(), 0755);
    if (answer.starts_with(kCannotDrop)) GTEST_SKIP() << answer;
    EXPECT_FALSE(answer.starts_with("error")) << w.command << ": " << answer;
    EXPECT_NE(read_bytes(file_of(w)).find("new"), std::string::npos) << w.command;
    EXPECT_EQ(read_bytes(backup_path_of(file_of(w))), kOld) << w.command;
    EXPECT_EQ(entries(folder), file_and_backup(w)) << w.command;
  }
}

// A write that fails once the backup is made names the file, says that nothing was written and
// that the backup holds the file as it was: a file too large for what the process may write, and
// a file in a shared folder with the sticky bit that another user owns, which only its owner may
// replace.
TEST_F(GameFileWrites, AFailureAfterTheBackupNamesTheFileAndTheBackup) {
  struct Case {
    std::string_view what;
    bool shared_folder;
    std::string_view cause;
  };
  const Case cases[] = {
      {"too large", false, std::strerror(EFBIG)},
      {"another user's", true, std::strerror(EPERM)},
  };
  ::chmod(dir_.path().c_str(), 0755);
  const std::string label(300 << 10, 'n');
  for (const auto& c : cases) {
    for (const auto& w : kWriters) {
      fresh_folders();
      lay_out(w);
      if (c.shared_folder) {
        ::chmod(folder_of(w).c_str(), 01777);
        ::chmod(file_of(w).c_str(), 0666);
      }
      const std::string answer = in_child([&] {
        if (c.shared_folder) {
          if (auto why = drop_to_user()) return std::string(kCannotDrop) + *why;
          if (::geteuid() == 0 || ::getuid() != kUnprivileged) return std::string(kCannotDrop);
        } else {
          limit_file_sizes();
        }
        return shown(write(w, "Town", c.shared_folder ? "new" : label));
      });
      if (answer.starts_with(kCannotDrop)) {
        std::cout << c.what << ": skipped, " << answer << "\n";
        continue;
      }
      const auto backup = backup_path_of(file_of(w));
      EXPECT_EQ(answer, vaz::format("error: could not write {} ({}); nothing was written, and {} "
                                    "holds a copy of the file as it was",
                                    file_of(w).string(), c.cause, backup.string()))
          << w.command << " " << c.what;
      EXPECT_EQ(read_bytes(file_of(w)), kOld) << w.command << " " << c.what;
      EXPECT_EQ(read_bytes(backup), kOld) << w.command << " " << c.what;
      EXPECT_EQ(entries(folder_of(w)), file_and_backup(w)) << w.command << " " << c.what;
    }
  }
}

// A desktop export that cannot make its folder names the folder.
TEST_F(GameFileWrites, AnExportThatCannotMakeItsFolderNamesIt) {
  struct Case {
    std::string_view what;
    std::function<void(const fs::path&)> plant;
    std::string_view cause;
  };
  const Case cases[] = {
      {"a file", [](const fs::path& path) { write_file(path, "x"); }, std::strerror(ENOTDIR)},
      {"a link to nothing",
       [](const fs::path& path) { fs::create_symlink(path.parent_path() / "gone", path); },
       std::strerror(EEXIST)},
  };
  for (const auto& c : cases) {
    const auto folder = exports_dir();
    fs::remove_all(folder.parent_path());
    fs::create_directories(folder.parent_path());
    c.plant(folder);
    EXPECT_EQ(shown(invoke("export_spellbook", R"({"buildName":"B","loadouts":[]})")),
              vaz::format("error: could not create {} ({}); nothing was written", folder.string(),
                          c.cause))
        << c.what;
  }
}

}  // namespace
}  // namespace vaz
