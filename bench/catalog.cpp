// The loot-filter searches and the farm list end to end (open, statements or the snapshot's name
// index, JSON) on the large game data with a catalog of 50,000 known items, each beside the floor
// of stepping the same rows with nothing done but reading every column.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/db/builds_db.hpp"
#include "app/db/known_items.hpp"
#include "app/db/snapshot.hpp"
#include "app/dispatch/dispatcher.hpp"
#include "bench/bench_support.hpp"
#include "engine/model/names.hpp"

namespace {

using vaz::bench::step_all;

constexpr int kCatalogRows = 50000;
constexpr int kFarmNames = 200;
constexpr int kLimit = 80;  // what the Loot Filter tab asks for
// Part of many item names, as a user types it.
constexpr std::string_view kQuery = "band";

// A text as an SQL literal.
std::string sql_literal(std::string_view text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("''") : std::string(1, c);
  return out + "'";
}

std::vector<std::string> texts_of(sqlite3* db, std::string_view sql) {
  std::vector<std::string> out;
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &st, nullptr);
  while (st && sqlite3_step(st) == SQLITE_ROW) {
    out.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
  }
  sqlite3_finalize(st);
  return out;
}

// The catalog as the loot-filter reads write it: the first items' names under game ids of their
// own, written through the catalog's own upsert.
void fill_catalog(const vaz::GameData& game) {
  std::vector<vaz::CatalogRow> rows;
  for (const auto& [pageid, item] : game.items) {
    if (rows.size() == kCatalogRows) break;
    rows.push_back({item.name, 1000000 + pageid, std::nullopt});
  }
  auto db = vaz::open_builds_db();
  if (!db) {
    std::fprintf(stderr, "builds.db did not open: %s\n", db.error().c_str());
    std::exit(1);
  }
  std::optional<vaz::ItemNameIndex> own;
  auto written = vaz::upsert_known_game_items(*db, rows, vaz::kCatalogSourceLootFilter, game.items,
                                              vaz::item_name_index_of(game, own));
  if (!written || *written != kCatalogRows) {
    std::fprintf(stderr, "the catalog was not written whole: %s\n",
                 written ? "rows were skipped" : written.error().c_str());
    std::exit(1);
  }
}

struct Case {
  std::string name;
  std::string command;
  std::string args;
  // The floor's statements, each stepped whole on the database it reads.
  std::vector<std::string> wiki_floor;
  std::vector<std::string> catalog_floor;
};

// The statements a bare SQLite reader steps for each, with the values written out: the catalog
// search's own statement; the item search as one statement over the items table (SQLite's LIKE
// folds ASCII case only, which is all the large profile's names hold) and the catalog's highest
// id looked up per hit, as the search does; the farm list's statement without its order.
std::vector<Case> cases(const std::filesystem::path& wiki) {
  sqlite3* wiki_db = vaz::bench::open_read_only(wiki);
  const std::string like = sql_literal("%" + std::string(kQuery) + "%");
  std::vector<std::string> id_lookups;
  for (const std::string& name : texts_of(
           wiki_db, "SELECT name FROM items WHERE name LIKE " + like +
                        " ORDER BY length(name), name, pageid LIMIT " + std::to_string(kLimit))) {
    id_lookups.push_back("SELECT MAX(game_item_id) FROM known_game_item WHERE name_key=" +
                         sql_literal(vaz::normalize_name_key(name)));
  }
  const std::string wiki_search = "SELECT pageid, name, icon_id, slot FROM items WHERE name LIKE " +
                                  like + " ORDER BY length(name), name, pageid LIMIT " +
                                  std::to_string(kLimit);
  const std::string catalog_search =
      "SELECT game_item_id, name, icon_id, pageid FROM known_game_item WHERE name_key LIKE " +
      like + " ORDER BY name LIMIT " + std::to_string(kLimit);

  // Items that drop, spread over the table, some with a backtick their drops spell as an
  // apostrophe.
  const auto farm_names = texts_of(
      wiki_db,
      "SELECT name FROM items WHERE replace(name, char(96), char(39)) IN (SELECT "
      "replace(item_name, char(96), char(39)) FROM drops) AND pageid % 7 = 0 ORDER BY pageid "
      "LIMIT " +
          std::to_string(kFarmNames));
  sqlite3_close_v2(wiki_db);
  std::string names_json, names_sql;
  for (const std::string& name : farm_names) {
    std::string dropped = name;
    std::replace(dropped.begin(), dropped.end(), '`', '\'');
    if (!names_json.empty()) {
      names_json += ',';
      names_sql += ',';
    }
    names_json += vaz::to_json(name);
    names_sql += sql_literal(dropped);
  }
  const std::string query_args =
      R"({"query":")" + std::string(kQuery) + R"(","limit":)" + std::to_string(kLimit) + "}";
  return {
      {"lf_wiki_search", "lf_wiki_search", query_args, {wiki_search}, id_lookups},
      {"lf_catalog_search", "lf_catalog_search", query_args, {}, {catalog_search}},
      {"farm_list (" + std::to_string(farm_names.size()) + " names)",
       "farm_list",
       R"({"itemNames":[)" + names_json + "]}",
       {"SELECT d.item_name, d.mob_name, d.rarity, m.zone, m.level FROM drops d LEFT JOIN mobs m "
        "ON m.name = d.mob_name WHERE replace(d.item_name, char(96), char(39)) IN (" +
        names_sql + ")"},
       {}},
  };
}

}  // namespace

int main(int argc, char** argv) {
  const auto wiki = vaz::bench::large_wiki(argc, argv);
  const auto folder =
      std::filesystem::temp_directory_path() / ("vaz-bench-catalog-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  const auto catalog = folder / "builds.db";
  setenv("VAZ_WIKI_DB", wiki.c_str(), 1);
  setenv("VAZ_BUILDS_DB", catalog.c_str(), 1);
  std::printf("%s\n", wiki.c_str());

  auto game = vaz::snapshot();
  if (!game) {
    std::fprintf(stderr, "the snapshot did not load: %s\n", game.error().c_str());
    return 1;
  }
  fill_catalog(**game);
  std::printf("  a catalog of %d known items in %s\n", kCatalogRows, catalog.c_str());

  constexpr int kRuns = 11;
  for (const Case& c : cases(wiki)) {
    const auto payload = vaz::parse_json(c.args);
    if (!payload) return 1;
    size_t bytes = 0, rows = 0;
    double query_ms = 1e300, floor_ms = 1e300;
    for (int i = 0; i < kRuns; ++i) {
      floor_ms = std::min(floor_ms, vaz::bench::best_ms(1, [&] {
                            rows = 0;
                            for (const auto& [path, statements] :
                                 {std::pair{wiki, &c.wiki_floor}, {catalog, &c.catalog_floor}}) {
                              if (statements->empty()) continue;
                              sqlite3* db = vaz::bench::open_read_only(path);
                              for (const auto& sql : *statements) rows += step_all(db, sql);
                              sqlite3_close_v2(db);
                            }
                          }));
      query_ms = std::min(query_ms, vaz::bench::best_ms(1, [&] {
                            auto reply = vaz::dispatch(c.command, vaz::Payload{&*payload});
                            bytes = reply && *reply ? (*reply)->size() : 0;
                          }));
    }
    std::printf("  %s: %zu bytes of JSON, %zu rows stepped by the floor\n", c.name.c_str(), bytes,
                rows);
    vaz::bench::report("  " + c.name, query_ms, floor_ms, 2.0);
  }
  std::filesystem::remove_all(folder);
  return 0;
}
