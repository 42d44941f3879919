#pragma once
// Row readers of the snapshot load that other readers of game data and of the store share.
#include <cstdint>
#include <string>
#include <utility>

#include "app/db/sqlite.hpp"
#include "engine/model/game_data.hpp"

namespace vaz {

// (integer id, text): spell names, durations.
Result<std::pair<int64_t, std::string>> read_id_name_row(const Statement& st);
// (key text, value text) of the formula table.
Result<std::pair<std::string, std::string>> read_formula_row(const Statement& st);
// spell_id, member_name_raw, source_kind, value_base, value_max_instrument, source_items,
// is_group, is_self_only; the two flags may be null (false).
Result<BuffLineMember> read_buff_line_member_row(const Statement& st);
// id, name, category, class_abbr, max_rank, cost_json, cost_complete, required_level, description.
Result<Aa> read_aa_row(const Statement& st);

// An AA's per-rank costs from its stored JSON list: each element null or an unsigned 32-bit
// integer; anything else gives no costs at all.
std::vector<std::optional<uint32_t>> parse_aa_costs(std::string_view cost_json);

}  // namespace vaz
