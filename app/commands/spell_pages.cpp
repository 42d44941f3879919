/*
 * Gathers everything the spell information window shows for one spell id and writes it as JSON.
 * load_spell_info reads the spell's own row first, which fails the whole call for an unknown id.
 * It then appends the class levels, buff lines, acquisition sources and item sources, each through
 * append_rows with the id bound as ?1. The buff-line, source and item-source parts run only when
 * their table exists, so a wiki.db without them leaves those lists empty. The link is built last,
 * from the page title read with the main row, or from the name when there is none.
 */
#include "app/commands/spell_pages.hpp"

#include <string_view>

#include "app/commands/wiki_link.hpp"
#include "app/db/wiki_db.hpp"

namespace vaz {

namespace {

// The text load_spell_info fails with when the spell table has no row for the id.
constexpr std::string_view kNoRows = "Query returned no rows";

// Column order must match the read_fields call in read_main_row: column 0 falls back to the name
// when there is no page title, and column 1 is the page title alone, so the link can tell the two
// cases apart.
constexpr std::string_view kMainSql =
    "SELECT COALESCE(page_title, name), page_title, description, mana, casting_time, "
    "recast_time, duration_raw, target_type_raw, resist_type, era, is_song FROM spell WHERE id=?1";
constexpr std::string_view kClassLevelsSql =
    "SELECT cl.abbr, l.required_class_level, l.is_autogranted FROM spell_class_level l JOIN class "
    "cl ON cl.id = l.class_id WHERE l.spell_id=?1 ORDER BY l.required_class_level, cl.abbr";
constexpr std::string_view kBuffLinesSql =
    "SELECT DISTINCT bl.name FROM buff_line_member m JOIN buff_line bl ON bl.id = m.buff_line_id "
    "WHERE m.spell_id=?1";
constexpr std::string_view kClassSourceProbe = "SELECT class_source FROM spell_source LIMIT 1";
// read_sources replaces the {} with class_source or NULL, so the statement prepares even on a
// spell_source table without that column. Rows come vendor first, then class vendor, research and
// any other type, each group in row-id order; UNKNOWN rows are dropped.
constexpr std::string_view kSourcesSql =
    "SELECT source_type, zone_name, npc_name, area, loc, {}, raw_text FROM spell_source WHERE "
    "spell_id=?1 AND source_type != 'UNKNOWN' ORDER BY CASE source_type WHEN 'VENDOR' THEN 0 WHEN "
    "'CLASS_VENDOR' THEN 1 WHEN 'RESEARCH' THEN 2 ELSE 3 END, id";
constexpr std::string_view kItemSourcesSql =
    "SELECT item_name FROM spell_item_source WHERE spell_id=?1 ORDER BY item_name";

// Runs `sql` for the spell and appends what `read` makes of each row; any error fails.
template <class T, class Read>
Result<void> append_rows(const Connection& wiki, std::string_view sql, int64_t id,
                         std::vector<T>& out, Read read) {
  // Every statement passed here has ?1 as its only parameter. A failing read stops the walk and
  // returns its error, with the rows already appended left in out.
  TRY(st, wiki.prepare(sql));
  TRY_VOID(st.bind(1, id));
  return for_each_row(st, [&](const Statement& row) -> Result<void> {
    TRY(value, read(row));
    out.push_back(std::move(value));
    return {};
  });
}

Result<std::string> read_name(const Statement& st) {
  return read_column<std::string>(st, 0);
}

Result<SpellClassLevel> read_class_level(const Statement& st) {
  SpellClassLevel level;
  TRY_VOID(read_fields(st, 0, level.class_code, level.level, level.autogranted));
  return level;
}

// The page title serves only the link; without one the link names the spell's name column.
Result<std::optional<std::string>> read_main_row(const Connection& wiki, int64_t id,
                                                 SpellInfo& info) {
  TRY(st, wiki.prepare(kMainSql));
  TRY_VOID(st.bind(1, id));
  TRY(has_row, st.step());
  // An unknown id fails here, before any other table is read.
  if (!has_row) return fail(std::string(kNoRows));
  std::optional<std::string> page_title;
  // info.name takes column 0 (page title, else name); page_title takes column 1, empty when the
  // spell has no page.
  TRY_VOID(read_fields(st, 0, info.name, page_title, info.description, info.mana, info.casting_time,
                       info.recast_time, info.duration, info.target_type, info.resist_type,
                       info.era, info.is_song));
  return page_title;
}

Result<void> read_sources(const Connection& wiki, int64_t id, SpellInfo& info) {
  if (!table_exists(wiki, "spell_source")) return {};
  // Preparing a select of the column is the presence test: the prepare fails when spell_source has
  // no class_source column, and that error is dropped.
  const bool has_class_source = wiki.prepare(kClassSourceProbe).has_value();
  std::string sql(kSourcesSql);
  // kSourcesSql holds exactly one {}, so find always locates it.
  sql.replace(sql.find("{}"), 2, has_class_source ? "class_source" : "NULL");
  return append_rows(wiki, sql, id, info.sources, read_spell_info_row);
}

}  // namespace

// An array, not an object: readers take the class code, level and autogranted flag by position.
void write_json(JsonWriter& w, const SpellClassLevel& level) {
  w.begin_array();
  w.text(level.class_code);
  w.unsigned_integer(level.level);
  w.boolean(level.autogranted);
  w.end_array();
}

void write_json(JsonWriter& w, const SpellSource& source) {
  w.begin_object();
  field(w, "source_type", source.source_type);
  field(w, "zone", source.zone);
  field(w, "npc", source.npc);
  field(w, "area", source.area);
  field(w, "loc", source.loc);
  field(w, "class_source", source.class_source);
  field(w, "raw_text", source.raw_text);
  w.end_object();
}

void write_json(JsonWriter& w, const SpellInfo& info) {
  w.begin_object();
  field(w, "id", info.id);
  field(w, "name", info.name);
  field(w, "description", info.description);
  field(w, "mana", info.mana);
  field(w, "casting_time", info.casting_time);
  field(w, "recast_time", info.recast_time);
  field(w, "duration", info.duration);
  field(w, "target_type", info.target_type);
  field(w, "resist_type", info.resist_type);
  field(w, "era", info.era);
  field(w, "is_song", info.is_song);
  field(w, "class_levels", info.class_levels);
  field(w, "buff_lines", info.buff_lines);
  field(w, "sources", info.sources);
  field(w, "item_sources", info.item_sources);
  field(w, "wiki_url", info.wiki_url);
  w.end_object();
}

// Column order follows kSourcesSql's select list; column 5 is class_source, or NULL on tables
// without that column.
Result<SpellSource> read_spell_info_row(const Statement& st) {
  SpellSource s;
  TRY_VOID(
      read_fields(st, 0, s.source_type, s.zone, s.npc, s.area, s.loc, s.class_source, s.raw_text));
  return s;
}

Result<SpellInfo> load_spell_info(const Connection& wiki, int64_t id) {
  SpellInfo info;
  info.id = id;
  TRY(page_title, read_main_row(wiki, id, info));
  // Class levels are not guarded by a table check: if the query fails, the whole call fails,
  // unlike the three optional parts below.
  TRY_VOID(append_rows(wiki, kClassLevelsSql, id, info.class_levels, read_class_level));
  if (table_exists(wiki, "buff_line_member")) {
    TRY_VOID(append_rows(wiki, kBuffLinesSql, id, info.buff_lines, read_name));
  }
  TRY_VOID(read_sources(wiki, id, info));
  if (table_exists(wiki, "spell_item_source")) {
    TRY_VOID(append_rows(wiki, kItemSourcesSql, id, info.item_sources, read_name));
  }
  // Example: a spell named Frost Bolt with no page title links to the base address followed by
  // Frost_Bolt.
  info.wiki_url = wiki_page_url(page_title ? *page_title : info.name);
  return info;
}

}  // namespace vaz
