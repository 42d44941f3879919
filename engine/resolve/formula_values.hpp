#pragma once
// The game rules read from the formula table. Values are stored as text; each key has its own
// syntax and its own fallback, and a text that does not read as its syntax takes the fallback, so
// a stored value can never stop a resolve. The keys below are the one table of syntaxes and
// fallbacks: the engine, get_static and the check of a user's edit all read through it, so the
// page, the engine and the rules dialog always agree on what a text means.
//
// Each reader also says whether it took the whole text: a number in the rule's range written as
// the rule reads it, one of the rule's words, a table whose every pair names a class, a list whose
// every piece is a weight. The rules dialog stores only such a text. A value stored before the
// dialog checked that way reads as before: what does not read takes the fallback.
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
// A rule whose text is one of a few words, in capitals or (`any_case`) in any letter case; the
// first word is the fallback.
struct WordFormula {
  std::string_view key;
  std::span<const std::string_view> words;
  bool any_case;
};

// The number a text means under the rule: read whole by the rule's syntax and held to its range;
// absent when the text does not read or reads outside the range. The one reading of each rule: the
// engine, get_static and the check of a user's edit all go through it.
std::optional<uint32_t> read_formula(U32Formula formula, std::string_view text);
std::optional<uint64_t> read_formula(U64Formula formula, std::string_view text);
std::optional<double> read_formula(FloatFormula formula, std::string_view text);
std::optional<int64_t> read_formula(TruncatedFormula formula, std::string_view text);
// The rule's word the text is, as the rule spells it: "off" is "OFF" for a rule of any case.
std::optional<std::string_view> read_formula(WordFormula formula, std::string_view text);

// The value of the key's text read by its syntax; the fallback when the key has no row, its text
// does not read, or the number it reads is outside the key's range.
uint32_t formula_value(const Formulas& formulas, U32Formula formula);
uint64_t formula_value(const Formulas& formulas, U64Formula formula);
double formula_value(const Formulas& formulas, FloatFormula formula);
int64_t formula_value(const Formulas& formulas, TruncatedFormula formula);
std::string_view formula_value(const Formulas& formulas, WordFormula formula);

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

inline constexpr std::string_view kSum = "SUM";
inline constexpr std::string_view kBestOf = "BEST_OF";
inline constexpr std::string_view kEstimator = "ESTIMATOR";
inline constexpr std::string_view kThoughtExperiment = "THOUGHT_EXPERIMENT";
inline constexpr std::string_view kOff = "OFF";
inline constexpr std::string_view kTop2Sum = "TOP2_SUM";

inline constexpr std::array<std::string_view, 2> kCombineWords{kSum, kBestOf};
inline constexpr std::array<std::string_view, 3> kHpModelWords{kEstimator, kThoughtExperiment,
                                                               kOff};
inline constexpr std::array<std::string_view, 2> kManaModelWords{kEstimator, kOff};
// "BEST_OF" exactly, as the rule has always compared it; the models in any letter case.
inline constexpr WordFormula kClassAttrCombine{"class_attr_combine", kCombineWords, false};
inline constexpr WordFormula kHpModel{"hp_model", kHpModelWords, true};
inline constexpr WordFormula kManaModel{"mana_model", kManaModelWords, true};

// Shipped and listed for the user, read by no rule yet: each takes only the one way the planner
// works, so an edit never looks saved while nothing follows it.
inline constexpr std::array<std::string_view, 1> kTop2SumOnly{kTop2Sum};
inline constexpr std::array<std::string_view, 1> kBestOfOnly{kBestOf};
inline constexpr std::array<std::string_view, 1> kEmptyOnly{""};
inline constexpr WordFormula kMultiClassHpCombine{"multi_class_hp_combine", kTop2SumOnly, true};
inline constexpr WordFormula kMultiClassManaCombine{"multi_class_mana_combine", kTop2SumOnly, true};
inline constexpr WordFormula kMultiClassSkillCombine{"multi_class_skill_combine", kBestOfOnly,
                                                     true};
inline constexpr WordFormula kSpellTierScaling{"spell_tier_scaling", kEmptyOnly, true};

double spell_tier_scaling_pct(const Formulas& formulas);
uint64_t buff_slot_cap(const Formulas& formulas);
uint32_t class_2_unlock_level(const Formulas& formulas);
uint32_t class_3_unlock_level(const Formulas& formulas);
int64_t stat_cap(const Formulas& formulas);
int64_t resist_cap(const Formulas& formulas);

// `class_attr_combine`: "BEST_OF" (exact) takes the larger of base and class modifier; every other
// text adds.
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
// Comma-separated numbers, each held to the range; the rule uses the first `most` of them.
struct NumberListFormula {
  std::string_view key;
  std::string_view fallback;
  FormulaRange range;
  std::size_t most;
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
// One weight per class of a build, at most three.
inline constexpr NumberListFormula kHpWeights{"hp_weights", "1.0,1.0,0.0", kZeroOrMore, 3};

// A class table's text over its defaults: the table the rule computes with (every "CODE=number"
// token, split at white space, on top of the defaults, the later of two for one code; tokens
// without "=", or whose number does not read or reads outside the range, ignored), and whether the
// rule took the text whole: at least one token, every one of them taken, each naming a class of
// the game, no class twice.
struct ClassTableReading {
  ClassTable table;
  bool whole = false;
};
ClassTableReading read_formula(const ClassTableFormula& formula, std::string_view text);
// The table alone, over `defaults`; no text leaves the defaults.
ClassTable parse_class_coeff_table(std::optional<std::string_view> text,
                                   std::span<const ClassCoeff> defaults,
                                   FormulaRange range = {-std::numeric_limits<double>::infinity()});

// A number list's text: the numbers of its comma-separated pieces, white space around each
// ignored, that read and lie in the range (the others dropped, so later numbers move up), and
// whether the rule took the text whole: one to `most` pieces, every one of them such a number.
struct NumberListReading {
  std::vector<double> numbers;
  bool whole = false;
};
NumberListReading read_formula(const NumberListFormula& formula, std::string_view text);

ClassTable hp_per_level_by_class(const Formulas& formulas);
ClassTable hp_sta_coeff_by_class(const Formulas& formulas);
// `hp_weights`: the numbers of the list; a list that gives none is the shipped weights, since
// no weights at all would leave every build without hit points.
std::vector<double> hp_weights(const Formulas& formulas);
double hp_post50_growth(const Formulas& formulas);

}  // namespace vaz
