/*
 * worn_effect_totals first gathers the names of the plan's active buffs. It then adds the stat
 * changes of WORN effects from equipped items that passed the gear check. After that it adds those
 * of WORN-socket augment grants on non-pet slots whose host item passed. Each kept effect reaches
 * the totals through add_spell_stat_effects, which sums the amounts listed for its spell. Only
 * active-buff names are skipped, so two items carrying the same worn effect each add it.
 */
#include "engine/resolve/worn_effects.hpp"

#include <set>
#include <string>
#include <string_view>

#include "engine/model/item_effects.hpp"
#include "engine/model/vocabulary.hpp"

namespace vaz {

namespace {

constexpr std::string_view kWorn = "WORN";

// A missing requirement always passes: a requirement of 50 fails at level 49, and a requirement of
// 49 passes.
bool within_level(std::optional<int64_t> required_level, uint32_t level) {
  return !required_level || *required_level <= static_cast<int64_t>(level);
}

// The views refer to names reached through the plan, so the set must not outlive it;
// worn_effect_totals uses the set only while the plan is alive.
std::set<std::string_view> active_names(const BuffPlan& plan) {
  std::set<std::string_view> names;
  for (const auto& buff : plan.active) names.insert(buff.buff->name);
  return names;
}

void add_gear_effects(const BuildInput& build, const GameData& data, const GearResult& gear,
                      const std::set<std::string_view>& active, StatTotals& totals) {
  for (const auto& [slot_key, pageid] : build.equipment) {
    if (!gear.passed(pageid)) continue;
    const auto* effects = item_effects_of(data, pageid);
    if (!effects) continue;
    for (const auto& effect : *effects) {
      if (effect.activation_type != kWorn || !within_level(effect.required_level, build.level) ||
          active.contains(effect.effect_name) || !effect.spell_id) {
        continue;
      }
      add_spell_stat_effects(data, *effect.spell_id, totals);
    }
  }
}

void add_augment_effects(const BuildInput& build, const GameData& data, const GearResult& gear,
                         const AugmentGrants& grants, const std::set<std::string_view>& active,
                         StatTotals& totals) {
  for (const auto& [slot_key, list] : grants) {
    // Pet slots are skipped, so these totals cover only the build's own slots.
    if (slot_key.starts_with(PET_SLOT_PREFIX)) continue;
    const auto host = build.equipment.find(slot_key);
    // A grant counts only when its host slot holds an item that passed the gear check.
    if (host == build.equipment.end() || !gear.passed(host->second)) continue;
    for (const auto& grant : list) {
      if (grant.socket != kWorn || grant.effect_name.empty() ||
          !within_level(grant.required_level, build.level) || active.contains(grant.effect_name)) {
        continue;
      }
      const auto* effects = item_effects_of(data, grant.source_pageid);
      if (!effects) continue;
      // The source item's first WORN effect stands for the grant. If that effect has no spell id,
      // the grant adds nothing and later WORN effects are not tried.
      for (const auto& effect : *effects) {
        if (effect.activation_type != kWorn) continue;
        if (effect.spell_id) add_spell_stat_effects(data, *effect.spell_id, totals);
        break;
      }
    }
  }
}

}  // namespace

void add_spell_stat_effects(const GameData& data, int64_t spell_id, StatTotals& totals) {
  const auto effects = data.spell_stat_effects.find(spell_id);
  if (effects == data.spell_stat_effects.end()) return;
  // A spell missing from spell_stat_effects adds nothing; a stat not yet in the totals starts from
  // zero.
  for (const auto& effect : effects->second) totals[effect.stat] += effect.amount;
}

StatTotals worn_effect_totals(const BuildInput& build, const GameData& data, const GearResult& gear,
                              const AugmentGrants& grants, const BuffPlan& plan) {
  const auto active = active_names(plan);
  StatTotals totals;
  add_gear_effects(build, data, gear, active, totals);
  add_augment_effects(build, data, gear, grants, active, totals);
  return totals;
}

}  // namespace vaz
