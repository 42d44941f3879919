#include "engine/resolve/formula_values.hpp"

#include <algorithm>
#include <charconv>
#include <set>
#include <system_error>
#include <utility>

#include "engine/model/numbers.hpp"
#include "engine/model/vocabulary.hpp"
#include "engine/support/saturate.hpp"
#include "engine/support/text.hpp"

namespace vaz {

namespace {

// Empty text is rejected here, so "" and a bare "+" never read as zero.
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
  // `from_chars` reports overflow as an error, so for example "4294967296" fails for `uint32_t`
  // instead of wrapping.
  const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (ec != std::errc{} || ptr != digits.data() + digits.size()) return std::nullopt;
  return value;
}

template <class T>
std::optional<T> read_unsigned(std::string_view text) {
  // Only one leading "+" is dropped. "++5" then fails the digit check, and a "-" sign never reads.
  if (text.starts_with('+')) text.remove_prefix(1);
  return read_digits<T>(text);
}

std::optional<std::string_view> formula_text(const Formulas& formulas, std::string_view key) {
  // `Formulas` is a `std::map` keyed by `std::string`, so the key is copied into a string for the
  // lookup.
  const auto it = formulas.find(std::string(key));
  if (it == formulas.end()) return std::nullopt;
  return std::string_view(it->second);
}

template <class T>
std::optional<T> held_to(std::optional<T> value, FormulaRange range) {
  // The range is checked on the value as a double. Under `kOneOrMore` a read 0 fails, and the
  // caller then takes its fallback.
  if (!value || !range.holds(static_cast<double>(*value))) return std::nullopt;
  return value;
}

// The key's text read by the key's own reader, or the fallback.
template <class Formula>
auto value_of(const Formulas& formulas, const Formula& formula) {
  const auto text = formula_text(formulas, formula.key);
  // The fallback goes through no range check; it is used exactly as the rule declares it.
  return (text ? read_formula(formula, *text) : std::nullopt).value_or(formula.fallback);
}

}  // namespace

std::optional<uint32_t> read_formula_u32(std::string_view text) {
  return read_unsigned<uint32_t>(text);
}

std::optional<uint64_t> read_formula_u64(std::string_view text) {
  return read_unsigned<uint64_t>(text);
}

std::optional<double> read_formula_f64(std::string_view text) {
  // The shared number reader ignores surrounding white space; formula texts are read whole.
  if (trim_unicode_whitespace(text).size() != text.size()) return std::nullopt;
  return parse_f64_opt(text);
}

std::optional<uint32_t> read_formula(U32Formula formula, std::string_view text) {
  return held_to(read_formula_u32(text), formula.range);
}

std::optional<uint64_t> read_formula(U64Formula formula, std::string_view text) {
  return held_to(read_formula_u64(text), formula.range);
}

std::optional<double> read_formula(FloatFormula formula, std::string_view text) {
  return held_to(read_formula_f64(text), formula.range);
}

std::optional<int64_t> read_formula(TruncatedFormula formula, std::string_view text) {
  // The range holds the number before it is cut, so "0.5" is no cap of 1 or more.
  const auto value = held_to(read_formula_f64(text), formula.range);
  if (!value) return std::nullopt;
  return sat_double_to_i64(*value);
}

uint32_t formula_value(const Formulas& formulas, U32Formula formula) {
  return value_of(formulas, formula);
}

uint64_t formula_value(const Formulas& formulas, U64Formula formula) {
  return value_of(formulas, formula);
}

double formula_value(const Formulas& formulas, FloatFormula formula) {
  return value_of(formulas, formula);
}

int64_t formula_value(const Formulas& formulas, TruncatedFormula formula) {
  return value_of(formulas, formula);
}

double spell_tier_scaling_pct(const Formulas& formulas) {
  return formula_value(formulas, kSpellTierScalingPct);
}

uint64_t buff_slot_cap(const Formulas& formulas) {
  return formula_value(formulas, kBuffSlotCap);
}

uint32_t class_2_unlock_level(const Formulas& formulas) {
  return formula_value(formulas, kClass2UnlockLevel);
}

uint32_t class_3_unlock_level(const Formulas& formulas) {
  return formula_value(formulas, kClass3UnlockLevel);
}

int64_t stat_cap(const Formulas& formulas) {
  return formula_value(formulas, kStatCap);
}

int64_t resist_cap(const Formulas& formulas) {
  return formula_value(formulas, kResistCap);
}

std::optional<std::string_view> read_formula(WordFormula formula, std::string_view text) {
  // In any-case rules the text is compared with `ascii_iequals`. The word returned is always the
  // rule's own spelling, which lets callers compare it against the constants exactly.
  const auto same = [&](std::string_view word) {
    return formula.any_case ? ascii_iequals(text, word) : text == word;
  };
  const auto it = std::ranges::find_if(formula.words, same);
  if (it == formula.words.end()) return std::nullopt;
  return *it;
}

std::string_view formula_value(const Formulas& formulas, WordFormula formula) {
  const auto text = formula_text(formulas, formula.key);
  // Without a row or a matching word, the first listed word is used; a missing `hp_model`
  // therefore means ESTIMATOR.
  return (text ? read_formula(formula, *text) : std::nullopt).value_or(formula.words.front());
}

bool class_attr_best_of(const Formulas& formulas) {
  // `class_attr_combine` is a case-sensitive rule, so only the exact text "BEST_OF" selects
  // best-of; "best_of" falls back to SUM.
  return formula_value(formulas, kClassAttrCombine) == kBestOf;
}

HpModel hp_model(const Formulas& formulas) {
  const std::string_view word = formula_value(formulas, kHpModel);
  // Any other word, including the fallback, means the estimator.
  if (word == kOff) return HpModel::OFF;
  if (word == kThoughtExperiment) return HpModel::THOUGHT_EXPERIMENT;
  return HpModel::ESTIMATOR;
}

bool mana_model_on(const Formulas& formulas) {
  return formula_value(formulas, kManaModel) != kOff;
}

namespace {

struct ClassPair {
  std::string code;
  double value;
};

// One token of a class table (a piece without white space): the code before its first "=",
// upper-cased, and the number after it, read whole and held to `range`. Absent for a token without
// "=", or whose number does not read or reads outside the range.
std::optional<ClassPair> read_class_pair(std::string_view token, FormulaRange range) {
  // Only the first "=" splits the token, so "WAR=4=5" has the number text "4=5", which does not
  // read.
  const auto eq = token.find('=');
  if (eq == std::string_view::npos) return std::nullopt;
  const auto value =
      held_to(read_formula_f64(trim_unicode_whitespace(token.substr(eq + 1))), range);
  if (!value) return std::nullopt;
  // The code is upper-cased, so "war=40" sets WAR.
  return ClassPair{ascii_upper(trim_unicode_whitespace(token.substr(0, eq))), *value};
}

bool is_class(std::string_view code) {
  return std::ranges::find(CLASSES, code) != CLASSES.end();
}

ClassTableReading read_class_table(std::string_view text, std::span<const ClassCoeff> defaults,
                                   FormulaRange range) {
  ClassTableReading reading;
  // The defaults go in first, so every class the text does not name keeps its default.
  for (const auto& [code, value] : defaults)
    reading.table.insert_or_assign(std::string(code), value);
  const auto tokens = split_unicode_whitespace(text);
  // Text that is empty or only white space is never whole, even though its table is exactly the
  // defaults.
  reading.whole = !tokens.empty();
  std::set<std::string> named;
  for (const std::string_view token : tokens) {
    auto pair = read_class_pair(token, range);
    if (!pair) {
      reading.whole = false;
      continue;
    }
    // An unknown code or a repeated class still writes into the table; it only clears `whole`.
    // "WAR=40 WAR=50" leaves WAR at 50 and is not whole.
    if (!is_class(pair->code) || !named.insert(pair->code).second) reading.whole = false;
    reading.table.insert_or_assign(std::move(pair->code), pair->value);
  }
  return reading;
}

}  // namespace

ClassTableReading read_formula(const ClassTableFormula& formula, std::string_view text) {
  return read_class_table(text, formula.defaults, formula.range);
}

ClassTable parse_class_coeff_table(std::optional<std::string_view> text,
                                   std::span<const ClassCoeff> defaults, FormulaRange range) {
  // A missing text reads as empty and yields the defaults. The default range has no lower bound,
  // so any finite number is accepted.
  return read_class_table(text.value_or(std::string_view()), defaults, range).table;
}

NumberListReading read_formula(const NumberListFormula& formula, std::string_view text) {
  NumberListReading reading;
  reading.whole = true;
  std::size_t pieces = 0;
  // Every pass counts a piece, including an empty one. "" is one piece that fails, and "1,2," ends
  // with an empty piece that clears `whole`.
  while (true) {
    const auto comma = text.find(',');
    ++pieces;
    const auto number =
        held_to(read_formula_f64(trim_unicode_whitespace(text.substr(0, comma))), formula.range);
    if (number) {
      reading.numbers.push_back(*number);
    } else {
      reading.whole = false;
    }
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  // Pieces beyond `most` still add their numbers but clear `whole`. "1,1,1,1" with a limit of 3
  // gives four numbers and is not whole.
  reading.whole = reading.whole && pieces <= formula.most;
  return reading;
}

namespace {

ClassTable class_table(const Formulas& formulas, const ClassTableFormula& formula) {
  return parse_class_coeff_table(formula_text(formulas, formula.key), formula.defaults,
                                 formula.range);
}

}  // namespace

ClassTable hp_per_level_by_class(const Formulas& formulas) {
  return class_table(formulas, kHpPerLevelByClass);
}

ClassTable hp_sta_coeff_by_class(const Formulas& formulas) {
  return class_table(formulas, kHpStaCoeffByClass);
}

std::vector<double> hp_weights(const Formulas& formulas) {
  const auto text = formula_text(formulas, kHpWeights.key);
  if (text) {
    auto weights = read_formula(kHpWeights, *text).numbers;
    // When no piece reads, the shipped fallback "1.0,1.0,0.0" is used instead, which gives the
    // weights 1, 1 and 0.
    if (!weights.empty()) return weights;
  }
  return read_formula(kHpWeights, kHpWeights.fallback).numbers;
}

double hp_post50_growth(const Formulas& formulas) {
  return formula_value(formulas, kHpPost50Growth);
}

}  // namespace vaz
