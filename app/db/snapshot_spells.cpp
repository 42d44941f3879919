// Spell parts of the snapshot: names, class levels, durations and flat stat effects.
#include <algorithm>
#include <array>

#include "app/db/snapshot_parts.hpp"
#include "app/db/snapshot_rows.hpp"
#include "app/db/wiki_db.hpp"
#include "engine/support/text.hpp"

namespace vaz {

namespace {

// Both views point at string literals in kOpcodeStats, so the stat that stat_of_spell_effect
// returns outlives the row it was derived from.
struct OpcodeStat {
  std::string_view opcode;
  std::string_view stat;
};

// Opcodes that name their stat directly or through a resist; HP and MANA depend on the text.
constexpr std::array<OpcodeStat, 14> kOpcodeStats{{
    {"AC", "AC"},
    {"STR", "STR"},
    {"STA", "STA"},
    {"AGI", "AGI"},
    {"DEX", "DEX"},
    {"WIS", "WIS"},
    {"INT", "INT"},
    {"CHA", "CHA"},
    {"ATK", "ATK"},
    {"RESIST_FIRE", "SV FIRE"},
    {"RESIST_COLD", "SV COLD"},
    {"RESIST_MAGIC", "SV MAGIC"},
    {"RESIST_POISON", "SV POISON"},
    {"RESIST_DISEASE", "SV DISEASE"},
}};

}  // namespace

// Fills two maps. spell_names takes page_title where there is one, else name. spell_own_names
// keeps name only where a page_title exists and differs from it. Rows that fail to read are
// skipped one at a time, and a repeated id keeps its last row.
void load_spell_names(const Connection& wiki, GameData& data) {
  std::vector<std::pair<int64_t, std::string>> names;
  read_rows_leniently(wiki, "SELECT id, COALESCE(page_title, name) FROM spell",
                      [&](const Statement& st) {
                        if (auto row = read_id_name_row(st)) names.push_back(std::move(*row));
                      });
  data.spell_names = FlatMap<int64_t, std::string>::from_rows(std::move(names), last_row_wins);
  std::vector<std::pair<int64_t, std::string>> own_names;
  // IS NOT is SQLite's null-aware inequality, so a row with a page_title and a null name passes
  // the filter; read_id_name_row then rejects it as unreadable.
  read_rows_leniently(
      wiki, "SELECT id, name FROM spell WHERE page_title IS NOT NULL AND page_title IS NOT name",
      [&](const Statement& st) {
        if (auto row = read_id_name_row(st)) own_names.push_back(std::move(*row));
      });
  data.spell_own_names =
      FlatMap<int64_t, std::string>::from_rows(std::move(own_names), last_row_wins);
}

// All or nothing: a failed prepare or any unreadable row returns early and leaves
// data.spell_class_levels as it was, not cleared.
void load_spell_class_levels(const Connection& wiki, GameData& data) {
  auto st = wiki.prepare(
      "SELECT l.spell_id, cl.abbr, l.required_class_level FROM spell_class_level l JOIN class cl "
      "ON cl.id = "
      "l.class_id");
  if (!st) return;
  std::vector<std::pair<int64_t, std::pair<std::string, uint32_t>>> rows;
  const auto all_rows = for_each_row(*st, [&](const Statement& row) -> Result<void> {
    TRY(cells, (read_row<int64_t, std::string, uint32_t>(row)));
    auto& [spell_id, abbr, level] = cells;
    rows.emplace_back(spell_id, std::pair(std::move(abbr), level));
    return {};
  });
  // A single bad row would leave levels that look complete but are not: keep none.
  if (!all_rows) return;
  // A class listed twice for a spell gets the spell at the lower level.
  const auto lowest = [](uint32_t& kept, uint32_t later) { kept = std::min(kept, later); };
  // Example: rows (7, WIZ, 12) and (7, WIZ, 9) end as spell 7 with WIZ at level 9, through lowest.
  auto spells = group_rows(std::move(rows));
  FlatMap<int64_t, FlatMap<std::string, uint32_t>> levels;
  levels.reserve(spells.size());
  for (auto& [spell_id, by_class] : spells) {
    levels.try_emplace(spell_id,
                       FlatMap<std::string, uint32_t>::from_rows(std::move(by_class), lowest));
  }
  data.spell_class_levels = std::move(levels);
}

// Only non-empty duration texts are kept, keyed by spell id; read_id_name_row serves here as a
// plain (integer, text) reader.
void load_spell_durations(const Connection& wiki, GameData& data) {
  std::vector<std::pair<int64_t, std::string>> durations;
  read_rows_leniently(
      wiki,
      "SELECT id, duration_raw FROM spell WHERE duration_raw IS NOT NULL AND duration_raw != ''",
      [&](const Statement& st) {
        if (auto row = read_id_name_row(st)) durations.push_back(std::move(*row));
      });
  data.spell_durations =
      FlatMap<int64_t, std::string>::from_rows(std::move(durations), last_row_wins);
}

// Returns a view of a string literal, or an empty view when the opcode maps to no stat. Example:
// opcode HP with the text "Heals 5 Per Tick" is searched for "per tick" after ascii_lower, giving
// "HP REGEN".
std::string_view stat_of_spell_effect(std::string_view opcode, std::string_view raw_text) {
  if (opcode == "HP" || opcode == "MANA") {
    const bool per_tick = ascii_lower(raw_text).find("per tick") != std::string::npos;
    if (opcode == "HP") return per_tick ? "HP REGEN" : "HP";
    return per_tick ? "MANA REGEN" : "MANA";
  }
  for (const auto& entry : kOpcodeStats) {
    if (entry.opcode == opcode) return entry.stat;
  }
  return {};
}

// Returns without touching spell_stat_effects when the table is missing. The query keeps only flat
// amounts, dropping percent effects and rows with no stat or amount. The stat column serves only
// as that filter; the stat actually stored is derived from opcode and text.
void load_spell_stat_effects(const Connection& wiki, GameData& data) {
  if (!table_exists(wiki, "spell_effect")) return;
  std::vector<std::pair<int64_t, SpellStatEffect>> effects;
  read_rows_leniently(
      wiki,
      "SELECT spell_id, opcode, base_amount, COALESCE(raw_text,'') FROM spell_effect WHERE stat IS "
      "NOT NULL AND "
      "base_amount IS NOT NULL AND COALESCE(is_percent,0)=0",
      [&](const Statement& st) {
        auto row = read_row<int64_t, std::string, double, std::string>(st);
        if (!row) return;
        auto& [spell_id, opcode, amount, raw_text] = *row;
        const std::string_view stat = stat_of_spell_effect(opcode, raw_text);
        // Opcodes other than HP, MANA and those in kOpcodeStats are dropped here.
        if (stat.empty()) return;
        effects.emplace_back(spell_id, SpellStatEffect{std::string(stat), amount});
      });
  data.spell_stat_effects = group_rows(std::move(effects));
}

}  // namespace vaz
