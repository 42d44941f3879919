#pragma once
// The game rules read from the formula table. Values are stored as text; each key has its own
// syntax and its own fallback, and a text that does not read as its syntax silently takes the
// fallback, so a bad edit in the rules dialog can never stop a resolve. The keys below are the one
// table of syntaxes and fallbacks: the engine and get_static both read through it, so the page and
// the engine always see the same number for a key.
//
// Each numeric key also has the range of values its rule can mean (a cap of at least 1, a
// percentage of a whole from 0 to 100). The rules dialog checks an edit with these same readers: it
// refuses a number outside the range and a number written in a way the key's syntax does not read
// (" 600", "5.0" for a whole number). A value stored from before the dialog checked that way reads
// like a text that is no number: the fallback.
#include <array>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vaz {

using Formulas = std::map<std::string, std::string>;

// Strict readers of one whole formula text: nothing is trimmed, so " 600" and "4 " never read.
// Unsigned: an optional "+", then decimal digits; overflow does not read.
std::optional<uint32_t> read_formula_u32(std::string_view text);
std::optional<uint64_t> read_formula_u64(std::string_view text);
// A finite decimal number (optional sign, digits with an optional point, optional exponent).
std::optional<double> read_formula_f64(std::string_view text);

// The numbers a rule can mean: from `min` to `max`, both included.
struct FormulaRange {
  double min;
  double max = std::numeric_limits<double>::infinity();

  constexpr bool holds(double value) const { return value >= min && value <= max; }
};

// One formula key with its syntax (the type of the key), its fallback and its range.
struct U32Formula {
  std::string_view key;
  uint32_t fallback;
  FormulaRange range;
};
struct U64Formula {
  std::string_view key;
  uint64_t fallback;
  FormulaRange range;
};
struct FloatFormula {
  std::string_view key;
  double fallback;
  FormulaRange range;
};
// Read as a number, held to its range, then cut toward zero.
struct TruncatedFormula {
  std::string_view key;
  int64_t fallback;
  FormulaRange range;
};
// A rule whose text is read as words; every text means something, if only the default.
struct TextFormula {
  std::string_view key;
};

// The number a text means under the rule: read whole by the rule's syntax and held to its range;
// absent when the text does not read or reads outside the range. The one reading of each rule: the
// engine, get_static and the check of a user's edit all go through it.
std::optional<uint32_t> read_formula(U32Formula formula, std::string_view text);
std::optional<uint64_t> read_formula(U64Formula formula, std::string_view text);
std::optional<double> read_formula(FloatFormula formula, std::string_view text);
std::optional<int64_t> read_formula(TruncatedFormula formula, std::string_view text);

// The value of the key's text read by its syntax; the fallback when the key has no row, its text
// does not read, or the number it reads is outside the key's range.
uint32_t formula_value(const Formulas& formulas, U32Formula formula);
uint64_t formula_value(const Formulas& formulas, U64Formula formula);
double formula_value(const Formulas& formulas, FloatFormula formula);
int64_t formula_value(const Formulas& formulas, TruncatedFormula formula);

// Counts, caps and levels start at 1; a share of a whole per tier (a cost cut, a chance) is at
// most the whole; a growth factor below 1 would shrink the hit points it grows.
inline constexpr FormulaRange kOneOrMore{1};
inline constexpr FormulaRange kZeroOrMore{0};
inline constexpr FormulaRange kPercentOfWhole{0, 100};
inline constexpr FormulaRange kItemTiers{0, 10};

// A slot cap of 1 or more buffs.
inline constexpr U64Formula kBuffSlotCap{"buff_slot_cap", 30, kOneOrMore};
// Character levels.
inline constexpr U32Formula kClass2UnlockLevel{"class_2_unlock_level", 1, kOneOrMore};
inline constexpr U32Formula kClass3UnlockLevel{"class_3_unlock_level", 11, kOneOrMore};
// An item upgrade tier.
inline constexpr U32Formula kExaltationExtractMinTier{"exaltation_extract_min_tier", 4, kItemTiers};
// Per-tier gains in percent: a gain is never negative.
inline constexpr FloatFormula kItemTierScalingPct{"item_tier_scaling_pct", 10.0, kZeroOrMore};
inline constexpr FloatFormula kSpellTierScalingPct{"spell_tier_scaling_pct", 6.0, kZeroOrMore};
// Per-tier cuts and chances in percent of the whole.
inline constexpr FloatFormula kSpellTierManaPct{"spell_tier_mana_pct", 6.0, kPercentOfWhole};
inline constexpr FloatFormula kSpellTierCastPct{"spell_tier_cast_pct", 4.0, kPercentOfWhole};
inline constexpr FloatFormula kReagentConservePctPerTier{"reagent_conserve_pct_per_tier", 10.0,
                                                         kPercentOfWhole};
inline constexpr FloatFormula kHpPost50Growth{"hp_post50_growth", 1.1, kOneOrMore};
// A mana cost.
inline constexpr TruncatedFormula kSpellTierManaFloor{"spell_tier_mana_floor", 20, kZeroOrMore};
// Attribute and resist ceilings.
inline constexpr TruncatedFormula kStatNakedCeiling{"stat_naked_ceiling", 150, kOneOrMore};
inline constexpr TruncatedFormula kStatCap{"stat_cap", 510, kOneOrMore};
inline constexpr TruncatedFormula kResistCap{"resist_cap", 1000, kOneOrMore};

inline constexpr TextFormula kClassAttrCombine{"class_attr_combine"};
inline constexpr TextFormula kHpModel{"hp_model"};
inline constexpr TextFormula kManaModel{"mana_model"};
// Shipped and listed for the user, read by no rule yet.
inline constexpr TextFormula kMultiClassHpCombine{"multi_class_hp_combine"};
inline constexpr TextFormula kMultiClassManaCombine{"multi_class_mana_combine"};
inline constexpr TextFormula kMultiClassSkillCombine{"multi_class_skill_combine"};
inline constexpr TextFormula kSpellTierScaling{"spell_tier_scaling"};

double spell_tier_scaling_pct(const Formulas& formulas);
uint64_t buff_slot_cap(const Formulas& formulas);
uint32_t class_2_unlock_level(const Formulas& formulas);
uint32_t class_3_unlock_level(const Formulas& formulas);
int64_t stat_cap(const Formulas& formulas);
int64_t resist_cap(const Formulas& formulas);

// `class_attr_combine`: "BEST_OF" (exact) takes the larger of base and class modifier.
bool class_attr_best_of(const Formulas& formulas);

enum class HpModel { OFF, ESTIMATOR, THOUGHT_EXPERIMENT };
// `hp_model`: OFF or THOUGHT_EXPERIMENT in any letter case; every other text is the estimator.
HpModel hp_model(const Formulas& formulas);
// `mana_model`: off only for OFF in any letter case.
bool mana_model_on(const Formulas& formulas);

struct ClassCoeff {
  std::string_view code;
  double value;
};
using ClassTable = std::map<std::string, double>;

// "CODE=number" tokens over a table of defaults; every number held to the range.
struct ClassTableFormula {
  std::string_view key;
  std::span<const ClassCoeff> defaults;
  FormulaRange range;
};
// Comma-separated numbers, each held to the range.
struct NumberListFormula {
  std::string_view key;
  std::string_view fallback;
  FormulaRange range;
};

inline constexpr std::array<ClassCoeff, 16> kHpPerLevelDefaults{{
    {"WAR", 40},
    {"BER", 35},
    {"MNK", 34},
    {"RNG", 33},
    {"BST", 33},
    {"ROG", 32},
    {"BRD", 32},
    {"PAL", 30},
    {"SHD", 30},
    {"CLR", 30},
    {"SHM", 30},
    {"DRU", 29},
    {"ENC", 24},
    {"MAG", 24},
    {"NEC", 24},
    {"WIZ", 24},
}};
inline constexpr std::array<ClassCoeff, 16> kHpStaCoeffDefaults{{
    {"WAR", 6},
    {"PAL", 5},
    {"SHD", 5},
    {"MNK", 4},
    {"RNG", 4},
    {"ROG", 4},
    {"BRD", 4},
    {"BST", 4},
    {"BER", 4},
    {"CLR", 3.5},
    {"DRU", 3.5},
    {"SHM", 3.5},
    {"ENC", 2},
    {"MAG", 2},
    {"NEC", 2},
    {"WIZ", 2},
}};

// Hit points per level and per point of STA: neither is ever negative. So are the class weights.
inline constexpr ClassTableFormula kHpPerLevelByClass{"hp_per_level_by_class", kHpPerLevelDefaults,
                                                      kZeroOrMore};
inline constexpr ClassTableFormula kHpStaCoeffByClass{"hp_sta_coeff_by_class", kHpStaCoeffDefaults,
                                                      kZeroOrMore};
inline constexpr NumberListFormula kHpWeights{"hp_weights", "1.0,1.0,0.0", kZeroOrMore};

struct ClassPair {
  std::string code;
  double value;
};
// One token of a class table (a piece without white space): the code before its first "=",
// upper-cased, and the number after it, read whole and held to `range`. Absent for a token without
// "=", or whose number does not read or reads outside the range.
std::optional<ClassPair> read_class_pair(std::string_view token, FormulaRange range);
// One comma-separated piece of a number list, white space around it ignored, held to `range`.
std::optional<double> read_listed_number(std::string_view piece, FormulaRange range);

// The defaults, then every "CODE=number" token of the text (split at white space) on top; tokens
// without "=", with a value that is no number or with a number outside `range` are ignored.
ClassTable parse_class_coeff_table(std::optional<std::string_view> text,
                                   std::span<const ClassCoeff> defaults,
                                   FormulaRange range = {-std::numeric_limits<double>::infinity()});

ClassTable hp_per_level_by_class(const Formulas& formulas);
ClassTable hp_sta_coeff_by_class(const Formulas& formulas);
// `hp_weights`: comma-separated numbers; pieces that do not read, or read outside the range, are
// dropped.
std::vector<double> hp_weights(const Formulas& formulas);
double hp_post50_growth(const Formulas& formulas);

}  // namespace vaz
