#pragma once
// The game rules the engine reads from the formula table. Values are stored as text; each key has
// its own syntax and its own fallback, and a text that does not read as its syntax silently takes
// the fallback, so a bad edit in the rules dialog can never stop a resolve.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vaz {

using Formulas = std::map<std::string, std::string>;

// Strict readers of one whole formula text: no surrounding blanks, decimal digits only.
// Unsigned: an optional "+", then digits. Signed: an optional "+" or "-", then digits.
std::optional<uint32_t> read_formula_u32(std::string_view text);
std::optional<uint64_t> read_formula_u64(std::string_view text);
std::optional<int64_t> read_formula_i64(std::string_view text);
// A finite decimal number (optional sign, digits with an optional point, optional exponent).
std::optional<double> read_formula_f64(std::string_view text);

inline constexpr double kSpellTierScalingPctFallback = 6.0;
inline constexpr uint64_t kBuffSlotCapFallback = 30;
inline constexpr uint32_t kClass2UnlockLevelFallback = 1;
inline constexpr uint32_t kClass3UnlockLevelFallback = 11;
inline constexpr int64_t kStatCapFallback = 510;
inline constexpr int64_t kResistCapFallback = 1000;
inline constexpr double kHpPost50GrowthFallback = 1.1;
inline constexpr std::string_view kHpWeightsFallback = "1.0,1.0,0.0";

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

// The defaults, then every "CODE=number" token of the text (split at white space) on top; tokens
// without "=" or with a value that is no number are ignored.
ClassTable parse_class_coeff_table(std::optional<std::string_view> text,
                                   std::span<const ClassCoeff> defaults);

ClassTable hp_per_level_by_class(const Formulas& formulas);
ClassTable hp_sta_coeff_by_class(const Formulas& formulas);
// `hp_weights`: comma-separated numbers; pieces that do not read are dropped.
std::vector<double> hp_weights(const Formulas& formulas);
double hp_post50_growth(const Formulas& formulas);

}  // namespace vaz
