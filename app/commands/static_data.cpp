/*
 * Builds the get_static answer from the loaded game data and writes it as one JSON object. Class
 * and slot lists come from fixed vocabularies. Races and pet summons come from the data's tables,
 * and the era lists keep only eras that some item carries. Tier and cap rules are looked up by
 * formula key, and the stat tables are copied as they are.
 */
#include "app/commands/static_data.hpp"

#include <set>
#include <string_view>

#include "engine/model/vocabulary.hpp"
#include "engine/resolve/formula_values.hpp"

namespace vaz {

namespace {

// The level cap the page starts with; it is not read from the game data.
constexpr int64_t kDefaultLevelCap = 50;

// Keeps the order of list, not of eras, and drops each entry that no item carries. Example: with
// list {A, B, C} and items carrying C and A, the result is {A, C}.
template <size_t N>
std::vector<std::string> present_in(const std::array<std::string_view, N>& list,
                                    const std::set<std::string>& eras) {
  std::vector<std::string> out;
  for (std::string_view era : list) {
    if (eras.contains(std::string(era))) out.emplace_back(era);
  }
  return out;
}

// Copies a fixed vocabulary into owned strings, keeping its order.
template <size_t N>
std::vector<std::string> texts_of(const std::array<std::string_view, N>& list) {
  return {list.begin(), list.end()};
}

}  // namespace

StaticData static_data(const GameData& data, std::string wiki_db_path) {
  // Eras are gathered from items only, so an era in the vocabulary that no item has is left out of
  // both era lists below; the set removes duplicates.
  std::set<std::string> item_eras;
  for (const auto& [pageid, item] : data.items) {
    if (item.era) item_eras.emplace(*item.era);
  }
  const Formulas& f = data.formulas;
  StaticData out;
  out.classes = texts_of(CLASSES);
  // race_base_stats is a std::map, so races come out in key order.
  for (const auto& [race, stats] : data.race_base_stats) out.races.push_back(race);
  out.paperdoll_slots = texts_of(SLOT_ORDER);
  for (const auto& [spell_id, summon] : data.pet_summons) out.pet_summons.push_back(summon);
  out.item_count = data.items.size();
  out.wiki_db_path = std::move(wiki_db_path);
  out.eras = present_in(ERA_ORDER, item_eras);
  // Default eras pass the same filter, so a default era that no item carries is not enabled.
  out.default_enabled_eras = present_in(DEFAULT_ERAS, item_eras);
  out.default_level_cap = kDefaultLevelCap;
  // Each rule below is looked up in the data's formulas by its own key.
  out.exaltation_extract_min_tier = formula_value(f, kExaltationExtractMinTier);
  out.item_tier_scaling_pct = formula_value(f, kItemTierScalingPct);
  out.spell_tier_scaling_pct = formula_value(f, kSpellTierScalingPct);
  out.spell_tier_mana_pct = formula_value(f, kSpellTierManaPct);
  out.spell_tier_mana_floor = formula_value(f, kSpellTierManaFloor);
  out.spell_tier_cast_pct = formula_value(f, kSpellTierCastPct);
  out.reagent_conserve_pct_per_tier = formula_value(f, kReagentConservePctPerTier);
  out.race_base_stats = data.race_base_stats;
  out.class_stat_mods = data.class_stat_mods;
  out.stat_naked_ceiling = formula_value(f, kStatNakedCeiling);
  out.stat_cap = formula_value(f, kStatCap);
  out.resist_cap = formula_value(f, kResistCap);
  // An empty warning stays absent rather than being sent as an empty string.
  if (!data.rules_warning.empty()) out.rules_warning = data.rules_warning;
  return out;
}

void write_json(JsonWriter& w, const StaticData& data) {
  w.begin_object();
  field(w, "classes", data.classes);
  field(w, "races", data.races);
  field(w, "paperdoll_slots", data.paperdoll_slots);
  field(w, "pet_summons", data.pet_summons);
  field(w, "item_count", data.item_count);
  field(w, "wiki_db_path", data.wiki_db_path);
  field(w, "eras", data.eras);
  field(w, "default_enabled_eras", data.default_enabled_eras);
  field(w, "default_level_cap", data.default_level_cap);
  field(w, "exaltation_extract_min_tier", data.exaltation_extract_min_tier);
  field(w, "item_tier_scaling_pct", data.item_tier_scaling_pct);
  field(w, "spell_tier_scaling_pct", data.spell_tier_scaling_pct);
  field(w, "spell_tier_mana_pct", data.spell_tier_mana_pct);
  field(w, "spell_tier_mana_floor", data.spell_tier_mana_floor);
  field(w, "spell_tier_cast_pct", data.spell_tier_cast_pct);
  field(w, "reagent_conserve_pct_per_tier", data.reagent_conserve_pct_per_tier);
  field(w, "race_base_stats", data.race_base_stats);
  field(w, "class_stat_mods", data.class_stat_mods);
  field(w, "stat_naked_ceiling", data.stat_naked_ceiling);
  field(w, "stat_cap", data.stat_cap);
  field(w, "resist_cap", data.resist_cap);
  field(w, "rules_warning", data.rules_warning);
  w.end_object();
}

}  // namespace vaz
