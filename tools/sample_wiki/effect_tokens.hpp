#pragma once
// How an effect token of the world tables ("STA=12", "HPT=3") becomes a spell_effect row: its
// opcode, the stat it changes (none for effects that are no flat stat change), whether the
// amount is a percentage, and the text the data shows for it.
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace vaz::sample_wiki {

struct EffectToken {
  std::string_view key;
  std::string_view opcode;
  std::string_view stat;           // empty: the row is no flat stat change
  int percent;                     // 1 percent, 0 flat, -1 not recorded
  int sign;                        // the stored amount is sign x the token's number
  std::string_view before, after;  // raw text around the number
  bool shows_number = true;
};

inline constexpr std::array<EffectToken, 35> kEffectTokens{{
    {"STR", "STR", "STR", 0, 1, "Increase Strength by ", ""},
    {"STA", "STA", "STA", 0, 1, "Increase Stamina by ", ""},
    {"AGI", "AGI", "AGI", 0, 1, "Increase Agility by ", ""},
    {"DEX", "DEX", "DEX", 0, 1, "Increase Dexterity by ", ""},
    {"WIS", "WIS", "WIS", 0, 1, "Increase Wisdom by ", ""},
    {"INT", "INT", "INT", 0, 1, "Increase Intelligence by ", ""},
    {"CHA", "CHA", "CHA", 0, 1, "Increase Charisma by ", ""},
    {"AC", "AC", "AC", 0, 1, "Increase AC by ", ""},
    {"ATK", "ATK", "ATK", 0, 1, "Increase Attack by ", ""},
    {"HP", "HP", "HP", 0, 1, "Increase Max Hit Points by ", ""},
    {"MANA", "MANA", "MANA", 0, 1, "Increase Max Mana by ", ""},
    // Regeneration is told apart from max hit points and mana only by its wording.
    {"HPT", "HP", "HP", 0, 1, "Increase Hit Points by ", " per tick"},
    {"MPT", "MANA", "MANA", 0, 1, "Increase Mana by ", " Per Tick"},
    {"FR", "RESIST_FIRE", "SV FIRE", 0, 1, "Increase Fire Resist by ", ""},
    {"CR", "RESIST_COLD", "SV COLD", 0, 1, "Increase Cold Resist by ", ""},
    {"MR", "RESIST_MAGIC", "SV MAGIC", 0, 1, "Increase Magic Resist by ", ""},
    {"PR", "RESIST_POISON", "SV POISON", 0, 1, "Increase Poison Resist by ", ""},
    {"DR", "RESIST_DISEASE", "SV DISEASE", 0, 1, "Increase Disease Resist by ", ""},
    {"HASTE", "HASTE", "HASTE", 1, 1, "Increase Attack Speed by ", "%"},
    {"MOVE", "MOVEMENT_SPEED", "", 1, 1, "Increase Movement Speed by ", "%"},
    {"SNARE", "MOVEMENT_SPEED", "", 1, -1, "Decrease Movement Speed by ", "%"},
    {"DD", "HP", "", -1, -1, "Decrease Hit Points by ", ""},
    {"DOT", "HP", "", -1, -1, "Decrease Hit Points by ", " per tick"},
    {"HEAL", "HP", "", -1, 1, "Increase Hit Points by ", ""},
    {"DS", "DAMAGE_SHIELD", "", -1, 1, "Increase Damage Shield by ", ""},
    {"RUNE", "ABSORB_DAMAGE", "", -1, 1, "Absorb up to ", " damage"},
    {"CALM", "REACTION_RADIUS", "", -1, 1, "Calm up to level ", ""},
    {"MEZ", "MESMERIZE", "", -1, 1, "Mesmerize up to level ", ""},
    {"STUN", "STUN", "", -1, 1, "Stun for ", " sec"},
    {"ROOT", "ROOT", "", -1, 1, "Root", "", false},
    {"GATE", "GATE", "", -1, 1, "Gate to your bind point", "", false},
    {"SEEINV", "SEE_INVISIBLE", "", -1, 1, "See Invisible", "", false},
    {"LEV", "LEVITATE", "", -1, 1, "Levitate", "", false},
    {"FOOD", "SUMMON_ITEM", "", -1, 1, "Summon Item: Waybread", "", false},
    {"PET", "SUMMON_PET", "", -1, 1, "Summon a companion", "", false},
}};

inline const EffectToken* find_effect_token(std::string_view key) {
  for (const EffectToken& t : kEffectTokens)
    if (t.key == key) return &t;
  return nullptr;
}

inline std::string effect_text(const EffectToken& t, int number) {
  if (!t.shows_number) return std::string(t.before);
  return std::string(t.before) + std::to_string(number) + std::string(t.after);
}

// Client focus data: what each SPA row means, for the effect text of a focus spell.
struct FocusSpaText {
  int spa;
  std::string_view before, after;
};

inline constexpr std::array<FocusSpaText, 14> kFocusSpaTexts{{
    {124, "Increase Spell Damage by ", "%"},
    {125, "Increase Healing by ", "%"},
    {126, "Increase Pet Power by ", "%"},
    {127, "Decrease Spell Cast Time by ", "%"},
    {128, "Increase Spell Duration by ", "%"},
    {129, "Increase Spell Range by ", "%"},
    {130, "Decrease Spell Hate by ", "%"},
    {131, "Chance to Save Reagents: ", "%"},
    {132, "Decrease Spell Mana Cost by ", "%"},
    {134, "Limit: Max Level (", ")"},
    {138, "Limit: Spell Type (", ")"},
    {140, "Limit: Min Duration (", " ticks)"},
    {141, "Limit: Min Level (", ")"},
    {142, "Limit: Min Caster Level (", ")"},
}};

inline std::string focus_text(int spa, int base) {
  for (const FocusSpaText& t : kFocusSpaTexts) {
    if (t.spa != spa) continue;
    if (spa == 138) return std::string(t.before) + (base == 1 ? "Beneficial" : "Detrimental") + ")";
    return std::string(t.before) + std::to_string(base < 0 ? -base : base) + std::string(t.after);
  }
  return "Focus data " + std::to_string(spa);
}

// The statistic a buff line names, to the effect token that carries its value.
struct StatisticToken {
  std::string_view statistic;
  std::string_view key;
};

inline constexpr std::array<StatisticToken, 20> kStatisticTokens{{
    {"Stamina", "STA"},
    {"Strength", "STR"},
    {"Agility", "AGI"},
    {"Dexterity", "DEX"},
    {"Wisdom", "WIS"},
    {"Intelligence", "INT"},
    {"Charisma", "CHA"},
    {"AC", "AC"},
    {"HP", "HP"},
    {"Mana", "MANA"},
    {"Attack", "ATK"},
    {"HP Regeneration", "HPT"},
    {"Mana Regeneration", "MPT"},
    {"Fire Resistance", "FR"},
    {"Cold", "CR"},
    {"Magic Resistance", "MR"},
    {"Poison", "PR"},
    {"Disease Resistance", "DR"},
    {"Haste", "HASTE"},
    {"Movement Speed", "MOVE"},
}};

// The part of a statistic before any remark in parentheses.
inline std::string_view statistic_stem(std::string_view statistic) {
  const size_t cut = statistic.find(" (");
  return cut == std::string_view::npos ? statistic : statistic.substr(0, cut);
}

inline std::optional<std::string_view> token_for_statistic(std::string_view statistic) {
  const std::string_view stem = statistic_stem(statistic);
  for (const StatisticToken& s : kStatisticTokens)
    if (s.statistic == stem) return s.key;
  return std::nullopt;
}

}  // namespace vaz::sample_wiki
