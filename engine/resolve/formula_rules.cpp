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

// Decimal digits with an optional point among them (at least one digit in all), then an optional
// exponent: "5", "5.", ".5", "5.0e-3".
bool decimal_written(std::string_view text) {
  const auto digits = [&text] {
    std::size_t n = 0;
    while (n < text.size() && ascii_is_digit(text[n])) ++n;
    text.remove_prefix(n);
    return n;
  };
  std::size_t mantissa = digits();
  if (text.starts_with('.')) {
    text.remove_prefix(1);
    mantissa += digits();
  }
  if (mantissa == 0) return false;
  if (text.starts_with('e') || text.starts_with('E')) {
    text.remove_prefix(1);
    if (text.starts_with('+') || text.starts_with('-')) text.remove_prefix(1);
    if (digits() == 0) return false;
  }
  return text.empty();
}

bool hexadecimal_written(std::string_view text) {
  if (text.size() < 3 || text[0] != '0' || ascii_lower(text[1]) != 'x') return false;
  return std::ranges::all_of(text.substr(2), [](char c) {
    return ascii_is_digit(c) || (ascii_lower(c) >= 'a' && ascii_lower(c) <= 'f');
  });
}

// A piece that is no number may be stored; one written as a number must be what `reads` takes.
template <class Reads>
bool refused_piece(std::string_view piece, Reads reads) {
  return !reads(piece) && written_as_number(piece);
}

// Pairs are split at white space, so a number parted from its class by a blank ("WAR = 45",
// "WAR= 45", "WAR =45") is a number the table never reads, like one outside the range. A pair
// whose number is no number ("WAR=x") leaves its class at the shipped value.
bool pair_refused(std::string_view token, FormulaRange range) {
  const auto eq = token.find('=');
  if (eq == std::string_view::npos) return written_as_number(token);
  if (!written_as_number(token.substr(eq + 1))) return false;
  const auto pair = read_class_pair(token, range);
  return !pair || pair->code.empty();
}

bool any_pair_refused(std::string_view text, FormulaRange range) {
  return std::ranges::any_of(split_unicode_whitespace(text),
                             [&](std::string_view token) { return pair_refused(token, range); });
}

bool any_listed_number_refused(std::string_view text, FormulaRange range) {
  const auto reads = [&](std::string_view piece) { return read_listed_number(piece, range); };
  while (true) {
    const auto comma = text.find(',');
    if (refused_piece(text.substr(0, comma), reads)) return true;
    if (comma == std::string_view::npos) return false;
    text.remove_prefix(comma + 1);
  }
}

// Whether the rule refuses `value`, read by the rule's own reader.
struct Refused {
  std::string_view value;

  bool operator()(TextFormula) const { return false; }
  bool operator()(const ClassTableFormula& f) const { return any_pair_refused(value, f.range); }
  bool operator()(const NumberListFormula& f) const {
    return any_listed_number_refused(value, f.range);
  }
  template <class Scalar>
  bool operator()(const Scalar& f) const {
    return refused_piece(value, [&](std::string_view text) { return read_formula(f, text); });
  }
};

// What a rule takes, in words, by the shape of its text.
struct RangeText {
  std::string operator()(TextFormula) const { return "any text"; }
  std::string operator()(U32Formula f) const { return whole(f.range); }
  std::string operator()(U64Formula f) const { return whole(f.range); }
  std::string operator()(FloatFormula f) const { return number(f.range); }
  std::string operator()(TruncatedFormula f) const { return number(f.range); }
  std::string operator()(const ClassTableFormula& f) const {
    return "CODE=number pairs with numbers " + bounds_text(f.range);
  }
  std::string operator()(const NumberListFormula& f) const {
    return "comma-separated numbers " + bounds_text(f.range);
  }

  static std::string whole(FormulaRange range) { return "a whole number " + bounds_text(range); }
  static std::string number(FormulaRange range) { return "a number " + bounds_text(range); }
};

}  // namespace

std::optional<FormulaRule> formula_rule(std::string_view key) {
  const auto it = std::ranges::find(kFormulaRules, key, &FormulaRule::key);
  if (it == kFormulaRules.end()) return std::nullopt;
  return *it;
}

bool written_as_number(std::string_view text) {
  text = trim_unicode_whitespace(text);
  if (text.starts_with('+') || text.starts_with('-')) text.remove_prefix(1);
  return decimal_written(text) || hexadecimal_written(text) || ascii_iequals(text, "inf") ||
         ascii_iequals(text, "infinity") || ascii_iequals(text, "nan");
}

std::string rule_range_text(const FormulaRule& rule) {
  return std::visit(RangeText{}, rule.formula);
}

Result<void> check_formula_edit(std::string_view key, std::string_view value) {
  const auto rule = formula_rule(key);
  if (!rule || !std::visit(Refused{value}, rule->formula)) return {};
  return fail(vaz::format("{} takes {}; nothing was stored", key, rule_range_text(*rule)));
}

}  // namespace vaz
