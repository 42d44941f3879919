/*
 * Checks how each formula reader parses one Formulas row, and the fallback it uses when the row is
 * absent or unreadable. Each case builds a fresh map holding a single row. Integer readers take an
 * optional plus and digits; cap and decimal readers parse whole finite numbers; model readers
 * match fixed words.
 */
#include "engine/resolve/formula_values.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vaz {
namespace {

struct TextCase {
  std::optional<std::string> text;  // absent: no formula row
  uint64_t expected;
};

// Only one optional '+' followed by digits is read; spaces, signs, decimals and zero fall back to
// 30, and one past UINT64_MAX falls back instead of wrapping.
TEST(FormulaValues, BuffSlotCapReadsPlusAndDigitsOnly) {
  const std::vector<TextCase> cases = {
      {std::nullopt, 30},
      {"25", 25},
      {"+25", 25},
      {" 25", 30},
      {"25 ", 30},
      {"-5", 30},
      {"", 30},
      {"+", 30},
      {"-", 30},
      {"2a", 30},
      {"0", 30},
      {"++2", 30},
      {"18446744073709551615", UINT64_MAX},
      {"18446744073709551616", 30},
      {"2.0", 30},
  };
  for (const auto& c : cases) {
    Formulas f;
    if (c.text) f["buff_slot_cap"] = *c.text;
    EXPECT_EQ(buff_slot_cap(f), c.expected) << c.text.value_or("<absent>");
  }
}

// A value above UINT32_MAX, and even "-0", falls back to the default 11.
TEST(FormulaValues, UnlockLevelsAreUnsigned32WithFallbacks) {
  EXPECT_EQ(class_2_unlock_level({}), 1u);
  EXPECT_EQ(class_3_unlock_level({}), 11u);
  const std::vector<std::pair<std::string, uint32_t>> cases = {
      {"20", 20},         {"+7", 7},  {"4294967295", UINT32_MAX},
      {"4294967296", 11}, {" 7", 11}, {"7.0", 11},
      {"-0", 11},         {"", 11},
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(class_3_unlock_level({{"class_3_unlock_level", text}}), expected) << text;
  }
}

// Decimals and exponents are read and cut toward zero, so 600.9 gives 600. Any negative falls back
// to 510, and 1e300 saturates at INT64_MAX.
TEST(FormulaValues, CapsAreNumbersCutTowardZero) {
  const std::vector<std::pair<std::string, int64_t>> cases = {
      {"600", 600},  {"+600", 600},        {"-3", 510},     {"600.9", 600}, {"-600.9", 510},
      {"1e3", 1000}, {" 600", 510},        {"600 ", 510},   {"-", 510},     {"", 510},
      {"nan", 510},  {"1e300", INT64_MAX}, {"-1e300", 510},
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(stat_cap({{"stat_cap", text}}), expected) << text;
  }
  EXPECT_EQ(stat_cap({}), 510);
  EXPECT_EQ(resist_cap({}), 1000);
  EXPECT_EQ(resist_cap({{"resist_cap", "1200"}}), 1200);
}

// Hex, a comma separator, inf, nan, the out-of-range 1e400 and trailing text such as "1.05x" all
// leave the default.
TEST(FormulaValues, NumbersAreFiniteDecimalsReadWhole) {
  const std::vector<std::pair<std::string, double>> cases = {
      {"7.5", 7.5}, {"+7.5", 7.5}, {"0", 0},       {"1e1", 10},   {" 7.5", 6.0}, {"7.5 ", 6.0},
      {"inf", 6.0}, {"nan", 6.0},  {"1e400", 6.0}, {"0x10", 6.0}, {"7,5", 6.0},  {"", 6.0},
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(spell_tier_scaling_pct({{"spell_tier_scaling_pct", text}}), expected) << text;
  }
  EXPECT_EQ(spell_tier_scaling_pct({}), 6.0);
  EXPECT_EQ(hp_post50_growth({}), 1.1);
  EXPECT_EQ(hp_post50_growth({{"hp_post50_growth", "1.05x"}}), 1.1);
  EXPECT_EQ(hp_post50_growth({{"hp_post50_growth", "1.05"}}), 1.05);
}

// A leading space defeats " OFF"; "Off" turns the mana model off, but class_attr_combine needs
// exactly "BEST_OF".
TEST(FormulaValues, ModelsAndCombineRule) {
  EXPECT_EQ(hp_model({}), HpModel::ESTIMATOR);
  EXPECT_EQ(hp_model({{"hp_model", "off"}}), HpModel::OFF);
  EXPECT_EQ(hp_model({{"hp_model", "thought_experiment"}}), HpModel::THOUGHT_EXPERIMENT);
  EXPECT_EQ(hp_model({{"hp_model", "SOMETHING"}}), HpModel::ESTIMATOR);
  EXPECT_EQ(hp_model({{"hp_model", " OFF"}}), HpModel::ESTIMATOR);
  EXPECT_TRUE(mana_model_on({}));
  EXPECT_FALSE(mana_model_on({{"mana_model", "Off"}}));
  EXPECT_TRUE(mana_model_on({{"mana_model", "ESTIMATOR"}}));
  EXPECT_TRUE(class_attr_best_of({{"class_attr_combine", "BEST_OF"}}));
  EXPECT_FALSE(class_attr_best_of({{"class_attr_combine", "best_of"}}));
  EXPECT_FALSE(class_attr_best_of({}));
}

// Tokens split on whitespace, and only code=number tokens override; the code is upper-cased.
// "word", a missing '=', an empty value and "==" keep the defaults. "=1" still adds an empty code,
// and an unknown code such as XYZ is added.
TEST(FormulaValues, ClassTableOverridesOnlyWellFormedTokens) {
  const auto table =
      parse_class_coeff_table("war=45 SHD=word NEC 2 MAG=\t3.5 =1 BRD==2", kHpPerLevelDefaults);
  EXPECT_EQ(table.at("WAR"), 45);
  EXPECT_EQ(table.at("SHD"), 30);
  EXPECT_EQ(table.at("NEC"), 24);
  EXPECT_EQ(table.at("MAG"), 24);  // the tab splits the token; "MAG=" has no value
  EXPECT_EQ(table.at("BRD"), 32);
  EXPECT_EQ(table.size(), 17u);  // the 16 classes and the empty code of "=1"
  EXPECT_EQ(parse_class_coeff_table(std::nullopt, kHpStaCoeffDefaults).at("CLR"), 3.5);
  EXPECT_EQ(hp_sta_coeff_by_class({{"hp_sta_coeff_by_class", "XYZ=9"}}).at("XYZ"), 9);
}

// Pieces are split on commas and trimmed, and words and empty pieces are dropped; an empty text
// gives the default list.
TEST(FormulaValues, WeightsDropPiecesThatAreNoNumber) {
  EXPECT_EQ(hp_weights({}), (std::vector<double>{1.0, 1.0, 0.0}));
  EXPECT_EQ(hp_weights({{"hp_weights", "1.0, x ,0.5"}}), (std::vector<double>{1.0, 0.5}));
  EXPECT_EQ(hp_weights({{"hp_weights", ""}}), (std::vector<double>{1.0, 1.0, 0.0}));
  EXPECT_EQ(hp_weights({{"hp_weights", " 2 ,,3"}}), (std::vector<double>{2, 3}));
}

}  // namespace
}  // namespace vaz
