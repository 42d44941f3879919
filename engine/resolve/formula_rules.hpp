#pragma once
// Every rule of the formula table with the shape of its text and the range of its numbers, for the
// rules dialog's check of a user's value. The ranges themselves sit beside their keys in
// formula_values.hpp, where the readers hold stored values to them; the check reads a value with
// the rule's own reader, so what it lets through is what the engine then computes with.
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
                                 TextFormula, ClassTableFormula, NumberListFormula>;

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

// What the rule takes, in words: "a whole number of 1 or more", "a number from 0 to 100".
std::string rule_range_text(const FormulaRule& rule);

// Whether a text, white space around it aside, is a number in any common writing: decimal digits
// with a point or an exponent or neither, hexadecimal, infinity or not-a-number, with or without a
// sign. Whoever writes one means a number by it.
bool written_as_number(std::string_view text);

// A user's value for `key`, refused when it is written as a number (or, in a list, holds one) that
// the rule's reader does not take: a number outside the range, or one written in a way the reader
// does not read (" 600", "5.0" for a whole number, "1e400"). A text that is no number at all
// passes: it is stored, and the rule reads its fallback, as for any text.
Result<void> check_formula_edit(std::string_view key, std::string_view value);

}  // namespace vaz
