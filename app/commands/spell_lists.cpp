/*
 * Builds the class spell query from whichever client tables wiki.db has, then reads its rows, and
 * also reads spell icons and buff line names. probe_client_tables finds the tables, pieces_for
 * picks the matching SQL fragments, class_spells_sql assembles them, and load_class_spells binds
 * the class list and level.
 */
#include "app/commands/spell_lists.hpp"

#include <string_view>

#include "app/db/readable_rows.hpp"
#include "app/db/sql_lists.hpp"
#include "app/db/wiki_db.hpp"

namespace vaz {

namespace {

// The client values of a spell, in the order the statement selects them: the spell's own value
// first, then the client file, then the client table; damage and healing from the client table
// before the client file; client times are in milliseconds.
struct ClientPieces {
  // Every field is an SQL fragment pasted verbatim into the statement; a join is empty when its
  // table is absent, so no fragment may name a table whose join is empty.
  std::string_view recast, mana, cast, dmg_min, dmg_max, heal_min, heal_max, description, file_join,
      client_join;
};

constexpr std::string_view kFileJoin = "LEFT JOIN spell_client_file scf ON scf.spell_id = s.id";
constexpr std::string_view kClientJoin = "LEFT JOIN spell_client sc ON sc.spell_id = s.id";
// Recast falls back only to the client file, dividing by 1000.0 so SQLite divides as reals: 2500
// ms becomes 2.5 rather than 2.
constexpr std::string_view kFileRecast = "COALESCE(s.recast_time, scf.recast_ms / 1000.0)";

// Used when both tables exist; only the client table supplies resolved_description, so the
// description ignores the file.
constexpr ClientPieces kBoth{kFileRecast,
                             "COALESCE(s.mana, scf.mana, sc.mana)",
                             "COALESCE(s.casting_time, scf.cast_ms / 1000.0, sc.cast_ms / 1000.0)",
                             "COALESCE(sc.dmg_min, scf.dmg_min)",
                             "COALESCE(sc.dmg_max, scf.dmg_max)",
                             "COALESCE(sc.heal_min, scf.heal_min)",
                             "COALESCE(sc.heal_max, scf.heal_max)",
                             "sc.resolved_description",
                             kFileJoin,
                             kClientJoin};
// Without spell_client the description is a literal NULL, keeping the column count the same as in
// the other sets.
constexpr ClientPieces kFileOnly{kFileRecast,
                                 "COALESCE(s.mana, scf.mana)",
                                 "COALESCE(s.casting_time, scf.cast_ms / 1000.0)",
                                 "scf.dmg_min",
                                 "scf.dmg_max",
                                 "scf.heal_min",
                                 "scf.heal_max",
                                 "NULL",
                                 kFileJoin,
                                 ""};
// spell_client gives no recast value here, so recast stays the spell's own.
constexpr ClientPieces kClientOnly{"s.recast_time",
                                   "COALESCE(s.mana, sc.mana)",
                                   "COALESCE(s.casting_time, sc.cast_ms / 1000.0)",
                                   "sc.dmg_min",
                                   "sc.dmg_max",
                                   "sc.heal_min",
                                   "sc.heal_max",
                                   "sc.resolved_description",
                                   "",
                                   kClientJoin};
// With neither table every client-only column is NULL and no join is added; the statement still
// selects 22 columns.
constexpr ClientPieces kNeither{"s.recast_time", "s.mana", "s.casting_time", "NULL", "NULL",
                                "NULL",          "NULL",   "NULL",           "",     ""};

const ClientPieces& pieces_for(ClientTables tables) {
  if (tables.client && tables.file) return kBoth;
  if (tables.file) return kFileOnly;
  if (tables.client) return kClientOnly;
  return kNeither;
}

// The fixed columns end with a comma because the eight client pieces follow directly; the EXISTS
// yields 1 when the spell summons a pet, else 0.
constexpr std::string_view kClassSpellColumns =
    "SELECT s.id, COALESCE(s.page_title, s.name), cl.abbr, l.required_class_level, "
    "l.is_autogranted, s.target_type_raw, s.spell_type_raw, s.is_beneficial, s.is_song, s.role, "
    "s.era, s.duration_raw, s.icon, EXISTS(SELECT 1 FROM spell_pet_summon p WHERE p.spell_id = "
    "s.id), ";
constexpr std::string_view kClassSpellFrom =
    " FROM spell s JOIN spell_class_level l ON l.spell_id = s.id JOIN class cl ON cl.id = "
    "l.class_id ";

// Spells without an icon are left out, so such ids simply have no key in the result.
constexpr std::string_view kIconsSql =
    "SELECT id, icon FROM spell WHERE id IN ({}) AND icon IS NOT NULL";
constexpr std::string_view kLinesSql =
    "SELECT m.spell_id, bl.name FROM buff_line_member m JOIN buff_line bl ON bl.id = "
    "m.buff_line_id WHERE m.spell_id IS NOT NULL ORDER BY m.spell_id, bl.id";

}  // namespace

void write_json(JsonWriter& w, const ClassSpellRow& row) {
  w.begin_object();
  field(w, "id", row.id);
  field(w, "name", row.name);
  field(w, "class", row.class_code);
  field(w, "required_class_level", row.required_class_level);
  field(w, "is_autogranted", row.is_autogranted);
  field(w, "target_type", row.target_type);
  field(w, "spell_type", row.spell_type);
  field(w, "is_beneficial", row.is_beneficial);
  field(w, "is_song", row.is_song);
  field(w, "role", row.role);
  field(w, "era", row.era);
  field(w, "mana", row.mana);
  field(w, "duration", row.duration);
  field(w, "casting_time", row.casting_time);
  field(w, "recast_time", row.recast_time);
  field(w, "icon", row.icon);
  field(w, "is_summon", row.is_summon);
  field(w, "dmg_min", row.dmg_min);
  field(w, "dmg_max", row.dmg_max);
  field(w, "heal_min", row.heal_min);
  field(w, "heal_max", row.heal_max);
  field(w, "resolved_description", row.resolved_description);
  w.end_object();
}

std::string write_class_spells(std::span<const ClassSpellRow> rows) {
  JsonWriter w;
  w.begin_array();
  for (const ClassSpellRow& row : rows) write_json(w, row);
  w.end_array();
  return w.take();
}

ClientTables probe_client_tables(const Connection& wiki) {
  return {table_exists(wiki, "spell_client"), table_exists(wiki, "spell_client_file")};
}

// Example: with only spell_client_file present, the eight pieces come from kFileOnly, only the scf
// join is added, and the class list and level remain the two parameters.
std::string class_spells_sql(ClientTables tables) {
  const ClientPieces& p = pieces_for(tables);
  std::string sql(kClassSpellColumns);
  bool first = true;
  for (std::string_view piece :
       {p.recast, p.mana, p.cast, p.dmg_min, p.dmg_max, p.heal_min, p.heal_max, p.description}) {
    if (!first) sql += ", ";
    first = false;
    sql += piece;
  }
  sql += kClassSpellFrom;
  sql += p.file_join;
  sql += ' ';
  sql += p.client_join;
  sql += " WHERE cl.abbr IN (";
  // kListValues stands for the whole class list as one parameter, which bind_list fills at index
  // 1; the level is parameter 2.
  sql += kListValues;
  // NPC-only spells and spells above the level are left out; rows come by required level, then
  // name.
  sql +=
      ") AND l.required_class_level <= ? AND s.is_npc_only = 0 ORDER BY "
      "l.required_class_level, s.name";
  return sql;
}

// Fields are read in select order: the 14 fixed columns, then recast, mana, cast, damage, healing
// and description, as class_spells_sql appends the pieces; a column added to one must be added to
// the other at the same place.
Result<ClassSpellRow> read_class_spell_row(const Statement& st) {
  ClassSpellRow r;
  TRY_VOID(read_fields(st, 0, r.id, r.name, r.class_code, r.required_class_level, r.is_autogranted,
                       r.target_type, r.spell_type, r.is_beneficial, r.is_song, r.role, r.era,
                       r.duration, r.icon, r.is_summon, r.recast_time, r.mana, r.casting_time,
                       r.dmg_min, r.dmg_max, r.heal_min, r.heal_max, r.resolved_description));
  return r;
}

Result<std::vector<ClassSpellRow>> load_class_spells(const Connection& wiki,
                                                     std::span<const std::string> classes,
                                                     uint32_t level) {
  TRY(st, wiki.prepare(class_spells_sql(probe_client_tables(wiki))));
  // Checking for exactly two parameters catches a statement whose pieces carry a stray placeholder
  // before anything is bound.
  TRY_VOID(expect_parameter_count(st, 2));
  TRY_VOID(bind_list(st, 1, classes));
  TRY_VOID(st.bind(2, int64_t{level}));
  return readable_rows<ClassSpellRow>(st, read_class_spell_row);
}

Result<std::map<int64_t, std::string>> load_spell_icons(const Connection& wiki,
                                                        std::span<const int64_t> ids) {
  TRY(st, prepare_with_list(wiki, kIconsSql, ids));
  std::map<int64_t, std::string> icons;
  for (auto& [id, icon] :
       readable_rows<std::tuple<int64_t, std::string>>(st, read_row<int64_t, std::string>))
    icons.insert_or_assign(id, std::move(icon));
  return icons;
}

// Without the buff_line_member table no spell has a line; otherwise each spell maps to a single
// line name even when it belongs to several.
Result<std::map<int64_t, std::string>> load_spell_lines(const Connection& wiki) {
  std::map<int64_t, std::string> lines;
  if (!table_exists(wiki, "buff_line_member")) return lines;
  TRY(st, wiki.prepare(kLinesSql));
  TRY_VOID(for_each_row(st, [&](const Statement& row) -> Result<void> {
    TRY(cells, (read_row<int64_t, std::string>(row)));
    // Rows come by line id within a spell: the first one is the lowest line.
    lines.try_emplace(std::get<0>(cells), std::move(std::get<1>(cells)));
    return {};
  }));
  return lines;
}

}  // namespace vaz
