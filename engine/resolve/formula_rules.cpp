#include "engine/resolve/formula_rules.hpp"

#include <algorithm>
#include <cmath>
#include <variant>

#include "engine/support/format.hpp"
#include "engine/support/text.hpp"

namespace vaz {

namespace {

// "of 1 or more", "from 0 to 100".
std::string bounds_text(FormulaRange range) {
  if (std::isinf(range.max)) return vaz::format("of {} or more", range.min);
  return vaz::format("from {} to {}", range.min, range.max);
}

// "SUM or BEST_OF", "ESTIMATOR, THOUGHT_EXPERIMENT or OFF".
std::string words_text(std::span<const std::string_view> words) {
  std::string text;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (i > 0) text += i + 1 == words.size() ? " or " : ", ";
    text += words[i];
  }
  return text;
}

// What a rule takes, in words, by the shape of its text.
struct RangeText {
  std::string operator()(U32Formula f) const { return whole(f.range); }
  std::string operator()(U64Formula f) const { return whole(f.range); }
  std::string operator()(FloatFormula f) const { return number(f.range); }
  std::string operator()(TruncatedFormula f) const { return number(f.range); }
  std::string operator()(const WordFormula& f) const {
    const std::string_view letters = f.any_case ? " in any letter case" : " in capitals";
    // A rule of one word chooses nothing: the planner works one way, and no rule reads the text.
    if (f.words.size() == 1) {
      const std::string_view word = f.words.front();
      return word.empty() ? "only the empty text: no rule reads it yet"
                          : vaz::format("only {}{}: no rule reads it yet", word, letters);
    }
    return words_text(f.words) + std::string(letters);
  }
  std::string operator()(const ClassTableFormula& f) const {
    return "CODE=number pairs parted by blanks (WAR=40 CLR=30), naming each class at most once, "
           "with numbers " +
           bounds_text(f.range);
  }
  std::string operator()(const NumberListFormula& f) const {
    return vaz::format("1 to {} comma-separated numbers {}", f.most, bounds_text(f.range));
  }

  static std::string whole(FormulaRange range) { return "a whole number " + bounds_text(range); }
  static std::string number(FormulaRange range) { return "a number " + bounds_text(range); }
};

// Whether the rule's own reader takes the text whole.
struct Takes {
  std::string_view text;

  bool operator()(const ClassTableFormula& f) const { return read_formula(f, text).whole; }
  bool operator()(const NumberListFormula& f) const { return read_formula(f, text).whole; }
  template <class Whole>
  bool operator()(const Whole& f) const {
    return read_formula(f, text).has_value();
  }
};

// A number or a word is read as the whole text, blanks included, which a refusal would not show.
bool reads_blanks_as_part(const RuleFormula& formula) {
  return !std::holds_alternative<ClassTableFormula>(formula) &&
         !std::holds_alternative<NumberListFormula>(formula);
}

}  // namespace

std::optional<FormulaRule> formula_rule(std::string_view key) {
  const auto it = std::ranges::find(kFormulaRules, key, &FormulaRule::key);
  if (it == kFormulaRules.end()) return std::nullopt;
  return *it;
}

std::string rule_range_text(const FormulaRule& rule) {
  return std::visit(RangeText{}, rule.formula);
}

bool rule_takes(const FormulaRule& rule, std::string_view text) {
  return std::visit(Takes{text}, rule.formula);
}

Result<void> check_formula_edit(std::string_view key, std::string_view value) {
  const auto rule = formula_rule(key);
  if (!rule || rule_takes(*rule, value)) return {};
  const bool blanks =
      reads_blanks_as_part(rule->formula) && trim_unicode_whitespace(value).size() != value.size();
  return fail(vaz::format("{} takes {}{}; nothing was stored", key, rule_range_text(*rule),
                          blanks ? ", with no blanks around it" : ""));
}

}  // namespace vaz
