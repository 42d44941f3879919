// The two parts of the snapshot that live in builds.db: game rules and the pet-equipment rule.
#include "app/db/snapshot_parts.hpp"
#include "app/db/snapshot_rows.hpp"
#include "app/db/stored_json.hpp"
#include "engine/support/json_read.hpp"

namespace vaz {

namespace {

// Example: 3 gives 3, while -1, 3.0 and "3" give nothing; a JSON integer of either signedness
// passes only when it is not negative.
std::optional<uint64_t> non_negative_integer(const Json& value) {
  if (value.is_number_unsigned()) return value.get<uint64_t>();
  if (value.is_number_integer() && value.get<int64_t>() >= 0)
    return static_cast<uint64_t>(value.get<int64_t>());
  return std::nullopt;
}

}  // namespace

// A formula row that doesn't read as two texts is skipped without failing the load, and a key seen
// twice keeps its later value. A failed prepare or step does fail the whole read. Only the pet
// rule with the highest id is read; with no rows, or a rule_json that isn't text, pet_rule keeps
// whatever StoreRules starts with.
Result<StoreRules> read_store_rules(const Connection& store) {
  StoreRules rules;
  TRY(formulas, store.prepare("SELECT formula_key, COALESCE(value_text, CAST(value_int AS TEXT), "
                              "'') FROM formula_table "
                              "WHERE dim1='' AND dim2='' AND dim3=''"));
  TRY_VOID(for_each_row(formulas, [&](const Statement& st) -> Result<void> {
    if (auto row = read_formula_row(st)) {
      rules.formulas.insert_or_assign(std::move(row->first), std::move(row->second));
    }
    return {};
  }));
  TRY(pet, store.prepare("SELECT rule_json FROM pet_equipment_rule ORDER BY id DESC LIMIT 1"));
  TRY(has_row, pet.step());
  if (!has_row) return rules;
  if (auto text = read_column<std::string>(pet, 0)) rules.pet_rule = parse_pet_rule(*text);
  return rules;
}

// Starts from default_pet_rule and replaces only what the stored object supplies validly; a
// missing or negative slots_base keeps the default.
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

}  // namespace vaz
