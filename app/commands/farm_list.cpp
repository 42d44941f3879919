/*
 * Finds the drop rows for a list of item names. The names are normalised from backtick to
 * apostrophe, matched against stored names normalised the same way inside SQL, and each row is
 * mapped to a FarmRow. A row that cannot be read is dropped instead of failing the call. The mob
 * level is read leniently, so integer, float and text values all survive.
 */
#include "app/commands/farm_list.hpp"

#include <algorithm>

#include "app/db/sql_lists.hpp"

namespace vaz {

namespace {

// The list of names goes in at {}. char(96) and char(39) are the backtick and the apostrophe,
// matching with_apostrophes on the input side. The LEFT JOIN keeps drops whose mob has no mobs
// row, with a null zone and level.
constexpr std::string_view kFarmSql =
    "SELECT d.item_name, d.mob_name, d.rarity, m.zone, m.level FROM drops d "
    "LEFT JOIN mobs m ON m.name = d.mob_name "
    "WHERE replace(d.item_name, char(96), char(39)) IN ({}) ORDER BY d.item_name, d.mob_name";

std::string with_apostrophes(std::string name) {
  std::replace(name.begin(), name.end(), '`', '\'');
  return name;
}

// A level is shown as text; one stored as a number reads as its decimal text rather than losing
// the drop, which would tell the user the item drops nowhere.
Result<std::optional<std::string>> read_level(const Statement& st, int column) {
  // An integer level becomes its decimal text: 45 reads as "45".
  const int type = sqlite3_column_type(st.handle(), column);
  if (type == SQLITE_INTEGER)
    return std::optional<std::string>(std::to_string(sqlite3_column_int64(st.handle(), column)));
  // A float uses SQLite's own text conversion, and a null pointer from it gives empty text.
  if (type == SQLITE_FLOAT) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st.handle(), column));
    return std::optional<std::string>(text ? text : "");
  }
  return read_column<std::optional<std::string>>(st, column);
}

std::optional<FarmRow> map_farm_row(const Statement& st) {
  FarmRow row;
  // A failure in any of the first four columns, or in the level, drops only this row.
  if (!read_fields(st, 0, row.item, row.mob, row.rarity, row.zone)) return std::nullopt;
  auto level = read_level(st, 4);
  if (!level) return std::nullopt;
  row.mob_level = std::move(*level);
  return row;
}

}  // namespace

void write_json(JsonWriter& w, const FarmRow& row) {
  w.begin_object();
  field(w, "item", row.item);
  field(w, "mob", row.mob);
  field(w, "rarity", row.rarity);
  field(w, "zone", row.zone);
  field(w, "mob_level", row.mob_level);
  w.end_object();
}

Result<std::vector<FarmRow>> load_farm_rows(const Connection& wiki,
                                            std::span<const std::string> item_names) {
  std::vector<FarmRow> rows;
  // An empty name list returns before any statement is prepared.
  if (item_names.empty()) return rows;
  std::vector<std::string> names;
  names.reserve(item_names.size());
  for (const std::string& name : item_names) names.push_back(with_apostrophes(name));
  TRY(st, prepare_with_list(wiki, kFarmSql, names));
  TRY_VOID(for_each_row(st, [&](const Statement& row) -> Result<void> {
    if (auto farm_row = map_farm_row(row)) rows.push_back(std::move(*farm_row));
    return {};
  }));
  return rows;
}

}  // namespace vaz
