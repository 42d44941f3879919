/*
 * Turns the current row of a prepared statement into snapshot records: id/text pairs, formula
 * key/value pairs, buff-line members and AAs. Each reader goes through read_row, so one column of
 * the wrong storage class makes the whole row an error. The AA reader also decodes the row's cost
 * JSON into per-rank costs with parse_aa_costs. That decode never fails: a malformed list simply
 * gives no costs.
 */
#include "app/db/snapshot_rows.hpp"

#include <limits>

#include "app/db/stored_json.hpp"
#include "engine/support/json_read.hpp"

namespace vaz {

Result<std::pair<int64_t, std::string>> read_id_name_row(const Statement& st) {
  TRY(row, (read_row<int64_t, std::string>(st)));
  return std::pair{std::get<0>(row), std::move(std::get<1>(row))};
}

Result<std::pair<std::string, std::string>> read_formula_row(const Statement& st) {
  TRY(row, (read_row<std::string, std::string>(st)));
  return std::pair{std::move(std::get<0>(row)), std::move(std::get<1>(row))};
}

Result<BuffLineMember> read_buff_line_member_row(const Statement& st) {
  TRY(row, (read_row<std::optional<int64_t>, std::optional<std::string>, std::string,
                     std::optional<double>, std::optional<double>, std::optional<std::string>,
                     std::optional<bool>, std::optional<bool>>(st)));
  // Only the two flags turn null into false; the other optional columns keep their null for the
  // record.
  auto& [spell_id, member_name_raw, source_kind, value_base, value_max, source_items, is_group,
         is_self_only] = row;
  return BuffLineMember{
      .spell_id = spell_id,
      .member_name_raw = std::move(member_name_raw),
      .source_kind = std::move(source_kind),
      .value_base = value_base,
      .value_max_instrument = value_max,
      .source_items = std::move(source_items),
      .is_group = is_group.value_or(false),
      .is_self_only = is_self_only.value_or(false),
  };
}

// Example: "[10,null,12]" gives {10, none, 12}, while "[10,-1]", "[10,1.5]" or text that is not a
// JSON array gives an empty list. An empty result therefore can't tell a bad list from an empty
// one.
std::vector<std::optional<uint32_t>> parse_aa_costs(std::string_view cost_json) {
  auto parsed = parse_stored_json(cost_json);
  if (!parsed || !parsed->is_array()) return {};
  std::vector<std::optional<uint32_t>> costs;
  costs.reserve(parsed->size());
  for (const auto& element : *parsed) {
    if (element.is_null()) {
      costs.emplace_back();
    } else if (element.is_number_unsigned() &&
               element.get<uint64_t>() <= std::numeric_limits<uint32_t>::max()) {
      costs.emplace_back(static_cast<uint32_t>(element.get<uint64_t>()));
    } else {
      return {};
    }
  }
  return costs;
}

// A cost_json that doesn't decode leaves costs empty but the row still reads; cost_complete comes
// from its own column, not from the decode.
Result<Aa> read_aa_row(const Statement& st) {
  TRY(row, (read_row<int64_t, std::string, std::string, std::optional<std::string>, uint32_t,
                     std::string, bool, std::optional<uint32_t>, std::string>(st)));
  auto& [id, name, category, class_abbr, max_rank, cost_json, cost_complete, required_level,
         description] = row;
  return Aa{
      .id = id,
      .name = std::move(name),
      .category = std::move(category),
      .class_abbr = std::move(class_abbr),
      .max_rank = max_rank,
      .costs = parse_aa_costs(cost_json),
      .cost_complete = cost_complete,
      .required_level = required_level,
      .description = std::move(description),
  };
}

}  // namespace vaz
