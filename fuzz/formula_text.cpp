// The readers of formula texts on any text: each strict number reader, the class tables and the
// weight list, and every rule read from a formula table whose values all hold the text. A rule
// always comes out usable, whatever the rules dialog stored; and a number the rules dialog lets
// through is the number the rule then computes with.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <variant>
#include <vector>

#include "engine/model/numbers.hpp"
#include "engine/resolve/formula_rules.hpp"
#include "engine/resolve/formula_values.hpp"
#include "engine/support/saturate.hpp"

namespace {

void require(bool holds) {
  if (!holds) std::abort();
}

// A text the check took and that is written as a number reads as that number: cut toward zero
// for the caps, saturated as the caps are.
struct TakenAsWritten {
  const std::string& text;
  double meant;

  void operator()(const vaz::TruncatedFormula& f) const {
    require(vaz::read_formula(f, text) == vaz::sat_double_to_i64(meant));
  }
  void operator()(const vaz::TextFormula&) const {}
  void operator()(const vaz::ClassTableFormula&) const {}
  void operator()(const vaz::NumberListFormula& f) const {
    require(vaz::hp_weights({{std::string(f.key), text}}) == std::vector<double>{meant});
  }
  template <class Scalar>
  void operator()(const Scalar& f) const {
    const auto read = vaz::read_formula(f, text);
    require(read && static_cast<double>(*read) == meant);
  }
};

void require_taken_as_written(const std::string& text) {
  const auto meant = vaz::parse_f64_opt(text);
  if (!meant) return;
  for (const auto& rule : vaz::kFormulaRules) {
    if (vaz::check_formula_edit(rule.key, text))
      std::visit(TakenAsWritten{text, *meant}, rule.formula);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  vaz::read_formula_u32(text);
  vaz::read_formula_u64(text);
  if (auto f = vaz::read_formula_f64(text)) require(std::isfinite(*f));
  for (const auto& [code, value] : vaz::parse_class_coeff_table(text, vaz::kHpPerLevelDefaults)) {
    require(std::isfinite(value));
  }

  vaz::Formulas formulas;
  for (const char* key :
       {"spell_tier_scaling_pct", "buff_slot_cap", "class_2_unlock_level", "class_3_unlock_level",
        "stat_cap", "resist_cap", "class_attr_combine", "hp_model", "mana_model",
        "hp_per_level_by_class", "hp_sta_coeff_by_class", "hp_weights", "hp_post50_growth"}) {
    formulas[key] = text;
  }
  require(std::isfinite(vaz::spell_tier_scaling_pct(formulas)));
  vaz::buff_slot_cap(formulas);
  vaz::class_2_unlock_level(formulas);
  vaz::class_3_unlock_level(formulas);
  vaz::stat_cap(formulas);
  vaz::resist_cap(formulas);
  vaz::class_attr_best_of(formulas);
  vaz::hp_model(formulas);
  vaz::mana_model_on(formulas);
  require(vaz::hp_per_level_by_class(formulas).size() >= vaz::kHpPerLevelDefaults.size());
  require(vaz::hp_sta_coeff_by_class(formulas).size() >= vaz::kHpStaCoeffDefaults.size());
  for (double w : vaz::hp_weights(formulas)) require(!std::isnan(w));
  require(std::isfinite(vaz::hp_post50_growth(formulas)));
  require_taken_as_written(text);
  return 0;
}
