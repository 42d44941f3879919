// The buff lists of the Buffs tab and the spell views, read from wiki.db for each call so that
// they always show the file's present content.
#include "app/commands/buff_lists.hpp"
#include "app/db/wiki_db.hpp"
#include "app/dispatch/command_groups.hpp"

namespace vaz {

namespace {

// Both lists first check that this table exists; without it they answer an empty list instead of
// running their query.
constexpr std::string_view kMemberTable = "buff_line_member";
// The name used when the page title, the spell name and the raw member name are all null.
constexpr std::string_view kUnnamedRow = "?";

// Only SPELL members count, and each spell id appears once. A NULL is_self_only is taken as
// castable on others, just like 0.
constexpr std::string_view kExternalReceivable =
    "SELECT DISTINCT spell_id FROM buff_line_member WHERE spell_id IS NOT NULL AND "
    "source_kind='SPELL' AND (is_self_only IS NULL OR is_self_only=0)";

// Members of the four item-granted kinds. The LEFT JOIN keeps members that have no spell row, and
// their name then falls back to the raw member name. DISTINCT merges rows that are equal in all
// five columns. The list is ordered by source kind, then by line name.
constexpr std::string_view kOtherBuffs =
    "SELECT DISTINCT COALESCE(s.page_title, s.name, m.member_name_raw), bl.name, m.source_kind, "
    "m.value_base, m.source_items FROM buff_line_member m JOIN buff_line bl ON bl.id = "
    "m.buff_line_id "
    "LEFT JOIN spell s ON s.id = m.spell_id WHERE m.source_kind IN "
    "('CLICK','PROC','WORN','CONSUMABLE') "
    "ORDER BY m.source_kind, bl.name";

// Unlike table_exists, a probe that cannot run is an error: a damaged database must not look like
// one that simply has no buff data.
Result<bool> member_table_present(const Connection& db) {
  return table_present(db, kMemberTable);
}

// Shared by both lists. A table that is absent gives an empty list, while one row that fails to
// read fails the whole call, because the error leaves the row callback through TRY.
template <class Row, class ReadRow>
Result<std::vector<Row>> read_all(const Connection& db, std::string_view sql, ReadRow read_row) {
  TRY(present, member_table_present(db));
  std::vector<Row> rows;
  if (!present) return rows;
  TRY(st, db.prepare(sql));
  TRY_VOID(for_each_row(st, [&](const Statement& row) -> Result<void> {
    TRY(value, read_row(row));
    rows.push_back(std::move(value));
    return {};
  }));
  return rows;
}

// The query excludes NULL spell ids, so column 0 is always read as an integer.
Result<int64_t> read_spell_id(const Statement& st) {
  return read_integer(st, 0);
}

// wiki.db is opened for each call, so each answer reads the file as it is now.
Reply external_receivable_command(Args&) {
  TRY(db, open_located_wiki_db());
  return answer(external_receivable(db));
}

Reply list_other_buffs_command(Args&) {
  TRY(db, open_located_wiki_db());
  return answer(list_other_buffs(db));
}

constexpr Command kCommands[] = {
    {"external_receivable", external_receivable_command},
    {"list_other_buffs", list_other_buffs_command},
};

}  // namespace

void write_json(JsonWriter& w, const OtherBuffRow& row) {
  w.begin_object();
  field(w, "name", row.name);
  field(w, "line", row.line);
  field(w, "source_kind", row.source_kind);
  field(w, "value", row.value);
  field(w, "source_items", row.source_items);
  w.end_object();
}

// The name column is optional because all three COALESCE inputs may be null. The value and the
// source items are nullable columns.
Result<OtherBuffRow> map_other_buff_row(const Statement& st) {
  TRY(cells, (read_row<std::optional<std::string>, std::string, std::string, std::optional<double>,
                       std::optional<std::string>>(st)));
  auto& [name, line, kind, value, items] = cells;
  return OtherBuffRow{name.value_or(std::string(kUnnamedRow)), std::move(line), std::move(kind),
                      value, std::move(items)};
}

Result<std::vector<int64_t>> external_receivable(const Connection& db) {
  return read_all<int64_t>(db, kExternalReceivable, read_spell_id);
}

Result<std::vector<OtherBuffRow>> list_other_buffs(const Connection& db) {
  return read_all<OtherBuffRow>(db, kOtherBuffs, map_other_buff_row);
}

std::span<const Command> buff_list_commands() {
  return kCommands;
}

}  // namespace vaz
