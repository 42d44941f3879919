// The two imports of an inventory dump (import_inventory, lf_import_inventory) on a normal dump and
// on dumps shaped to cost the most per byte, each run in a child of its own so that its peak
// resident memory can be read alone. Beside each: the floor of the same child only reading the
// dump, which every import must do, with the game data already loaded in both.
//   inventory_dump [wiki.db]     (default: the sample game data of this build)
#include "app/gamefiles/inventory_dump.hpp"

#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/db/snapshot.hpp"
#include "app/dispatch/dispatcher.hpp"
#include "engine/support/json_read.hpp"
#include "engine/support/json_writer.hpp"

namespace {

namespace fs = std::filesystem;

constexpr double kPeakTargetMb = 200;
constexpr size_t kMiB = size_t{1} << 20;

struct Dump {
  const char* shape;
  fs::path path;
};

struct Figures {
  double ms = 0;
  double peak_mb = 0;
  bool ok = false;
};

// A dump as the client writes one: the worn slots, sockets and bags, with names of the game data.
std::string normal_dump(const fs::path& wiki) {
  static constexpr const char* kPlaces[] = {
      "Charm",   "Ear",   "Head",  "Face",  "Ear",   "Neck",    "Shoulders", "Arms",
      "Back",    "Wrist", "Wrist", "Range", "Hands", "Primary", "Secondary", "Fingers",
      "Fingers", "Chest", "Legs",  "Feet",  "Waist", "Ammo",    "General1",  "General2"};
  std::vector<std::string> names;
  sqlite3* db = nullptr;
  sqlite3_open_v2(wiki.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "SELECT name FROM items ORDER BY pageid LIMIT 400", -1, &st, nullptr);
  while (sqlite3_step(st) == SQLITE_ROW) {
    names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  std::string text = "Location\tName\tID\tCount\tSlots\r\n";
  for (size_t i = 0; i < names.size(); ++i) {
    const char* place = kPlaces[i % std::size(kPlaces)];
    text += std::string(place) + "\t" + names[i] + "\t" + std::to_string(1000 + i) + "\t1\t0\r\n";
    if (i % 5 == 0) text += std::string(place) + "-Slot1\tEmpty\t0\t0\t0\r\n";
  }
  return text;
}

fs::path write_dump(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

std::string repeated(std::string_view piece, size_t bytes) {
  std::string text;
  text.reserve(bytes);
  while (text.size() + piece.size() <= bytes) text += piece;
  return text;
}

// One worn slot named over and over, each time with an item number of its own: every row is
// answered (as a slot already taken) and every number is a catalog entry.
std::string item_rows(size_t bytes) {
  std::string text;
  for (int number = 1; text.size() < bytes; ++number) {
    text += "Head\tX\t" + std::to_string(number) + "\n";
  }
  return text;
}

// Runs `work` in a child after the game data is loaded there; the child reports how long `work`
// took, the parent reads the child's peak resident memory.
template <class Work>
Figures in_child(Work work) {
  int pipe_fds[2];
  if (::pipe(pipe_fds) != 0) return {};
  std::fflush(stdout);
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipe_fds[0]);
    if (!vaz::snapshot()) _exit(2);
    const auto start = std::chrono::steady_clock::now();
    const bool ok = work();
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    (void)!::write(pipe_fds[1], &ms, sizeof ms);
    _exit(ok ? 0 : 1);
  }
  ::close(pipe_fds[1]);
  Figures figures;
  if (::read(pipe_fds[0], &figures.ms, sizeof figures.ms) != sizeof figures.ms) figures.ms = 0;
  ::close(pipe_fds[0]);
  int status = 0;
  struct rusage usage {};
  ::wait4(child, &status, 0, &usage);
  figures.peak_mb = static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
  figures.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return figures;
}

bool run_command(const char* command, const fs::path& dump) {
  const auto payload = vaz::parse_json("{\"path\":" + vaz::to_json(dump.string()) + "}");
  if (!payload) return false;
  const auto reply = vaz::dispatch(command, vaz::Payload{&*payload});
  return reply && *reply;
}

}  // namespace

int main(int argc, char** argv) {
  const auto self = fs::canonical("/proc/self/exe");
  const fs::path wiki =
      argc > 1 ? fs::path(argv[1]) : self.parent_path().parent_path() / "resources" / "wiki.db";
  const fs::path dir =
      fs::temp_directory_path() / ("vaz-bench-dumps-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  ::setenv("VAZ_WIKI_DB", wiki.c_str(), 1);
  ::setenv("VAZ_BUILDS_DB", (dir / "builds.db").c_str(), 1);

  const Dump dumps[] = {
      {"normal dump", write_dump(dir / "Bob_Town-Inventory.txt", normal_dump(wiki))},
      {"14 MiB of empty tab lines",
       write_dump(dir / "Tabs-Inventory.txt", repeated("\t\n", 14 * kMiB))},
      {"14 MiB of item rows", write_dump(dir / "Rows-Inventory.txt", item_rows(14 * kMiB))},
      {"one 15 MiB line of tabs",
       write_dump(dir / "Line-Inventory.txt", std::string(15 * kMiB, '\t'))},
  };
  std::printf("%s; peak resident memory of a child with the game data loaded\n", wiki.c_str());
  const Figures none = in_child([] { return true; });
  std::printf("%-44s %9s   %8.1f MB\n", "game data alone", "", none.peak_mb);
  bool all_ran = true;
  for (const auto& dump : dumps) {
    const Figures floor = in_child([&] { return vaz::read_inventory_dump(dump.path).has_value(); });
    for (const char* command : {"import_inventory", "lf_import_inventory"}) {
      const Figures took = in_child([&] { return run_command(command, dump.path); });
      const bool ok = took.ok && took.peak_mb <= kPeakTargetMb;
      all_ran = all_ran && took.ok;
      std::printf(
          "%-19s %-24s %9.1f ms   %8.1f MB   floor %7.1f ms %7.1f MB   "
          "(target <= %.0f MB) %s\n",
          command, dump.shape, took.ms, took.peak_mb, floor.ms, floor.peak_mb, kPeakTargetMb,
          !took.ok ? "FAILED"
          : ok     ? "ok"
                   : "OVER");
    }
  }
  fs::remove_all(dir);
  return all_ran ? 0 : 1;
}
