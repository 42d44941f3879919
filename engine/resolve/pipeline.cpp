/*
 * Runs the resolve as a fixed chain of passes, each reading the build and the game data and
 * filling one part of the answer. The class list comes first because the gear pass, augment
 * grants, wearable count and AA plan take it. The gear pass, augment grants and buff plan feed the
 * worn-effect totals, and all of these feed the stats. The buff lookup sets are built once and
 * shared by the buff plan and the pet.
 */
#include "engine/resolve/pipeline.hpp"

#include <optional>
#include <utility>

#include "engine/resolve/aa_plan.hpp"
#include "engine/resolve/augment_grants.hpp"
#include "engine/resolve/buff_candidates.hpp"
#include "engine/resolve/buff_durations.hpp"
#include "engine/resolve/buff_lookup.hpp"
#include "engine/resolve/buff_stacking.hpp"
#include "engine/resolve/classes_and_gear.hpp"
#include "engine/resolve/effect_overview.hpp"
#include "engine/resolve/formula_values.hpp"
#include "engine/resolve/notes.hpp"
#include "engine/resolve/pet.hpp"
#include "engine/resolve/resolve_index.hpp"
#include "engine/resolve/spell_gems.hpp"
#include "engine/resolve/stats.hpp"
#include "engine/resolve/worn_effects.hpp"

namespace vaz {

namespace {

BuffPlan plan_buffs(const BuildInput& build, const GameData& data,
                    std::span<const std::string> active, const BuffLookup& lookup) {
  // The player's own candidates, so pet_mode is off; the tier scaling comes from the formulas
  // rather than the build.
  const CandidateInputs inputs{.active_classes = active,
                               .level = build.level,
                               .pet_mode = false,
                               .bard_in_group = build.bard_in_group,
                               .spell_tiers = build.spell_tiers,
                               .tier_scaling_pct = spell_tier_scaling_pct(data.formulas)};
  std::vector<BuffLineChoice> lines = collect_buff_candidates(data, inputs, lookup);
  fill_durations(lines, data);
  // `own` stays empty for a frozen snapshot. Otherwise it holds the index built for this call, and
  // `index` refers into it, so it has to stay alive until stack_buffs returns.
  std::optional<ResolveIndex> own;
  const ResolveIndex& index = resolve_index_of(data, own);
  // The slot cap is enforced unless the build allows going over it.
  return stack_buffs(std::move(lines), data.spell_buff_lines, index.combination_spell_ids,
                     buff_slot_cap(data.formulas), !build.allow_over_cap);
}

// Every equipped page id the game data knows, gear checks or not; pet gear is not listed.
void name_equipped_items(const BuildInput& build, const GameData& data, ResolvedBuild& out) {
  for (const auto& [slot_key, pageid] : build.equipment) {
    const auto item = data.items.find(pageid);
    if (item == data.items.end()) continue;
    // A page id worn in several slots yields one entry, since insert_or_assign overwrites. An item
    // without an icon id gets a name but no icon entry.
    out.equipped_item_names.insert_or_assign(pageid, item->second.name);
    if (item->second.icon_id)
      out.equipped_item_icons.insert_or_assign(pageid, *item->second.icon_id);
  }
}

}  // namespace

ResolvedBuild resolve_build(const BuildInput& build, const GameData& data) {
  ResolvedBuild out;
  out.classes = upper_class_list(build);
  const std::vector<std::string> active = active_classes(data.formulas, build);
  out.locked_classes = classes_not_active(out.classes, active);
  out.level = build.level;
  out.race = build.race;
  out.wearable_item_count = wearable_item_count(data, out.classes);

  GearResult gear = gear_pass(build, data, out.classes);
  out.equipment_haste_pct = gear.equipment_haste_pct;
  const BuffLookup lookup = build_lookup_sets(data, build);
  out.buff_plan = plan_buffs(build, data, active, lookup);
  name_equipped_items(build, data, out);
  out.augment_grants = collect_augment_grants(build, data, out.classes);

  // Needs the gear result, augment grants and buff plan already made; compute_stats then reads
  // these totals.
  const StatTotals worn = worn_effect_totals(build, data, gear, out.augment_grants, out.buff_plan);
  StatsResult stats = compute_stats(data, build, gear, out.buff_plan.lines, worn);
  out.stats = std::move(stats.stats);
  out.buff_haste_pct = stats.buff_haste_pct;

  out.pet = resolve_pet(data, build, lookup);
  out.spell_gem_count = spell_gem_count(build, data.aas);
  out.aa_plan = build_aa_plan(build, data.aas, out.classes);
  out.effect_overview = effect_overview(build, data, out.augment_grants);
  out.notes = build_notes(build, out.locked_classes);
  // The warnings are moved out of `gear` only here, after the worn-effect and stats passes have
  // finished reading it.
  out.equipment_warnings = std::move(gear.warnings);
  return out;
}

}  // namespace vaz
