/*
 * Values an augment effect by its socket kind. FOCUS, CLICK and PROC names are ASCII-lower-cased
 * and matched against a keyword table for each profile. WORN effects look up their spell's stat
 * effects in GameData and score them as a stats-only item. Other sockets, spells without stat
 * effects and names matching no keyword are worth 0.
 */
#include "engine/optimize/exaltation_value.hpp"

#include <algorithm>
#include <array>
#include <span>

#include "engine/optimize/item_score.hpp"
#include "engine/support/saturate.hpp"
#include "engine/support/text.hpp"

namespace vaz {

namespace {

// One row of the keyword table: the first row of a socket and profile whose keyword appears in
// the lower-cased effect name gives its value.
struct KeywordRow {
  std::string_view socket_kind;  // FOCUS, or CLICK_PROC for both CLICK and PROC
  OptimizeProfile profile;
  std::span<const std::string_view> keywords;
  double value;
};

constexpr std::array<std::string_view, 6> FOCUS_DAMAGE{"damage", "affliction", "burning",
                                                       "fire",   "ice",        "magic"};
constexpr std::array<std::string_view, 2> FOCUS_DAMAGE_MINOR{"haste", "range"};
constexpr std::array<std::string_view, 3> FOCUS_SURVIVAL{"healing", "preservation", "mana"};
constexpr std::array<std::string_view, 2> FOCUS_SURVIVAL_MINOR{"extended", "duration"};
constexpr std::array<std::string_view, 6> STRIKE_DAMAGE{"strike", "blast", "burst",
                                                        "fire",   "shock", "damage"};

constexpr std::string_view kFocus = "FOCUS";
constexpr std::string_view kClickProc = "CLICK_PROC";

// Row order is priority: under MINMAX, "Affliction Haste" earns 30 from "affliction", not 12 from
// "haste". There is no OPTIMAL CLICK_PROC row, so click and proc effects are worth 0 under
// OPTIMAL.
const std::array<KeywordRow, 5> KEYWORD_TABLE{{
    {kFocus, OptimizeProfile::MINMAX, FOCUS_DAMAGE, 30},
    {kFocus, OptimizeProfile::MINMAX, FOCUS_DAMAGE_MINOR, 12},
    {kFocus, OptimizeProfile::OPTIMAL, FOCUS_SURVIVAL, 30},
    {kFocus, OptimizeProfile::OPTIMAL, FOCUS_SURVIVAL_MINOR, 12},
    {kClickProc, OptimizeProfile::MINMAX, STRIKE_DAMAGE, 10},
}};

double keyword_value(std::string_view socket_kind, OptimizeProfile profile,
                     std::string_view lowered_name) {
  for (const auto& row : KEYWORD_TABLE) {
    if (row.socket_kind != socket_kind || row.profile != profile) continue;
    // Plain substring search on lower-case keywords, so "Firestorm" lowered to "firestorm" hits
    // "fire"; the name must already be lowered.
    const bool hit = std::ranges::any_of(row.keywords, [&](std::string_view word) {
      return lowered_name.find(word) != std::string_view::npos;
    });
    if (hit) return row.value;
  }
  return 0;
}

// A worn effect is scored as an item that carries nothing but its spell's stat effects, amounts
// truncated toward zero.
double worn_spell_score(const std::vector<SpellStatEffect>& effects, OptimizeProfile profile,
                        const ClassGroupFlags& flags) {
  // AC stays a separate optional so that effects without AC pass no AC at all; repeated stats add
  // up with saturation.
  std::optional<int64_t> ac;
  std::map<std::string, int64_t> stats;
  for (const auto& effect : effects) {
    const int64_t amount = sat_double_to_i64(effect.amount);
    if (effect.stat == "AC") {
      ac = sat_add(ac.value_or(0), amount);
    } else {
      auto& value = stats[effect.stat];
      value = sat_add(value, amount);
    }
  }
  return stats_only_score(ac, stats, profile, flags);
}

double worn_value(std::optional<int64_t> spell_id, OptimizeProfile profile,
                  const ClassGroupFlags& flags, const GameData& data) {
  if (!spell_id) return 0;
  const auto effects = data.spell_stat_effects.find(*spell_id);
  if (effects == data.spell_stat_effects.end()) return 0;
  return worn_spell_score(effects->second, profile, flags);
}

constexpr bool rank_character(char c) {
  return (c >= '0' && c <= '9') || c == ' ' || c == 'I' || c == 'V';
}

}  // namespace

double item_effect_value(const AugmentSource& candidate, OptimizeProfile profile,
                         const ClassGroupFlags& flags, const GameData& data) {
  return effect_value(candidate.socket, candidate.effect_name, candidate.spell_id, profile, flags,
                      data);
}

double effect_value(std::string_view socket, std::string_view effect_name,
                    std::optional<int64_t> spell_id, OptimizeProfile profile,
                    const ClassGroupFlags& flags, const GameData& data) {
  // CLICK and PROC share the CLICK_PROC rows, so they are valued alike.
  if (socket == kFocus) return keyword_value(kFocus, profile, ascii_lower(effect_name));
  if (socket == "CLICK" || socket == "PROC") {
    return keyword_value(kClickProc, profile, ascii_lower(effect_name));
  }
  if (socket == "WORN") return worn_value(spell_id, profile, flags, data);
  return 0;
}

std::string focus_family_name(std::string_view effect_name) {
  // Strips from the end until a non-rank character appears: "Focus IX" loses nothing because the
  // loop stops at X. A name made only of rank characters becomes empty.
  while (!effect_name.empty() && rank_character(effect_name.back())) {
    effect_name.remove_suffix(1);
  }
  return std::string(trim_unicode_whitespace(effect_name));
}

}  // namespace vaz
