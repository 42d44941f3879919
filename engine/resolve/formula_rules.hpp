#pragma once
// Every rule of the formula table with its reader, for the rules dialog's check of a user's value.
// The readers themselves, with their syntaxes, fallbacks and ranges, sit beside their keys in
// formula_values.hpp; the check reads a value with the rule's own reader and lets through only a
// text the reader takes whole, so what is stored is what the engine then computes with.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/resolve/formula_values.hpp"
#include "engine/support/expected.hpp"

namespace vaz {

// The rule's key with its syntax, fallback and range, as the engine reads it.
using RuleFormula = std::variant<U32Formula, U64Formula, FloatFormula, TruncatedFormula,
                                 WordFormula, ClassTableFormula, NumberListFormula>;

struct FormulaRule {
  std::string_view key;
  RuleFormula formula;
};

template <class Formula>
constexpr FormulaRule rule_of(const Formula& f) {
  return {f.key, f};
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

// What the rule takes, in words: "a whole number of 1 or more", "ESTIMATOR or OFF in any letter
// case".
std::string rule_range_text(const FormulaRule& rule);

// Whether the rule's reader takes the whole text: it then computes with what the text says, not
// with its fallback.
bool rule_takes(const FormulaRule& rule, std::string_view text);

// A user's value for `key`, refused with what the rule takes unless the rule takes it whole. A key
// that is no rule passes: storing it changes no row.
Result<void> check_formula_edit(std::string_view key, std::string_view value);

}  // namespace vaz
