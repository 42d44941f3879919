// Resolving a build as the page asks for it after every edit, on the large game-data profile.
// For a typical and a heavy build it times the whole command path (decode the argument JSON,
// resolve, write the answer) beside its floor (decode the same text and write the same answer
// without resolving), in the same run, and prints their ratio and the answer's size.
//   resolve_build <wiki.db written by: sample_wiki --profile large --out <path>> [rounds]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/db/snapshot.hpp"
#include "app/dispatch/command.hpp"
#include "engine/model/build_input.hpp"
#include "engine/model/resolved_build.hpp"
#include "engine/resolve/pipeline.hpp"
#include "testing/builds.hpp"

namespace {

using namespace vaz;
using Clock = std::chrono::steady_clock;

constexpr int kWarmup = 5;
int rounds = 200;
const bench::BuildShape kShape{{"CLR", "MAG", "ENC"}, 60};

// What the command does with its argument text, up to the build record.
BuildInput decode(const std::string& args_text) {
  const auto payload = parse_json(args_text);
  Args args("resolve_build", Payload{&*payload});
  return *args.get("build", read_build_input);
}

double ms_since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> v) {
  std::ranges::sort(v);
  return v[v.size() / 2];
}

struct Figures {
  double full_ms = 0;
  double floor_ms = 0;
  std::size_t answer_bytes = 0;
  std::size_t active_buffs = 0;
  std::size_t rejected_buffs = 0;
};

Figures measure(const GameData& data, const BuildInput& build) {
  const std::string args_text = "{\"build\":" + to_json(build) + "}";
  const ResolvedBuild answer = resolve_build(decode(args_text), data);
  std::vector<double> full, floor;
  std::size_t sink = 0;
  for (int round = 0; round < kWarmup + rounds; ++round) {
    auto start = Clock::now();
    sink += write_resolved_build(resolve_build(decode(args_text), data)).size();
    const double full_ms = ms_since(start);
    start = Clock::now();
    const BuildInput decoded = decode(args_text);
    sink += write_resolved_build(answer).size() + decoded.classes.size();
    const double floor_ms = ms_since(start);
    if (round >= kWarmup) {
      full.push_back(full_ms);
      floor.push_back(floor_ms);
    }
  }
  const std::size_t bytes = write_resolved_build(answer).size();
  if (sink == 0) std::puts("");  // keeps the timed work observable
  return {median(full), median(floor), bytes, answer.buff_plan.active.size(),
          answer.buff_plan.rejected.size()};
}

void report(const char* name, const Figures& f) {
  std::printf("%-8s %10.3f %10.3f %8.2fx %12zu %7zu %9zu\n", name, f.full_ms, f.floor_ms,
              f.full_ms / f.floor_ms, f.answer_bytes, f.active_buffs, f.rejected_buffs);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fputs("usage: resolve_build <large wiki.db> [rounds]\n", stderr);
    return 2;
  }
  if (argc == 3) rounds = std::max(1, std::atoi(argv[2]));
  const auto builds_dir = std::filesystem::temp_directory_path() / "vaz-bench-resolve";
  std::filesystem::create_directories(builds_dir);
  auto loaded = vaz::load_snapshot(argv[1], builds_dir / "builds.db");
  std::filesystem::remove_all(builds_dir);
  if (!loaded) {
    std::fprintf(stderr, "resolve_build: %s\n", loaded.error().c_str());
    return 1;
  }
  vaz::GameData capped_data = *loaded;
  capped_data.formulas["buff_slot_cap"] = "5";
  // As the program holds them: frozen snapshots, each with its own resolve index.
  const vaz::GameDataPtr snapshot = vaz::freeze_game_data(std::move(*loaded));
  const vaz::GameDataPtr capped_snapshot = vaz::freeze_game_data(std::move(capped_data));
  const vaz::GameData& data = *snapshot;
  const vaz::GameData& capped = *capped_snapshot;

  const auto typical = vaz::bench::typical_build(data, kShape);
  const auto heavy = vaz::bench::heavy_build(capped, kShape);
  std::printf("game data: %zu items, %zu buff lines, %zu spells\n", data.items.size(),
              data.buff_lines.size(), data.spell_names.size());
  std::printf("typical: %zu items, %zu pet items, %zu augments, %zu spells in the book\n",
              typical.equipment.size(), typical.pet_equipment.size(), typical.augments.size(),
              typical.spellbook.size());
  std::printf("heavy: %zu manual, %zu external, %zu other buffs, buff slot cap 5\n",
              heavy.manual_buffs.size(), heavy.external_buffs.size(), heavy.other_buffs.size());
  std::printf("median of %d rounds, ms per call\n", rounds);
  std::printf("%-8s %10s %10s %9s %12s %7s %9s\n", "build", "full", "floor", "ratio",
              "answer bytes", "active", "rejected");
  report("typical", measure(data, typical));
  report("heavy", measure(capped, heavy));
  std::puts("target: full at most 3x floor, far below the page's 150 ms debounce");
  return 0;
}
