// The random build and the gear optimizers on large game data of several sizes. Each figure is
// printed beside the cost of one resolve_build of the same build, measured in the same run, and
// the growth from 10k to 200k items is set against the growth of the catalogue. The plain
// catalogue walk is timed too where it finishes in reasonable time, as the reference the fast
// path replaces.
//   optimizer [item counts, comma-separated (default 1000,10000,50000,200000)] [rounds]
// The game data of each size is written beside the program by the large generator when missing.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/db/snapshot.hpp"
#include "bench/bench_support.hpp"
#include "engine/optimize/exaltations.hpp"
#include "engine/optimize/gear_optimizer.hpp"
#include "engine/optimize/random_build.hpp"
#include "engine/resolve/pipeline.hpp"

namespace {

using namespace vaz;

constexpr uint32_t kLevel = 60;
const std::vector<std::string> kClasses{"MAG", "WAR", "CLR"};
constexpr std::size_t kPlainLimit = 10000;  // the plain walk is timed up to this many items
constexpr int kPetSlotCounts[] = {4, 12, 23};

std::filesystem::path wiki_of_size(int items) {
  const auto self = std::filesystem::canonical("/proc/self/exe");
  const auto path = self.parent_path() / ("optimizer_wiki_" + std::to_string(items) + ".db");
  if (std::filesystem::exists(path)) return path;
  std::printf("writing %d items of large game data to %s\n", items, path.c_str());
  bench::write_large_wiki(path, {"--items", std::to_string(items)});
  return path;
}

GameData load(const std::filesystem::path& wiki) {
  const auto builds_dir = std::filesystem::temp_directory_path() / "vaz-bench-optimizer";
  std::filesystem::create_directories(builds_dir);
  auto loaded = load_snapshot(wiki, builds_dir / "builds.db");
  std::filesystem::remove_all(builds_dir);
  if (!loaded) {
    std::fprintf(stderr, "optimizer: %s\n", loaded.error().c_str());
    std::exit(1);
  }
  return std::move(*loaded);
}

// A rolled build with the classes' best summon, then optimized once, so the resolve and the
// optimizers work on full gear and a resolving pet.
BuildInput bench_build(const GameData& data) {
  BuildInput build = random_build(4242, kLevel, kClasses, {}, data);
  if (!build.pet_summon_spell_id && !data.pet_summons.empty()) {
    build.pet_summon_spell_id = data.pet_summons.begin()->first;
  }
  build = optimize_gear(build, OptimizeProfile::OPTIMAL, data);
  return optimize_pet_gear(build, OptimizeProfile::OPTIMAL, data);
}

struct Row {
  std::string what;
  double ms = 0;
};

struct SizeFigures {
  std::size_t items = 0;
  double resolve_ms = 0;
  std::vector<Row> rows;
};

template <class Work>
void time_row(SizeFigures& f, int rounds, std::string what, Work work) {
  f.rows.push_back({std::move(what), bench::best_ms(rounds, work)});
}

SizeFigures measure(int item_count, int rounds) {
  GameData data = load(wiki_of_size(item_count));
  SizeFigures f;
  f.items = data.items.size();
  const BuildInput build = bench_build(data);
  volatile std::size_t sink = 0;
  // Resolved as the program does, against a frozen snapshot that keeps its resolve index.
  const GameDataPtr snapshot = freeze_game_data(data);
  f.resolve_ms =
      bench::best_ms(rounds, [&] { sink = sink + resolve_build(build, *snapshot).stats.size(); });
  const bool plain = f.items <= kPlainLimit;
  for (const auto profile : {OptimizeProfile::OPTIMAL, OptimizeProfile::MINMAX}) {
    const std::string name = profile == OptimizeProfile::OPTIMAL ? "OPTIMAL" : "MINMAX";
    time_row(f, rounds, "optimize_gear " + name,
             [&] { sink = sink + optimize_gear(build, profile, data).equipment.size(); });
    if (plain) {
      time_row(f, rounds, "  plain walk", [&] {
        sink = sink + optimize_gear(build, profile, data, SearchMethod::PLAIN).equipment.size();
      });
    }
  }
  Wearer wearer;
  for (const auto& code : build.classes) wearer.classes.push_back(code);
  wearer.level = build.level;
  wearer.flags = class_group_flags(build.classes);
  time_row(f, rounds, "  Exaltation phase alone", [&] {
    BuildInput gear = build;
    gear.augments.clear();
    place_exaltations(gear, wearer, data);
    sink = sink + gear.augments.size();
  });
  for (const int slots : kPetSlotCounts) {
    data.pet_rule.slots_base = static_cast<uint64_t>(slots);
    data.pet_rule.bonus.clear();
    BuildInput pet_build = build;
    pet_build.pet_slot_override.reset();
    const std::string what = "optimize_pet_gear " + std::to_string(slots) + " slots";
    time_row(f, rounds, what, [&] {
      sink =
          sink + optimize_pet_gear(pet_build, OptimizeProfile::MINMAX, data).pet_equipment.size();
    });
    if (plain) {
      time_row(f, rounds, "  plain walk", [&] {
        sink =
            sink + optimize_pet_gear(pet_build, OptimizeProfile::MINMAX, data, SearchMethod::PLAIN)
                       .pet_equipment.size();
      });
    }
  }
  time_row(f, rounds, "choose_for_me",
           [&] { sink = sink + random_build(77, kLevel, {}, {}, data).equipment.size(); });
  return f;
}

void print(const SizeFigures& f) {
  std::printf("\n%zu items: one resolve_build of the build %.3f ms\n", f.items, f.resolve_ms);
  for (const auto& row : f.rows) {
    std::printf("  %-30s %10.3f ms   %8.2fx a resolve\n", row.what.c_str(), row.ms,
                row.ms / f.resolve_ms);
  }
}

// How much each figure grows from the smaller to the larger catalogue, beside the catalogue's own
// growth: a ratio at or below the item ratio is linear or better.
void print_growth(const SizeFigures& small, const SizeFigures& large) {
  const double items = static_cast<double>(large.items) / static_cast<double>(small.items);
  std::printf("\ngrowth from %zu to %zu items (items x%.1f, resolve x%.1f):\n", small.items,
              large.items, items, large.resolve_ms / small.resolve_ms);
  for (const auto& row : large.rows) {
    const auto match = std::ranges::find(small.rows, row.what, &Row::what);
    if (match == small.rows.end() || row.what.starts_with(" ")) continue;
    const double grew = row.ms / match->ms;
    std::printf("  %-30s x%7.2f   %s\n", row.what.c_str(), grew,
                grew <= items ? "linear or better" : "FASTER THAN LINEAR");
  }
}

std::vector<int> item_counts(const char* text) {
  std::vector<int> out;
  for (const char* p = text; *p;) {
    char* end = nullptr;
    const long n = std::strtol(p, &end, 10);
    if (end == p || n < 1) break;
    out.push_back(static_cast<int>(n));
    p = *end == ',' ? end + 1 : end;
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> counts{1000, 10000, 50000, 200000};
  if (argc > 1) counts = item_counts(argv[1]);
  const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
  if (counts.empty()) {
    std::fputs("usage: optimizer [item counts, comma-separated] [rounds]\n", stderr);
    return 2;
  }
  std::vector<SizeFigures> all;
  for (const int count : counts) {
    all.push_back(measure(count, rounds));
    print(all.back());
  }
  const auto at = [&](std::size_t items) {
    return std::ranges::find_if(all, [&](const SizeFigures& f) { return f.items == items; });
  };
  if (at(10000) != all.end() && at(200000) != all.end()) print_growth(*at(10000), *at(200000));
  return 0;
}
