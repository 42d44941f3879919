// Buff-line parts of the snapshot.
#include "app/db/snapshot_parts.hpp"
#include "app/db/snapshot_rows.hpp"
#include "app/db/wiki_db.hpp"

namespace vaz {

namespace {

// Columns in the order of the lines query; members start empty for read_members to fill, and an
// unreadable required column fails the whole read in read_buff_lines.
Result<BuffLine> read_buff_line_row(const Statement& st) {
  TRY(row, (read_row<int64_t, std::string, std::string, std::optional<std::string>,
                     std::optional<int64_t>, std::optional<int64_t>>(st)));
  auto& [id, name, category, statistic, effect_slot, bard_layer] = row;
  return BuffLine{
      .id = id,
      .name = std::move(name),
      .category = std::move(category),
      .statistic = std::move(statistic),
      .effect_slot = effect_slot,
      .bard_layer = bard_layer,
      .members = {},
  };
}

// Members that cannot be read are left out; a failing step ends the line's members.
void read_members(Statement& members, BuffLine& line) {
  while (true) {
    auto has_row = members.step();
    if (!has_row || !*has_row) break;
    if (auto member = read_buff_line_member_row(members))
      line.members.push_back(std::move(*member));
  }
  // Resetting lets the same prepared statement be bound to the next line's id and stepped again
  // from its first row.
  members.reset();
}

// All or nothing: a line that cannot be read, or members that cannot be asked for, would give a
// plan built on lines that silently lack sources.
Result<std::vector<BuffLine>> read_buff_lines(const Connection& wiki) {
  // Both statements are prepared once; the members statement is rebound to each line's id through
  // ?1, and lines come in id order.
  TRY(lines, wiki.prepare("SELECT id, name, category, statistic, effect_slot, bard_layer FROM "
                          "buff_line ORDER BY id"));
  TRY(members,
      wiki.prepare(
          "SELECT spell_id, member_name_raw, source_kind, value_base, value_max_instrument, "
          "source_items, "
          "is_group, is_self_only FROM buff_line_member WHERE buff_line_id=?1 ORDER BY id"));
  std::vector<BuffLine> out;
  while (true) {
    auto has_row = lines.step();
    if (!has_row || !*has_row) break;
    TRY(line, read_buff_line_row(lines));
    // A failed bind fails the whole read, since that line would otherwise get no members.
    TRY_VOID(members.bind(1, line.id));
    read_members(members, line);
    out.push_back(std::move(line));
  }
  return out;
}

}  // namespace

// A missing table or a failed read leaves buff_lines as it was, never partly filled.
void load_buff_lines(const Connection& wiki, GameData& data) {
  if (!table_exists(wiki, "buff_line")) return;
  if (auto lines = read_buff_lines(wiki)) data.buff_lines = std::move(*lines);
}

// Names of the buff lines each spell belongs to, ordered by spell and then line id, grouped per
// spell id.
void load_spell_buff_lines(const Connection& wiki, GameData& data) {
  if (!table_exists(wiki, "spell_buff_line")) return;
  std::vector<std::pair<int64_t, std::string>> lines;
  read_rows_leniently(
      wiki,
      "SELECT sbl.spell_id, bl.name FROM spell_buff_line sbl JOIN buff_line bl ON bl.id = "
      "sbl.buff_line_id ORDER BY sbl.spell_id, bl.id",
      [&](const Statement& st) {
        if (auto row = read_id_name_row(st)) lines.push_back(std::move(*row));
      });
  auto by_spell = group_rows(std::move(lines));
  // Only spells in two or more lines are kept: a spell in one line is dropped.
  by_spell.erase_if([](const auto& entry) { return entry.second.size() < 2; });
  data.spell_buff_lines = std::move(by_spell);
}

}  // namespace vaz
