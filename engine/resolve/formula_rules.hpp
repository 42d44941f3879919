#pragma once
// Every rule of the formula table with the shape of its text and the range of its numbers, for the
// rules dialog's check of a user's value. The ranges themselves sit beside their keys in
// formula_values.hpp, where the readers hold stored values to them.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "engine/resolve/formula_values.hpp"
#include "engine/support/expected.hpp"

namespace vaz {

enum class RuleShape {
  Text,          // any text
  WholeNumber,   // one whole number
  Number,        // one number
  ClassNumbers,  // "CODE=number" tokens
  NumberList,    // comma-separated numbers
};

struct FormulaRule {
  std::string_view key;
  RuleShape shape;
  FormulaRange range;
};

constexpr FormulaRule rule_of(U32Formula f) {
  return {f.key, RuleShape::WholeNumber, f.range};
}
constexpr FormulaRule rule_of(U64Formula f) {
  return {f.key, RuleShape::WholeNumber, f.range};
}
constexpr FormulaRule rule_of(FloatFormula f) {
  return {f.key, RuleShape::Number, f.range};
}
constexpr FormulaRule rule_of(TruncatedFormula f) {
  return {f.key, RuleShape::Number, f.range};
}
constexpr FormulaRule rule_of(TextFormula f) {
  return {f.key, RuleShape::Text, {-std::numeric_limits<double>::infinity()}};
}
constexpr FormulaRule rule_of(const ClassTableFormula& f) {
  return {f.key, RuleShape::ClassNumbers, f.range};
}
constexpr FormulaRule rule_of(const NumberListFormula& f) {
  return {f.key, RuleShape::NumberList, f.range};
}

inline constexpr std::array<FormulaRule, 24> kFormulaRules{{
    rule_of(kBuffSlotCap),
    rule_of(kClass2UnlockLevel),
    rule_of(kClass3UnlockLevel),
    rule_of(kExaltationExtractMinTier),
    rule_of(kItemTierScalingPct),
    rule_of(kSpellTierScalingPct),
    rule_of(kSpellTierManaPct),
    rule_of(kSpellTierCastPct),
    rule_of(kReagentConservePctPerTier),
    rule_of(kHpPost50Growth),
    rule_of(kSpellTierManaFloor),
    rule_of(kStatNakedCeiling),
    rule_of(kStatCap),
    rule_of(kResistCap),
    rule_of(kClassAttrCombine),
    rule_of(kHpModel),
    rule_of(kManaModel),
    rule_of(kMultiClassHpCombine),
    rule_of(kMultiClassManaCombine),
    rule_of(kMultiClassSkillCombine),
    rule_of(kSpellTierScaling),
    rule_of(kHpPerLevelByClass),
    rule_of(kHpStaCoeffByClass),
    rule_of(kHpWeights),
}};

std::optional<FormulaRule> formula_rule(std::string_view key);

// What the rule takes, in words: "a whole number of 1 or more", "a number from 0 to 100".
std::string rule_range_text(const FormulaRule& rule);

// A user's value for `key`, refused when it holds a number the rule cannot mean. A text that is no
// number at all passes: it is stored, and the rule reads its fallback, as for any text.
Result<void> check_formula_edit(std::string_view key, std::string_view value);

}  // namespace vaz
