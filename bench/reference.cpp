// The reference queries end to end (open, statements, rows, JSON) on the large game data, each
// beside the floor of stepping the same rows with nothing done but reading every column.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/commands/spell_lists.hpp"
#include "app/db/sql_lists.hpp"
#include "app/dispatch/dispatcher.hpp"
#include "bench/bench_support.hpp"

namespace {

using vaz::bench::step_all;

// The large profile numbers its spells from here; its first 3000 are the ones items carry.
constexpr int kFirstSpellId = 100000;

// Joins the values as single-quoted SQL literals separated by commas, for writing an IN list into
// the text: {"CLR","MAG","ENC"} gives 'CLR','MAG','ENC', and an empty vector gives an empty
// string.
std::string quoted_list(const std::vector<std::string>& values) {
  std::string out;
  for (const auto& v : values) out += (out.empty() ? "'" : ",'") + v + "'";
  return out;
}

// `sql` with its placeholder list replaced by the values written out, so the floor steps the
// same statement without any binding work.
std::string with_values(std::string sql, std::string_view placeholders, const std::string& values) {
  // Only the first occurrence of `placeholders` is replaced, so a statement using the same
  // placeholder twice keeps the later ones; the placeholder must occur in `sql`.
  sql.replace(sql.find(placeholders), placeholders.size(), values);
  return sql;
}

// One measured command: `name` labels the printed lines, `command` and `args` go to dispatch, and
// `floor` lists the statements that read the same rows.
struct Case {
  std::string_view name;
  std::string command;
  std::string args;
  std::vector<std::string> floor;  // statements stepped whole by the floor
};

std::vector<Case> cases() {
  const std::vector<std::string> classes{"CLR", "MAG", "ENC"};
  std::string spells = vaz::class_spells_sql({true, true});
  // The class list placeholder becomes the three quoted classes and the bound level becomes a
  // literal 60, so the floor reads the rows the query_spells case below asks for.
  spells = with_values(spells, vaz::kListValues, quoted_list(classes));
  spells = with_values(spells, "<= ?", "<= 60");

  // 100000 + 3001 = 103001, just past the first 3000 spells that items carry.
  const int spell = kFirstSpellId + 3001;
  const std::string id = std::to_string(spell);
  std::string ids_json, ids_sql;
  // 200 ids spaced by 7, from 100000 up to 100000 + 199 * 7 = 101393, written identically into the
  // JSON argument and the SQL IN list so both sides read the same rows.
  for (int i = 0; i < 200; ++i) {
    const std::string one = std::to_string(kFirstSpellId + i * 7);
    ids_json += (i ? "," : "") + one;
    ids_sql += (i ? "," : "") + one;
  }
  // Shared by the exaltation_effects and focus_effects floors, which both read item classes and
  // drop zones.
  const std::string items_and_drops[] = {
      "SELECT class FROM item_classes ORDER BY rowid",
      "SELECT d.mob_name, m.zone FROM drops d LEFT JOIN mobs m ON m.name = d.mob_name",
  };
  return {
      {"query_spells (3 classes, 60)",
       "query_spells",
       R"({"classes":["CLR","MAG","ENC"],"level":60})",
       {spells}},
      {"spell_info",
       "spell_info",
       R"({"id":)" + id + "}",
       {"SELECT * FROM spell WHERE id=" + id,
        "SELECT cl.abbr, l.required_class_level, l.is_autogranted FROM spell_class_level l JOIN "
        "class cl ON cl.id = l.class_id WHERE l.spell_id=" +
            id,
        "SELECT bl.name FROM buff_line_member m JOIN buff_line bl ON bl.id = m.buff_line_id WHERE "
        "m.spell_id=" +
            id,
        "SELECT * FROM spell_source WHERE spell_id=" + id,
        "SELECT item_name FROM spell_item_source WHERE spell_id=" + id}},
      {"exaltation_effects",
       "exaltation_effects",
       "{}",
       {"SELECT ie.activation_type, ie.effect_name, ie.required_level, i.pageid, i.name, i.era, "
        "sp.description, sp.id FROM item_effect ie JOIN items i ON i.pageid = ie.pageid JOIN "
        "spell sp ON sp.id = ie.spell_id",
        items_and_drops[0], items_and_drops[1], "SELECT raw_text FROM spell_effect"}},
      {"query_skills (3 classes)",
       "query_skills",
       R"({"classes":["CLR","MAG","ENC"]})",
       {"SELECT name, class_abbr, trained_at, cap FROM class_skill WHERE class_abbr IN (" +
        quoted_list(classes) + ") ORDER BY name, class_abbr"}},
      {"focus_effects",
       "focus_effects",
       "{}",
       {"SELECT ie.effect_name, i.pageid, i.name, i.era, sp.description FROM item_effect ie JOIN "
        "items i ON i.pageid = ie.pageid JOIN spell sp ON sp.id = ie.spell_id WHERE "
        "ie.activation_type = 'FOCUS'",
        items_and_drops[0], items_and_drops[1]}},
      {"focus_client (200 ids)",
       "focus_client",
       R"({"ids":[)" + ids_json + "]}",
       {"SELECT spell_id, spa, base, base2, max FROM spell_client_effect WHERE spell_id IN (" +
        ids_sql + ") ORDER BY spell_id, slot"}},
  };
}

}  // namespace

int main(int argc, char** argv) {
  const auto wiki = vaz::bench::large_wiki(argc, argv);
  setenv("VAZ_WIKI_DB", wiki.c_str(), 1);
  constexpr int kRuns = 7;
  std::printf("%s\n", wiki.c_str());
  for (const Case& c : cases()) {
    const auto payload = vaz::parse_json(c.args);
    if (!payload) return 1;
    size_t bytes = 0, rows = 0;
    double query_ms = 1e300, floor_ms = 1e300;
    // Floor and query alternate within each run so both see the same cache state, and each keeps
    // its fastest of the kRuns single-shot timings.
    for (int i = 0; i < kRuns; ++i) {
      floor_ms = std::min(floor_ms, vaz::bench::best_ms(1, [&] {
                            // The floor opens and closes its own read-only connection each time,
                            // so the opening cost is counted on both sides; `rows` is reset so the
                            // printed count is one pass, not a sum over runs.
                            sqlite3* db = vaz::bench::open_read_only(wiki);
                            rows = 0;
                            for (const auto& sql : c.floor) rows += step_all(db, sql);
                            sqlite3_close_v2(db);
                          }));
      query_ms = std::min(query_ms, vaz::bench::best_ms(1, [&] {
                            auto reply = vaz::dispatch(c.command, vaz::Payload{&*payload});
                            // A failed dispatch or an empty reply counts as zero bytes rather than
                            // stopping the run.
                            bytes = reply && *reply ? (*reply)->size() : 0;
                          }));
    }
    std::printf("  %.*s: %zu bytes of JSON, %zu rows stepped by the floor\n",
                static_cast<int>(c.name.size()), c.name.data(), bytes, rows);
    vaz::bench::report("  " + std::string(c.name), query_ms, floor_ms, 2.0);
  }
  return 0;
}
