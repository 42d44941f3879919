#pragma once
// What the game-data benchmarks share: the large game data, a raw reading floor and a timer.
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vaz::bench {

// Writes the large profile to `path` with the generator of this build, passing it `extra`
// arguments too; stops the program when the generator fails.
inline void write_large_wiki(const std::filesystem::path& path,
                             const std::vector<std::string>& extra = {}) {
  const auto self = std::filesystem::canonical("/proc/self/exe");
  const auto generator = self.parent_path().parent_path() / "tools" / "sample_wiki" / "sample_wiki";
  std::vector<std::string> args{generator.string(), "--profile", "large", "--out", path.string()};
  args.insert(args.end(), extra.begin(), extra.end());
  std::vector<char*> argv;
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  std::fflush(stdout);
  const pid_t child = fork();
  if (child == 0) {
    execv(generator.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "the generator %s failed\n", generator.c_str());
    std::exit(1);
  }
}

// The large profile at the path given on the command line, else beside the program; written with
// the generator of this build when missing.
inline std::filesystem::path large_wiki(int argc, char** argv) {
  const auto self = std::filesystem::canonical("/proc/self/exe");
  const std::filesystem::path path =
      argc > 1 ? std::filesystem::path(argv[1]) : self.parent_path() / "large_wiki.db";
  if (std::filesystem::exists(path)) return path;
  std::printf("writing the large game data to %s\n", path.c_str());
  write_large_wiki(path);
  return path;
}

// Steps every row of `sql` and touches every column as its storage class, keeping nothing: the
// least any reader of these rows can do. Answers the number of rows.
inline size_t step_all(sqlite3* db, std::string_view sql, sqlite3_int64 bound = 0,
                       bool bind = false) {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &st, nullptr) != SQLITE_OK)
    return 0;
  if (bind) sqlite3_bind_int64(st, 1, bound);
  size_t rows = 0;
  volatile size_t sink = 0;
  while (sqlite3_step(st) == SQLITE_ROW) {
    ++rows;
    const int n = sqlite3_column_count(st);
    for (int c = 0; c < n; ++c) {
      switch (sqlite3_column_type(st, c)) {
        case SQLITE_INTEGER:
          sink = sink + static_cast<size_t>(sqlite3_column_int64(st, c));
          break;
        case SQLITE_FLOAT:
          sink = sink + static_cast<size_t>(sqlite3_column_double(st, c));
          break;
        case SQLITE_TEXT:
          sink = sink + static_cast<size_t>(sqlite3_column_bytes(st, c)) +
                 static_cast<unsigned char>(*sqlite3_column_text(st, c));
          break;
        default:
          break;
      }
    }
  }
  sqlite3_finalize(st);
  return rows;
}

inline sqlite3* open_read_only(const std::filesystem::path& path) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
  sqlite3_busy_timeout(db, 5000);
  return db;
}

// The best of `runs` timings of `work`, in milliseconds; the first run warms the page cache.
template <class Work>
double best_ms(int runs, Work work) {
  double best = 1e300;
  for (int i = 0; i < runs; ++i) {
    const auto start = std::chrono::steady_clock::now();
    work();
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    best = std::min(best, took.count());
  }
  return best;
}

inline void report(std::string_view what, double ms, double floor_ms, double target) {
  const double ratio = ms / floor_ms;
  std::printf("%-34.*s %9.1f ms   floor %9.1f ms   ratio %5.2fx   (target <= %.1fx) %s\n",
              static_cast<int>(what.size()), what.data(), ms, floor_ms, ratio, target,
              ratio <= target ? "ok" : "OVER");
}

}  // namespace vaz::bench
