// A process that writes the socials of a settings file of a few megabytes is killed at random
// moments. After every kill the file must hold one whole version and its backup one whole earlier
// version (the one the file held before the write that made it), and the next write must leave
// nothing beside them but the two and, after a kill right after an exchange, the version that
// exchange took out, set aside.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "app/gamefiles/client_write.hpp"
#include "app/platform/file_replace.hpp"
#include "app/platform/temporary_file.hpp"
#include "engine/support/format.hpp"
#include "tests/app/commands/command_fixture.hpp"
#include "tests/app/commands/killed_writer.hpp"
#include "tests/app/gamefiles/client_files_fixture.hpp"

namespace vaz {
namespace {

using testing::invoke;
using testing::ScopedEnv;

constexpr int kVersions = 6;
// Every writer is a new process, and every write syncs megabytes, which costs far more under the
// address sanitizer.
#ifdef __SANITIZE_ADDRESS__
constexpr int kKills = 60;
#else
constexpr int kKills = 300;
#endif
constexpr size_t kWritesPerWriter = 6;
constexpr size_t kKeyLines = 2'000;  // about 2 MB of other settings around the socials

// The file and its backup, each a version's number, or none for a backup not made yet.
struct Held {
  int file = 0;
  std::optional<int> backup;
  bool operator==(const Held&) const = default;
};

std::string describe(const Held& held) {
  return vaz::format("file {} backup {}", held.file, held.backup.value_or(-1));
}

// What a finished write of version `v` leaves.
Held after_write(const Held& held, int v) {
  return {v, held.file};
}

class KilledGameFileWrites : public testing::CommandHome {
 protected:
  KilledGameFileWrites() : CommandHome("") {}
  void SetUp() override {
    std::filesystem::create_directories(game_);
    CommandHome::SetUp();
  }

  std::string args(int v) const {
    return vaz::format(
        R"({{"path":{},"socials":[{{"page":1,"button":1,"name":"version {}","color":{},"lines":["/say {}"]}}]}})",
        to_json(file_.string()), v, v, v);
  }
  Result<void> write(int v) const {
    TRY_VOID(invoke("write_socials", args(v)));
    return {};
  }
  // The version whose text `path` holds, none when it does not exist, or the error of a cut file.
  Result<std::optional<int>> version_in(const std::filesystem::path& path) const {
    if (!std::filesystem::exists(path)) return std::nullopt;
    TRY(bytes, read_file_bytes(path));
    const auto v = std::find(texts_.begin(), texts_.end(), bytes);
    if (v == texts_.end()) return fail(path.filename().string() + " holds no whole version");
    return static_cast<int>(v - texts_.begin());
  }
  Result<Held> held() const {
    TRY(file, version_in(file_));
    if (!file) return fail("the file is gone");
    TRY(backup, version_in(backup_));
    return Held{*file, backup};
  }
  // The names beside the file that are neither the file nor its backup.
  std::set<std::string> others() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(game_)) {
      const auto name = entry.path().filename();
      if (name != file_.filename() && name != backup_.filename()) names.insert(name.string());
    }
    return names;
  }

  std::filesystem::path game_ = dir_ / "VAZ";
  std::filesystem::path file_ = game_ / "Bob_Town_LO1.ini";
  std::filesystem::path backup_ = backup_path_of(file_);
  ScopedEnv game_env_{"VAZ_GAME_DIR", game_.string()};
  std::vector<std::string> texts_;  // the file's text after a write of each version
};

TEST_F(KilledGameFileWrites, LeaveWholeVersionsAndNoTemporaryFiles) {
  std::string settings = "[Keys]\r\n";
  for (size_t i = 0; i < kKeyLines; ++i) {
    settings += vaz::format("Key{}={}\r\n", i, std::string(1000, static_cast<char>('a' + i % 26)));
  }
  testing::write_file(file_, settings + "[Socials]\r\n");
  for (int v = 0; v < kVersions; ++v) {
    ASSERT_TRUE(write(v));
    texts_.push_back(testing::read_bytes(file_));
  }
  std::filesystem::remove(backup_);
  ASSERT_TRUE(write(0));
  Held state{0, kVersions - 1};
  // A killed write's own files, and what its exchange took out of the file's place.
  const std::set<std::string> leftovers_allowed = {temporary_name_for(file_.filename().string()),
                                                   taken_out_name_for(file_.filename().string()),
                                                   temporary_name_for(backup_.filename().string())};

  std::mt19937 random(20261217);
  testing::RandomKiller killer(random);
  int kills_leaving_a_temporary_file = 0;
  int versions_set_aside = 0;
  for (int kill = 0; kill < kKills; ++kill) {
    std::vector<int> versions;
    std::vector<Held> states{state};
    for (size_t i = 0; i < kWritesPerWriter; ++i) {
      versions.push_back((states.back().file + 1 + static_cast<int>(random() % 3)) % kVersions);
      states.push_back(after_write(states.back(), versions.back()));
    }
    const auto finished =
        killer.run_until_killed(versions.size(), [&](size_t i) { return write(versions[i]); });
    ASSERT_TRUE(finished) << "kill " << kill << ": " << finished.error();

    const auto seen = held();
    ASSERT_TRUE(seen) << "after kill " << kill << ": " << seen.error();
    // Killed inside the next write: before it, with only its backup made, or after it.
    const Held& before = states[*finished];
    std::vector<Held> allowed = {before};
    if (*finished < versions.size()) {
      allowed.push_back({before.file, before.file});
      allowed.push_back(states[*finished + 1]);
    }
    ASSERT_NE(std::find(allowed.begin(), allowed.end(), *seen), allowed.end())
        << "after kill " << kill << " with " << *finished << " writes finished: " << describe(*seen)
        << "; expected " << describe(before) << " or what the next write makes";
    const auto left = others();
    for (const auto& name : left) {
      ASSERT_TRUE(leftovers_allowed.contains(name))
          << "after kill " << kill << " " << name << " was left, which no later write removes";
    }
    if (!left.empty()) ++kills_leaving_a_temporary_file;

    const int next = (seen->file + 1) % kVersions;
    ASSERT_TRUE(write(next));
    state = after_write(*seen, next);
    ASSERT_EQ(held(), Result<Held>(state)) << "after kill " << kill;
    // A write killed right after its exchange leaves what it took out, the version the file held
    // before it, which the next write sets aside rather than removes. Having checked it, the test
    // removes it as a player would.
    for (const auto& name : others()) {
      ASSERT_TRUE(name.starts_with(file_.filename().string() + ".set-aside-"))
          << "after the write that followed kill " << kill << " " << name << " was left";
      const auto path = game_ / name;
      ASSERT_EQ(version_in(path), Result<std::optional<int>>(before.file))
          << "after the write that followed kill " << kill << ": " << name;
      std::filesystem::remove(path);
      ++versions_set_aside;
    }
  }
  RecordProperty("kills_leaving_a_temporary_file", kills_leaving_a_temporary_file);
  RecordProperty("versions_set_aside", versions_set_aside);
}

}  // namespace
}  // namespace vaz
