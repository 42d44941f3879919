#include "engine/resolve/formula_values.hpp"

#include <charconv>
#include <system_error>

#include "engine/model/numbers.hpp"
#include "engine/support/text.hpp"

namespace vaz {

namespace {

constexpr bool all_digits(std::string_view text) {
  if (text.empty()) return false;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// Digits only (the sign already handled by the caller); overflow is a failure.
template <class T>
std::optional<T> read_digits(std::string_view digits) {
  if (!all_digits(digits)) return std::nullopt;
  T value{};
  const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (ec != std::errc{} || ptr != digits.data() + digits.size()) return std::nullopt;
  return value;
}

template <class T>
std::optional<T> read_unsigned(std::string_view text) {
  if (text.starts_with('+')) text.remove_prefix(1);
  return read_digits<T>(text);
}

std::optional<std::string_view> formula_text(const Formulas& formulas, std::string_view key) {
  const auto it = formulas.find(std::string(key));
  if (it == formulas.end()) return std::nullopt;
  return std::string_view(it->second);
}

template <class Read, class T>
T read_or(const Formulas& formulas, std::string_view key, Read read, T fallback) {
  const auto text = formula_text(formulas, key);
  if (!text) return fallback;
  return read(*text).value_or(fallback);
}

}  // namespace

std::optional<uint32_t> read_formula_u32(std::string_view text) {
  return read_unsigned<uint32_t>(text);
}

std::optional<uint64_t> read_formula_u64(std::string_view text) {
  return read_unsigned<uint64_t>(text);
}

std::optional<int64_t> read_formula_i64(std::string_view text) {
  if (text.starts_with('+')) {
    text.remove_prefix(1);
  } else if (text.starts_with('-')) {
    // from_chars reads the minus itself, so the most negative value reads without overflow.
    if (!all_digits(text.substr(1))) return std::nullopt;
    int64_t value = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || ptr != text.data() + text.size()) return std::nullopt;
    return value;
  }
  return read_digits<int64_t>(text);
}

std::optional<double> read_formula_f64(std::string_view text) {
  // The shared number reader ignores surrounding white space; formula texts are read whole.
  if (trim_unicode_whitespace(text).size() != text.size()) return std::nullopt;
  return parse_f64_opt(text);
}

double spell_tier_scaling_pct(const Formulas& formulas) {
  return read_or(formulas, "spell_tier_scaling_pct", read_formula_f64,
                 kSpellTierScalingPctFallback);
}

uint64_t buff_slot_cap(const Formulas& formulas) {
  return read_or(formulas, "buff_slot_cap", read_formula_u64, kBuffSlotCapFallback);
}

uint32_t class_2_unlock_level(const Formulas& formulas) {
  return read_or(formulas, "class_2_unlock_level", read_formula_u32, kClass2UnlockLevelFallback);
}

uint32_t class_3_unlock_level(const Formulas& formulas) {
  return read_or(formulas, "class_3_unlock_level", read_formula_u32, kClass3UnlockLevelFallback);
}

int64_t stat_cap(const Formulas& formulas) {
  return read_or(formulas, "stat_cap", read_formula_i64, kStatCapFallback);
}

int64_t resist_cap(const Formulas& formulas) {
  return read_or(formulas, "resist_cap", read_formula_i64, kResistCapFallback);
}

bool class_attr_best_of(const Formulas& formulas) {
  return formula_text(formulas, "class_attr_combine") == std::string_view("BEST_OF");
}

HpModel hp_model(const Formulas& formulas) {
  const auto text = formula_text(formulas, "hp_model");
  if (!text) return HpModel::ESTIMATOR;
  if (ascii_iequals(*text, "OFF")) return HpModel::OFF;
  if (ascii_iequals(*text, "THOUGHT_EXPERIMENT")) return HpModel::THOUGHT_EXPERIMENT;
  return HpModel::ESTIMATOR;
}

bool mana_model_on(const Formulas& formulas) {
  const auto text = formula_text(formulas, "mana_model");
  return !text || !ascii_iequals(*text, "OFF");
}

ClassTable parse_class_coeff_table(std::optional<std::string_view> text,
                                   std::span<const ClassCoeff> defaults) {
  ClassTable table;
  for (const auto& [code, value] : defaults) table.insert_or_assign(std::string(code), value);
  if (!text) return table;
  for (const std::string_view token : split_unicode_whitespace(*text)) {
    const auto eq = token.find('=');
    if (eq == std::string_view::npos) continue;
    const auto value = read_formula_f64(trim_unicode_whitespace(token.substr(eq + 1)));
    if (!value) continue;
    table.insert_or_assign(ascii_upper(trim_unicode_whitespace(token.substr(0, eq))), *value);
  }
  return table;
}

ClassTable hp_per_level_by_class(const Formulas& formulas) {
  return parse_class_coeff_table(formula_text(formulas, "hp_per_level_by_class"),
                                 kHpPerLevelDefaults);
}

ClassTable hp_sta_coeff_by_class(const Formulas& formulas) {
  return parse_class_coeff_table(formula_text(formulas, "hp_sta_coeff_by_class"),
                                 kHpStaCoeffDefaults);
}

std::vector<double> hp_weights(const Formulas& formulas) {
  std::string_view rest = formula_text(formulas, "hp_weights").value_or(kHpWeightsFallback);
  std::vector<double> weights;
  while (true) {
    const auto comma = rest.find(',');
    if (const auto w = read_formula_f64(trim_unicode_whitespace(rest.substr(0, comma)))) {
      weights.push_back(*w);
    }
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  return weights;
}

double hp_post50_growth(const Formulas& formulas) {
  return read_or(formulas, "hp_post50_growth", read_formula_f64, kHpPost50GrowthFallback);
}

}  // namespace vaz
