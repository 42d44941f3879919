// The readers of formula texts on any text: each strict number reader, the class tables and the
// weight list, and every rule read from a formula table whose values all hold the text. A rule
// always comes out usable, whatever is stored; and a text the rules dialog lets through is one the
// rule then computes with as written.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <variant>
#include <vector>

#include "engine/model/numbers.hpp"
#include "engine/model/vocabulary.hpp"
#include "engine/resolve/formula_rules.hpp"
#include "engine/resolve/formula_values.hpp"
#include "engine/support/saturate.hpp"
#include "engine/support/text.hpp"

namespace {

void require(bool holds) {
  if (!holds) std::abort();
}

bool is_class(std::string_view code) {
  for (const auto c : vaz::CLASSES) {
    if (c == code) return true;
  }
  return false;
}

// A text the check took, read by the engine, means what it says: the number as written (cut
// toward zero and saturated for the caps), the rule's word, each pair's number for its class, and
// each listed number as a weight.
struct ComputedAsWritten {
  const std::string& text;

  void operator()(const vaz::TruncatedFormula& f) const {
    const auto meant = vaz::parse_f64_opt(text);
    require(meant && vaz::read_formula(f, text) == vaz::sat_double_to_i64(*meant));
  }
  void operator()(const vaz::WordFormula& f) const {
    require(vaz::ascii_iequals(vaz::formula_value({{std::string(f.key), text}}, f), text));
  }
  void operator()(const vaz::ClassTableFormula& f) const {
    const auto table = vaz::parse_class_coeff_table(text, f.defaults, f.range);
    for (const std::string_view token : vaz::split_unicode_whitespace(text)) {
      const auto eq = token.find('=');
      require(eq != std::string_view::npos);
      const std::string code = vaz::ascii_upper(token.substr(0, eq));
      const auto meant = vaz::parse_f64_opt(token.substr(eq + 1));
      require(is_class(code) && meant && table.at(code) == *meant);
    }
  }
  void operator()(const vaz::NumberListFormula& f) const {
    const auto weights = vaz::hp_weights({{std::string(f.key), text}});
    require(!weights.empty() && weights.size() <= f.most);
    std::string_view rest = text;
    for (const double w : weights) {
      const auto comma = rest.find(',');
      require(vaz::parse_f64_opt(rest.substr(0, comma)) == w);
      rest.remove_prefix(comma == std::string_view::npos ? rest.size() : comma + 1);
    }
  }
  template <class Scalar>
  void operator()(const Scalar& f) const {
    const auto meant = vaz::parse_f64_opt(text);
    const auto read = vaz::read_formula(f, text);
    require(meant && read && static_cast<double>(*read) == *meant);
  }
};

void require_computed_as_written(const std::string& text) {
  for (const auto& rule : vaz::kFormulaRules) {
    if (vaz::check_formula_edit(rule.key, text)) std::visit(ComputedAsWritten{text}, rule.formula);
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
  const auto weights = vaz::hp_weights(formulas);
  require(!weights.empty());
  for (double w : weights) require(std::isfinite(w) && w >= 0);
  require(std::isfinite(vaz::hp_post50_growth(formulas)));
  require_computed_as_written(text);
  return 0;
}
