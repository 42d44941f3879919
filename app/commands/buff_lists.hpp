#pragma once
// The buff lists the page offers beside the build's own spells: spells other players can cast on
// the character, and buffs that items and consumables grant. Both read wiki.db directly.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/db/sqlite.hpp"
#include "engine/support/expected.hpp"
#include "engine/support/json_writer.hpp"

namespace vaz {

struct OtherBuffRow {
  std::string name;  // page title, else spell name, else raw member name, else "?"
  std::string line;
  std::string source_kind;
  std::optional<double> value;
  std::optional<std::string> source_items;
};
void write_json(JsonWriter& w, const OtherBuffRow& row);

Result<OtherBuffRow> map_other_buff_row(const Statement& st);

// Both answer an empty list when the game data has no buff_line_member table, and the
// database's error when the table cannot even be looked for.
Result<std::vector<int64_t>> external_receivable(const Connection& db);
Result<std::vector<OtherBuffRow>> list_other_buffs(const Connection& db);

}  // namespace vaz
