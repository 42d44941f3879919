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

// The one table of rules and edits the page's copy and the set_formula command are tested
// against too.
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
// writes it: a number, a word, the class numbers a table names, or the list of weights.
struct InEffect {
  std::string_view text;
  const nlohmann::json& expected;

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
  void operator()(const WordFormula& f) const {
    EXPECT_EQ(formula_value({{std::string(f.key), std::string(text)}}, f),
              expected.get<std::string>());
  }
  template <class Scalar>
  void operator()(const Scalar& f) const {
    EXPECT_EQ(formula_value({{std::string(f.key), std::string(text)}}, f),
              expected.get<decltype(f.fallback)>());
  }
};

void expect_in_effect(const std::string& key, const std::string& text,
                      const nlohmann::json& expected) {
  const auto rule = formula_rule(key);
  ASSERT_TRUE(rule) << key;
  std::visit(InEffect{text, expected}, rule->formula);
}

// What the check lets through is what the engine computes with, never its fallback; everything
// else is refused with what the rule takes.
TEST(FormulaRules, StoresOnlyATextItsRuleComputesWith) {
  const auto table = shared_table();
  for (const auto& edit : table.at("edits")) {
    const auto key = edit.at(0).get<std::string>();
    const auto value = edit.at(1).get<std::string>();
    SCOPED_TRACE(key + " " + nlohmann::json(value).dump());
    const auto checked = check_formula_edit(key, value);
    if (!edit.at(2).is_null()) {
      ASSERT_FALSE(checked) << "passes";
      EXPECT_EQ(checked.error(), edit.at(2).get<std::string>());
      continue;
    }
    EXPECT_TRUE(checked) << checked.error();
    if (edit.size() > 3) expect_in_effect(key, value, edit.at(3));
  }
}

// Texts an earlier version stored, which no edit may store now, keep their old reading: what does
// not read takes the fallback, and a list that gives no weight at all is the shipped weights.
TEST(FormulaRules, TextsStoredBeforeTheCheckReadAsTheFallback) {
  const auto table = shared_table();
  for (const auto& stored : table.at("stored")) {
    const auto key = stored.at(0).get<std::string>();
    const auto text = stored.at(1).get<std::string>();
    SCOPED_TRACE(key + " " + nlohmann::json(text).dump());
    EXPECT_FALSE(check_formula_edit(key, text)) << "an edit may store it";
    expect_in_effect(key, text, stored.at(2));
  }
}

}  // namespace
}  // namespace vaz
