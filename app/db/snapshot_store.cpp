// The two parts of the snapshot that live in builds.db: game rules and the pet-equipment rule.
#include "app/db/snapshot_parts.hpp"
#include "app/db/snapshot_rows.hpp"
#include "app/db/stored_json.hpp"
#include "engine/support/json_read.hpp"

namespace vaz {

namespace {

std::optional<uint64_t> non_negative_integer(const Json& value) {
  if (value.is_number_unsigned()) return value.get<uint64_t>();
  if (value.is_number_integer() && value.get<int64_t>() >= 0)
    return static_cast<uint64_t>(value.get<int64_t>());
  return std::nullopt;
}

}  // namespace

void load_formulas(const Connection& store, GameData& data) {
  read_rows_leniently(
      store,
      "SELECT formula_key, COALESCE(value_text, CAST(value_int AS TEXT), '') FROM formula_table "
      "WHERE dim1='' AND dim2='' AND dim3=''",
      [&](const Statement& st) {
        if (auto row = read_formula_row(st)) {
          data.formulas.insert_or_assign(std::move(row->first), std::move(row->second));
        }
      });
}

PetRule parse_pet_rule(std::string_view rule_json) {
  PetRule rule = default_pet_rule();
  auto parsed = parse_stored_json(rule_json);
  if (!parsed || !parsed->is_object()) return rule;
  if (auto base = parsed->find("slots_base"); base != parsed->end()) {
    if (auto value = non_negative_integer(*base)) rule.slots_base = *value;
  }
  if (auto bonus = parsed->find("bonus"); bonus != parsed->end() && bonus->is_object()) {
    // A stored bonus object replaces the default map whole, even when none of its entries
    // qualifies.
    rule.bonus.clear();
    for (const auto& [code, value] : bonus->items()) {
      if (auto count = non_negative_integer(value)) rule.bonus.insert_or_assign(code, *count);
    }
  }
  return rule;
}

void load_pet_rule(const Connection& store, GameData& data) {
  data.pet_rule = default_pet_rule();
  auto st = store.prepare("SELECT rule_json FROM pet_equipment_rule ORDER BY id DESC LIMIT 1");
  if (!st) return;
  auto has_row = st->step();
  if (!has_row || !*has_row) return;
  if (auto text = read_column<std::string>(*st, 0)) data.pet_rule = parse_pet_rule(*text);
}

}  // namespace vaz
