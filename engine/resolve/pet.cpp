/*
 * Resolves the build's summoned pet from its summon record: whether an active class casts it at
 * the build's level, its level, scaled hp, max hit and skill points from the capped upgrade tier,
 * then notes, slot budget, gear, weapon hands and buff lines. resolve_pet fills one ResolvedPet in
 * a fixed order because later steps read earlier fields: the notes read the level results, and the
 * gear pass reads slot_count and calculated_level.
 */
#include "engine/resolve/pet.hpp"

#include <algorithm>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "engine/model/tiers.hpp"
#include "engine/resolve/augment_grants.hpp"
#include "engine/resolve/buff_candidates.hpp"
#include "engine/resolve/buff_lookup.hpp"
#include "engine/resolve/classes_and_gear.hpp"
#include "engine/resolve/formula_values.hpp"
#include "engine/resolve/pet_gear.hpp"
#include "engine/resolve/pet_weapons.hpp"
#include "engine/resolve/texts.hpp"
#include "engine/support/format.hpp"
#include "engine/support/saturate.hpp"
#include "engine/support/text.hpp"

namespace vaz {

namespace {

// Caps only a user-set slot count; the default budget from the pet rule is not clamped by it.
constexpr uint64_t kMaxSlotOverride = 12;
constexpr uint32_t kSkillPointsPerLevel = 5;

// The lowest level at which one of the active classes casts the summon.
std::optional<uint32_t> cast_level(const PetSummonEstimate& summon,
                                   std::span<const std::string> active) {
  // Inactive classes are skipped, so when no active class appears in class_levels the result is
  // empty and the pet gets neither valid nor becomes_valid_at.
  std::optional<uint32_t> lowest;
  for (const auto& [code, level] : summon.class_levels) {
    if (std::ranges::find(active, code) == active.end()) continue;
    if (!lowest || level < *lowest) lowest = level;
  }
  return lowest;
}

uint32_t summon_tier(const BuildInput& build, int64_t spell_id) {
  // A spell-specific tier can only raise the general summon tier: general 2 with spell tier 4
  // gives 4, with spell tier 1 gives 2.
  const auto spell = build.spell_tiers.find(spell_id);
  return spell == build.spell_tiers.end() ? build.pet_summon_tier
                                          : std::max(build.pet_summon_tier, spell->second);
}

// The pet cannot outlevel its owner's level minus one; tier ranks beyond that grant nothing.
void apply_levels(const PetSummonEstimate& summon, uint32_t build_level, ResolvedPet& pet) {
  // Without a base level the level fields are left as they were, so apply_scaling then counts the
  // whole tier as gained.
  if (!summon.base_pet_level) return;
  const int64_t base = *summon.base_pet_level;
  const int64_t tier = pet.effective_tier;
  const int64_t ceiling = int64_t{build_level} - 1;
  // Base 30, tier 5, build level 33: ceiling 32, level min(32, 35) = 32, gained min(5, 2) = 2, so
  // tier_capped is set; the level never drops below 1.
  const int64_t level = std::max<int64_t>(1, std::min(ceiling, sat_add(base, tier)));
  const int64_t gained = std::min(tier, std::max<int64_t>(0, sat_sub(level, base)));
  pet.calculated_level = level;
  pet.levels_gained = static_cast<uint32_t>(gained);
  pet.tier_capped = *pet.levels_gained < pet.effective_tier;
}

// +6% per gained level, in exact integer arithmetic and floored.
int64_t scale_hp(int64_t hp, uint32_t levels) {
  // The 128-bit product stays exact for any int64 hp: hp 1000 at 3 levels gives 1000 × 118 / 100 =
  // 1180.
  const __int128 scaled = static_cast<__int128>(hp) * (100 + 6 * static_cast<__int128>(levels));
  __int128 quotient = scaled / 100;
  // Division truncates toward zero, so an inexact negative quotient is stepped down to floor it:
  // hp -101 at 1 level is -107.06, truncated to -107, floored to -108.
  if (scaled % 100 != 0 && scaled < 0) --quotient;
  if (quotient > std::numeric_limits<int64_t>::max()) return std::numeric_limits<int64_t>::max();
  if (quotient < std::numeric_limits<int64_t>::min()) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(quotient);
}

void apply_scaling(const PetSummonEstimate& summon, ResolvedPet& pet) {
  // An unset levels_gained, meaning no base level, counts the whole effective tier as gained
  // levels.
  const uint32_t levels = pet.levels_gained.value_or(pet.effective_tier);
  if (summon.pet_hp) pet.pet_hp_scaled = scale_hp(*summon.pet_hp, levels);
  if (summon.pet_max_hit) pet.pet_max_hit_scaled = sat_add(*summon.pet_max_hit, int64_t{levels});
  pet.skill_point_bonus = kSkillPointsPerLevel * levels;
}

std::vector<std::string> pet_notes(const ResolvedPet& pet, std::optional<uint32_t> castable_at,
                                   uint32_t tier) {
  const auto& summon = pet.summon;
  std::vector<std::string> notes;
  // A pet that is not valid gets the level it becomes castable at, or a plain note when no active
  // class casts it.
  if (!pet.valid) {
    notes.push_back(castable_at ? vaz::format(texts::kPetNotCastableUntil, *castable_at)
                                : std::string(texts::kPetNotCastable));
  }
  notes.emplace_back(summon.pet_classes ? texts::kPetOwnClassPool : texts::kPetOwnerClassPool);
  notes.emplace_back(texts::kPetProcLevels);
  notes.emplace_back(texts::kPetGainedLevels);
  if (pet.tier_capped) {
    notes.push_back(vaz::format(texts::kPetTierCapped, pet.effective_tier, pet.effective_tier,
                                pet.levels_gained.value_or(0)));
  } else if (tier != 0 && !summon.base_pet_level) {
    notes.emplace_back(texts::kPetRawTierScaling);
  }
  if (summon.estimate_confidence) {
    notes.push_back(vaz::format(texts::kPetEstimate, *summon.estimate_confidence));
  }
  if (!summon.base_pet_level) notes.emplace_back(texts::kPetBaseLevelUnknown);
  return notes;
}

void apply_slot_budget(const PetRule& rule, std::span<const std::string> active,
                       std::optional<uint32_t> override_count, ResolvedPet& pet) {
  // Starts from the rule's base and adds each active class's nonzero bonus, saturating: base 2
  // with bonuses 1 and 2 gives 5, and both classes are listed.
  uint64_t slots = rule.slots_base;
  std::vector<std::string> bonus_classes;
  for (const auto& code : active) {
    const auto bonus = rule.bonus.find(code);
    if (bonus == rule.bonus.end() || bonus->second == 0) continue;
    slots = sat_add(slots, bonus->second);
    bonus_classes.push_back(vaz::format(texts::kPetSlotBonus, code, bonus->second));
  }
  pet.default_slot_count = slots;
  if (!bonus_classes.empty()) {
    pet.slot_bonus_class = join_texts(bonus_classes, " ");
  }
  // An override of zero counts as none; a nonzero one replaces the budget, clamped to 12, so 20
  // gives 12 while default_slot_count keeps the rule's figure.
  pet.slot_count_overridden = override_count && *override_count != 0;
  pet.slot_count = pet.slot_count_overridden ? std::min<uint64_t>(*override_count, kMaxSlotOverride)
                                             : pet.default_slot_count;
}

// Buffs that can reach the pet: the pet-seed lines only, with no stacking and no slot cap.
std::vector<BuffLineChoice> pet_buff_lines(const GameData& data, const BuildInput& build,
                                           const BuffLookup& lookup) {
  const auto classes = upper_class_list(build);
  const CandidateInputs in{
      .active_classes = classes,
      .level = build.level,
      .pet_mode = true,
      .bard_in_group = build.bard_in_group,
      .spell_tiers = build.spell_tiers,
      .tier_scaling_pct = spell_tier_scaling_pct(data.formulas),
  };
  return collect_buff_candidates(data, in, lookup);
}

}  // namespace

std::optional<ResolvedPet> resolve_pet(const GameData& data, const BuildInput& build) {
  return resolve_pet(data, build, build_lookup_sets(data, build));
}

std::optional<ResolvedPet> resolve_pet(const GameData& data, const BuildInput& build,
                                       const BuffLookup& lookup) {
  if (!build.pet_summon_spell_id) return std::nullopt;
  const auto found = data.pet_summons.find(*build.pet_summon_spell_id);
  if (found == data.pet_summons.end()) return std::nullopt;

  ResolvedPet pet;
  pet.summon = found->second;
  const auto& summon = pet.summon;
  const auto active = active_classes(data.formulas, build);
  const auto castable_at = cast_level(summon, active);
  // Valid needs a known cast level at or below the build level; becomes_valid_at is set only for a
  // later one.
  pet.valid = castable_at && *castable_at <= build.level;
  if (castable_at && *castable_at > build.level) pet.becomes_valid_at = castable_at;

  const uint32_t tier = summon_tier(build, summon.spell_id);
  pet.effective_tier = std::min(tier, kMaxUpgradeTier);
  apply_levels(summon, build.level, pet);
  apply_scaling(summon, pet);

  if (summon.pet_classes) {
    pet.intrinsic_classes = split_class_list(*summon.pet_classes);
    pet.equip_class_pool = pet.intrinsic_classes;
  } else {
    pet.equip_class_pool = upper_class_list(build);
  }
  pet.notes = pet_notes(pet, castable_at, tier);

  // slot_count must be set before the gear pass spends it, and the weapon step then reads only
  // gear that pass counted.
  apply_slot_budget(data.pet_rule, active, build.pet_slot_override, pet);
  auto gear =
      pet_gear_pass(data, build, pet.equip_class_pool, pet.slot_count, pet.calculated_level);
  pet.gear = std::move(gear.gear);
  pet.gear_totals = std::move(gear.gear_totals);

  auto weapons = resolve_pet_weapons(pet.gear, data, pet.calculated_level);
  pet.weapon_config = std::move(weapons.config);
  pet.weapon_summary = std::move(weapons.summary);
  pet.weapon_warnings = std::move(weapons.warnings);

  // Buff lines are collected the same way whether or not the pet is castable.
  pet.buff_lines = pet_buff_lines(data, build, lookup);
  return pet;
}

}  // namespace vaz
