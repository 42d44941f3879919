#include "engine/resolve/formula_rules.hpp"

#include <algorithm>
#include <cmath>

#include "engine/model/numbers.hpp"
#include "engine/support/format.hpp"
#include "engine/support/text.hpp"

namespace vaz {

namespace {

// "of 1 or more", "from 0 to 100".
std::string bounds_text(FormulaRange range) {
  if (std::isinf(range.max)) return vaz::format("of {} or more", range.min);
  return vaz::format("from {} to {}", range.min, range.max);
}

// A number the rule cannot mean; a piece that is no number is no such number.
bool outside(std::string_view piece, FormulaRange range, bool whole) {
  const auto value = parse_f64_opt(piece);
  if (!value) return false;
  return !range.holds(*value) || (whole && std::trunc(*value) != *value);
}

bool any_class_number_outside(std::string_view text, FormulaRange range) {
  return std::ranges::any_of(split_unicode_whitespace(text), [&](std::string_view token) {
    const auto eq = token.find('=');
    return eq != std::string_view::npos && outside(token.substr(eq + 1), range, false);
  });
}

bool any_listed_number_outside(std::string_view text, FormulaRange range) {
  while (true) {
    const auto comma = text.find(',');
    if (outside(text.substr(0, comma), range, false)) return true;
    if (comma == std::string_view::npos) return false;
    text.remove_prefix(comma + 1);
  }
}

bool refused(const FormulaRule& rule, std::string_view value) {
  switch (rule.shape) {
    case RuleShape::Text:
      return false;
    case RuleShape::WholeNumber:
      return outside(value, rule.range, true);
    case RuleShape::Number:
      return outside(value, rule.range, false);
    case RuleShape::ClassNumbers:
      return any_class_number_outside(value, rule.range);
    case RuleShape::NumberList:
      return any_listed_number_outside(value, rule.range);
  }
  return false;
}

}  // namespace

std::optional<FormulaRule> formula_rule(std::string_view key) {
  const auto it = std::ranges::find(kFormulaRules, key, &FormulaRule::key);
  if (it == kFormulaRules.end()) return std::nullopt;
  return *it;
}

std::string rule_range_text(const FormulaRule& rule) {
  switch (rule.shape) {
    case RuleShape::Text:
      return "any text";
    case RuleShape::WholeNumber:
      return "a whole number " + bounds_text(rule.range);
    case RuleShape::Number:
      return "a number " + bounds_text(rule.range);
    case RuleShape::ClassNumbers:
      return "CODE=number pairs with numbers " + bounds_text(rule.range);
    case RuleShape::NumberList:
      return "comma-separated numbers " + bounds_text(rule.range);
  }
  return {};
}

Result<void> check_formula_edit(std::string_view key, std::string_view value) {
  const auto rule = formula_rule(key);
  if (!rule || !refused(*rule, value)) return {};
  return fail(vaz::format("{} takes {}; nothing was stored", key, rule_range_text(*rule)));
}

}  // namespace vaz
