#include "engine/resolve/formula_rules.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <variant>
#include <vector>

namespace vaz {
namespace {

// The one table of rules and edits the page's copy is tested against too.
nlohmann::json shared_table() {
  std::ifstream in(std::filesystem::path(VAZ_SOURCE_DIR) / "tests/data/formula_rules.json");
  return nlohmann::json::parse(in);
}

TEST(FormulaRules, EveryRuleTakesWhatTheSharedTableSays) {
  const auto ranges = shared_table().at("ranges");
  std::set<std::string> keys;
  for (const auto& rule : kFormulaRules) {
    EXPECT_TRUE(keys.insert(std::string(rule.key)).second) << rule.key << " listed twice";
    ASSERT_TRUE(ranges.contains(rule.key)) << rule.key;
    EXPECT_EQ(rule_range_text(rule), ranges.at(rule.key).get<std::string>()) << rule.key;
  }
  EXPECT_EQ(keys.size(), ranges.size());
}

// What the engine computes with when the rule's row holds `text`, in the shape the shared table
// writes it: a number, the class numbers a table names, or the list of weights.
struct InEffect {
  std::string_view text;
  const nlohmann::json& expected;

  void operator()(TextFormula) const {}
  void operator()(const ClassTableFormula& f) const {
    const auto table = parse_class_coeff_table(text, f.defaults, f.range);
    for (const auto& [code, value] : expected.items()) {
      ASSERT_TRUE(table.contains(code)) << code;
      EXPECT_EQ(table.at(code), value.get<double>()) << code;
    }
  }
  void operator()(const NumberListFormula&) const {
    EXPECT_EQ(hp_weights({{"hp_weights", std::string(text)}}), expected.get<std::vector<double>>());
  }
  template <class Scalar>
  void operator()(const Scalar& f) const {
    EXPECT_EQ(formula_value({{std::string(f.key), std::string(text)}}, f),
              expected.get<decltype(f.fallback)>());
  }
};

// What the check lets through is what the engine computes with: a number the rule takes, or, for
// a text that is no number, the rule's shipped value.
TEST(FormulaRules, RefusesEveryNumberTheRuleDoesNotReadAndStoresWhatItComputesWith) {
  const auto table = shared_table();
  for (const auto& edit : table.at("edits")) {
    const auto key = edit.at(0).get<std::string>();
    const auto value = edit.at(1).get<std::string>();
    SCOPED_TRACE(key + " '" + value + "'");
    const auto checked = check_formula_edit(key, value);
    if (!edit.at(2).is_null()) {
      ASSERT_FALSE(checked) << "passes";
      EXPECT_EQ(checked.error(), edit.at(2).get<std::string>());
      continue;
    }
    EXPECT_TRUE(checked) << checked.error();
    const auto rule = formula_rule(key);
    if (edit.size() > 3 && rule) std::visit(InEffect{value, edit.at(3)}, rule->formula);
  }
}

TEST(FormulaRules, NumbersAreRecognisedInEveryCommonWriting) {
  const auto table = shared_table();
  for (const auto& text : table.at("written_as_numbers")) {
    EXPECT_TRUE(written_as_number(text.get<std::string>())) << text;
  }
  for (const auto& text : table.at("not_numbers")) {
    EXPECT_FALSE(written_as_number(text.get<std::string>())) << text;
  }
}

// A value stored before the dialog checked it, outside its rule's range, reads like a text that is
// no number: the fallback. Values inside the range read as themselves.
TEST(FormulaRules, AStoredValueOutsideItsRangeReadsAsTheFallback) {
  using AnyFormula = std::variant<U32Formula, U64Formula, FloatFormula, TruncatedFormula>;
  struct Case {
    AnyFormula formula;
    std::string text;
    double expected;
  };
  const std::vector<Case> cases = {
      {kStatCap, "-1", 510},
      {kStatCap, "0", 510},
      {kStatCap, "0.5", 510},
      {kStatCap, "1", 1},
      {kResistCap, "-5", 1000},
      {kStatNakedCeiling, "0", 150},
      {kBuffSlotCap, "0", 30},
      {kBuffSlotCap, "1", 1},
      {kExaltationExtractMinTier, "11", 4},
      {kExaltationExtractMinTier, "0", 0},
      {kSpellTierManaPct, "101", 6},
      {kSpellTierCastPct, "-4", 4},
      {kSpellTierManaFloor, "-0.5", 20},
      {kSpellTierManaFloor, "0", 0},
      {kHpPost50Growth, "0.5", 1.1},
      {kClass3UnlockLevel, "0", 11},
  };
  for (const auto& c : cases) {
    std::visit(
        [&](const auto& formula) {
          const Formulas f = {{std::string(formula.key), c.text}};
          EXPECT_EQ(static_cast<double>(formula_value(f, formula)), c.expected)
              << formula.key << " '" << c.text << "'";
        },
        c.formula);
  }
  const Formulas lists = {{"hp_per_level_by_class", "WAR=-40 CLR=0"}, {"hp_weights", "1,-1,0.5"}};
  EXPECT_EQ(hp_per_level_by_class(lists).at("WAR"), 40);
  EXPECT_EQ(hp_per_level_by_class(lists).at("CLR"), 0);
  EXPECT_EQ(hp_weights(lists), (std::vector<double>{1, 0.5}));
}

}  // namespace
}  // namespace vaz
