// The readers of formula texts on any text: each strict number reader, the class tables and the
// weight list, and every rule read from a formula table whose values all hold the text. A rule
// always comes out usable, whatever the rules dialog stored.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/resolve/formula_values.hpp"

namespace {

void require(bool holds) {
  if (!holds) std::abort();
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
  return 0;
}
