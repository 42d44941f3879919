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

TEST(FormulaRules, RefusesNumbersTheRuleCannotMeanAndStoresAnythingElse) {
  const auto table = shared_table();
  for (const auto& edit : table.at("edits")) {
    const auto key = edit.at(0).get<std::string>();
    const auto value = edit.at(1).get<std::string>();
    const auto checked = check_formula_edit(key, value);
    if (edit.at(2).is_null()) {
      EXPECT_TRUE(checked) << key << " '" << value << "': " << checked.error();
    } else {
      ASSERT_FALSE(checked) << key << " '" << value << "' passes";
      EXPECT_EQ(checked.error(), edit.at(2).get<std::string>()) << key << " '" << value << "'";
    }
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
