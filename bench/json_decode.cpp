// Decoding a command argument whose build has a large spell book: resolve_build of a typical build
// with 1k to 1M spell-book entries (as far as the argument fits the host's 16 MiB), beside the
// floor of parsing the same text with every member kept as it comes (no look-up of any key).
// The whole command (decode, resolve, write the answer) and the decode alone should both grow
// with the text, as the floor does.
//   json_decode <large wiki.db> [entries, comma-separated (default 1000,16000,128000,1000000)]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "app/db/snapshot.hpp"
#include "app/dispatch/command.hpp"
#include "app/platform/input_limit.hpp"
#include "bench/bench_support.hpp"
#include "engine/model/build_input.hpp"
#include "engine/model/resolved_build.hpp"
#include "engine/resolve/pipeline.hpp"
#include "testing/builds.hpp"

namespace {

using namespace vaz;

const bench::BuildShape kShape{{"CLR", "MAG", "ENC"}, 60};

std::vector<std::size_t> entry_counts(const char* list) {
  std::vector<std::size_t> out;
  std::stringstream in(list);
  std::string one;
  while (std::getline(in, one, ',')) out.push_back(std::strtoull(one.c_str(), nullptr, 10));
  return out;
}

BuildInput decode(const std::string& args_text) {
  const auto payload = parse_json(args_text);
  Args args("resolve_build", Payload{&*payload});
  return *args.get("build", read_build_input);
}

// The typical build with its spell book filled to `entries` slots from the classes' own spells.
std::string argument_with_book(const GameData& data, std::size_t entries) {
  BuildInput build = bench::typical_build(data, kShape);
  const auto spells = bench::own_spells(data, kShape);
  build.spellbook.clear();
  for (std::size_t i = 0; i < entries; ++i) {
    build.spellbook[static_cast<uint32_t>(i)] = spells[i % spells.size()];
  }
  return "{\"build\":" + to_json(build) + "}";
}

void measure(const GameData& data, std::size_t entries) {
  const std::string text = argument_with_book(data, entries);
  if (text.size() > kMaxReadFileBytes) {
    std::printf("%9zu %10zu   does not fit in a 16 MiB argument\n", entries, text.size());
    return;
  }
  const int runs = static_cast<int>(std::clamp<std::size_t>(2'000'000 / entries, 3, 50));
  std::size_t sink = 0;
  const double full = bench::best_ms(
      runs, [&] { sink += write_resolved_build(resolve_build(decode(text), data)).size(); });
  const double decoding = bench::best_ms(runs, [&] { sink += parse_json(text)->size(); });
  const double floor =
      bench::best_ms(runs, [&] { sink += parse_json_keeping_duplicates(text)->size(); });
  if (sink == 0) std::puts("");  // keeps the timed work observable
  std::printf("%9zu %10zu %12.2f %10.2f %10.2f %8.2fx %8.2fx\n", entries, text.size(), full,
              decoding, floor, full / floor, decoding / floor);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 3) {
    std::fputs("usage: json_decode [large wiki.db] [entries,...]\n", stderr);
    return 2;
  }
  const auto wiki = bench::large_wiki(std::min(argc, 2), argv);
  const auto counts = entry_counts(argc > 2 ? argv[2] : "1000,16000,128000,1000000");
  const auto builds_dir = std::filesystem::temp_directory_path() / "vaz-bench-json-decode";
  std::filesystem::create_directories(builds_dir);
  auto loaded = load_snapshot(wiki, builds_dir / "builds.db");
  std::filesystem::remove_all(builds_dir);
  if (!loaded) {
    std::fprintf(stderr, "json_decode: %s\n", loaded.error().c_str());
    return 1;
  }
  const GameDataPtr snapshot = freeze_game_data(std::move(*loaded));
  std::puts("best of several runs, ms per call; floor: parsing the text keeping every member");
  std::printf("%9s %10s %12s %10s %10s %9s %9s\n", "entries", "bytes", "resolve_build", "decode",
              "floor", "full/fl", "dec/fl");
  for (const std::size_t entries : counts) measure(*snapshot, entries);
  std::puts("target: resolve_build and decode grow with the text as the floor does");
  return 0;
}
