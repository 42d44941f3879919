// query_items end to end (open, load, filter, JSON) on the large game data, beside the floor of
// stepping its load's statements over the same rows with nothing done but reading every column.
#include <array>
#include <cstdio>
#include <cstdlib>

#include "app/db/snapshot.hpp"
#include "app/dispatch/dispatcher.hpp"
#include "bench/bench_support.hpp"

namespace {

constexpr std::array<std::string_view, 8> kLoadStatements{
    "SELECT required_level FROM items LIMIT 1",
    "SELECT weight FROM items LIMIT 1",
    "SELECT i.pageid, i.name, i.slot, i.ac, i.dmg, i.atk_delay, i.weapon_skill, i.haste_pct, "
    "i.worn_effect, "
    "i.focus_effect, i.click_effect, i.era, i.required_level, i.recommended_level, i.icon_id, "
    "i.flags, i.weight, "
    "i.size, i.merchant_value FROM items i",
    "SELECT pageid, class FROM item_classes",
    "SELECT pageid, stat, value FROM item_stats",
    "SELECT pageid, slot FROM item_slots",
    "SELECT pageid, race FROM item_races",
    "SELECT pageid, deity FROM item_deity",
};

size_t floor_load(const std::filesystem::path& wiki) {
  sqlite3* db = vaz::bench::open_read_only(wiki);
  size_t rows = 0;
  for (std::string_view sql : kLoadStatements) rows += vaz::bench::step_all(db, sql);
  sqlite3_close_v2(db);
  return rows;
}

// Each class list's answer beside the floor, `label` naming how the answer was had.
void measure(const std::filesystem::path& wiki, const char* label) {
  constexpr int kRuns = 11;
  size_t rows = 0;
  for (std::string_view classes :
       {R"({"classes":[]})", R"({"classes":["WAR"]})", R"({"classes":["CLR","MAG","ENC"]})"}) {
    const vaz::Json payload = *vaz::parse_json(classes);
    size_t bytes = 0;
    double query_ms = 1e300, floor_ms = 1e300;
    for (int i = 0; i < kRuns; ++i) {
      floor_ms = std::min(floor_ms, vaz::bench::best_ms(1, [&] { rows = floor_load(wiki); }));
      query_ms = std::min(query_ms, vaz::bench::best_ms(1, [&] {
                            auto reply = vaz::dispatch("query_items", vaz::Payload{&payload});
                            bytes = reply && *reply ? (*reply)->size() : 0;
                          }));
    }
    std::printf("  %s: %zu bytes of JSON, %zu rows stepped by the floor\n",
                std::string(classes).c_str(), bytes, rows);
    vaz::bench::report(label, query_ms, floor_ms, 1.5);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const auto wiki = vaz::bench::large_wiki(argc, argv);
  setenv("VAZ_WIKI_DB", wiki.c_str(), 1);
  std::printf("%s\n", wiki.c_str());
  measure(wiki, "  query_items, read afresh");
  // With the snapshot of the same file in force, the page's case: its items answer, and only the
  // JSON is written. The snapshot's rules store is a scratch one.
  const auto store = std::filesystem::temp_directory_path() / "vaz-bench-query-items-builds.db";
  setenv("VAZ_BUILDS_DB", store.c_str(), 1);
  if (!vaz::reload_snapshot()) return 1;
  measure(wiki, "  query_items, snapshot");
  for (const char* end : {"", "-wal", "-shm", "-journal"})
    std::filesystem::remove(store.string() + end);
  return 0;
}
