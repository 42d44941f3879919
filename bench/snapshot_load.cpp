// The snapshot load on the large game data, beside the floor of stepping the same statements over
// the same rows with nothing done but reading every column.
#include <malloc.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>

#include "app/db/builds_db.hpp"
#include "app/db/snapshot.hpp"
#include "bench/bench_support.hpp"

namespace {

// Every statement of the load, in its order; the member statement runs once per buff line.
constexpr std::array<std::string_view, 19> kWikiStatements{
    "SELECT id, COALESCE(page_title, name) FROM spell",
    "SELECT l.spell_id, cl.abbr, l.required_class_level FROM spell_class_level l JOIN class cl ON "
    "cl.id = l.class_id",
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
    "SELECT spell_id, pet_classes, base_pet_level, pet_hp_numeric, pet_max_hit FROM "
    "spell_pet_summon",
    "SELECT spell_id, base_pet_level, hp_est, max_hit_est, pet_classes, confidence FROM "
    "pet_summon_estimate",
    "SELECT sbl.spell_id, bl.name FROM spell_buff_line sbl JOIN buff_line bl ON bl.id = "
    "sbl.buff_line_id ORDER BY "
    "sbl.spell_id, bl.id",
    "SELECT r.name, s.stat, s.value FROM race_base_stats s JOIN race r ON r.id = s.race_id",
    "SELECT cl.abbr, m.str, m.sta, m.agi, m.dex, m.wis, m.intel, m.cha FROM class_stat_mod m JOIN "
    "class cl ON cl.id = "
    "m.class_id",
    "SELECT pageid, effect_name, activation_type, required_level, spell_id FROM item_effect ORDER "
    "BY id",
    "SELECT id, name, category, class_abbr, max_rank, cost_json, cost_complete, required_level, "
    "description FROM aa "
    "ORDER BY category, class_abbr, name",
    "SELECT id, duration_raw FROM spell WHERE duration_raw IS NOT NULL AND duration_raw != ''",
    "SELECT spell_id, opcode, base_amount, COALESCE(raw_text,'') FROM spell_effect WHERE stat IS "
    "NOT NULL AND "
    "base_amount IS NOT NULL AND COALESCE(is_percent,0)=0",
    "SELECT level, class, hp, hp_fac, mana, mana_fac FROM class_base_curve",
    "SELECT id, name, category, statistic, effect_slot, bard_layer FROM buff_line ORDER BY id",
};

constexpr std::string_view kMembers =
    "SELECT spell_id, member_name_raw, source_kind, value_base, value_max_instrument, "
    "source_items, is_group, "
    "is_self_only FROM buff_line_member WHERE buff_line_id=?1 ORDER BY id";

size_t floor_load(const std::filesystem::path& wiki, const std::filesystem::path& builds) {
  sqlite3* db = vaz::bench::open_read_only(wiki);
  size_t rows = 0;
  for (std::string_view sql : kWikiStatements) rows += vaz::bench::step_all(db, sql);
  // The members, re-bound per line as the load does.
  sqlite3_stmt* lines = nullptr;
  sqlite3_prepare_v2(db, "SELECT id FROM buff_line ORDER BY id", -1, &lines, nullptr);
  while (sqlite3_step(lines) == SQLITE_ROW) {
    rows += vaz::bench::step_all(db, kMembers, sqlite3_column_int64(lines, 0), true);
  }
  sqlite3_finalize(lines);
  sqlite3_close_v2(db);
  // The store's part: its opening (with the schema script) and its two reads.
  auto store = vaz::open_builds_db(builds);
  if (store) {
    rows += vaz::bench::step_all(
        store->handle(),
        "SELECT formula_key, COALESCE(value_text, CAST(value_int AS TEXT), '') FROM "
        "formula_table WHERE dim1='' AND dim2='' AND dim3=''");
    rows += vaz::bench::step_all(
        store->handle(), "SELECT rule_json FROM pet_equipment_rule ORDER BY id DESC LIMIT 1");
  }
  return rows;
}

// The heap the process has in use, in bytes: every block malloc handed out and has not taken back,
// from its arenas and from its own mappings. Unlike the resident set, this falls when memory is
// freed and rises when freed memory is used again, so a difference measures what a value holds.
size_t heap_in_use() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

}  // namespace

int main(int argc, char** argv) {
  const auto wiki = vaz::bench::large_wiki(argc, argv);
  const auto builds = std::filesystem::temp_directory_path() / "vaz-bench-builds.db";
  size_t items = 0;
  size_t rows = 0;
  constexpr int kRuns = 11;
  // Interleaved so that both see the same cache state.
  double load_ms = 1e300, floor_ms = 1e300;
  for (int i = 0; i < kRuns; ++i) {
    floor_ms = std::min(floor_ms, vaz::bench::best_ms(1, [&] { rows = floor_load(wiki, builds); }));
    // The snapshot is freed after the clock stops: a load ends when the data is ready.
    vaz::Result<vaz::GameData> data = vaz::fail("not loaded");
    load_ms =
        std::min(load_ms, vaz::bench::best_ms(1, [&] { data = vaz::load_snapshot(wiki, builds); }));
    items = data ? data->items.size() : 0;
  }
  std::printf("%s: %zu items, %zu rows stepped by the floor\n", wiki.c_str(), items, rows);
  vaz::bench::report("snapshot load", load_ms, floor_ms, 1.5);
  // Memory: the heap one loaded snapshot holds while it is kept, beside the size of the file it
  // reads. The loads above are all freed by now, and the connections a load opens are closed when
  // it returns, so the difference is the snapshot's own.
  const size_t before = heap_in_use();
  auto held = vaz::load_snapshot(wiki, builds);
  const size_t after = heap_in_use();
  const double file_mb = static_cast<double>(std::filesystem::file_size(wiki)) / (1024.0 * 1024.0);
  const double held_mb = static_cast<double>(after - std::min(after, before)) / (1024.0 * 1024.0);
  std::printf("%-34s %9.1f MB   wiki.db %9.1f MB   ratio %5.2fx   (target <= 1.5x) %s\n",
              "memory after loading the snapshot", held_mb, file_mb, held_mb / file_mb,
              held_mb / file_mb <= 1.5 ? "ok" : "OVER");
  if (!held) return 1;
  return 0;
}
