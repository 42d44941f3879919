/*
 * Walks the pet slot keys in order and badges each: empty, over the slot budget, or, for items
 * within it, missing, outside the class pool, out of era, or counted. Only counted items add their
 * stats and AC into shared totals, scaled by the slot's capped upgrade tier. A counted item is
 * then checked for proc or worn effects gated above the pet's level, which marks it PROC_INACTIVE
 * without removing its stats.
 */
#include "engine/resolve/pet_gear.hpp"

#include <algorithm>
#include <string_view>

#include "engine/model/eras.hpp"
#include "engine/model/slots.hpp"
#include "engine/model/tiers.hpp"
#include "engine/model/vocabulary.hpp"
#include "engine/resolve/classes_and_gear.hpp"
#include "engine/resolve/texts.hpp"
#include "engine/support/format.hpp"
#include "engine/support/saturate.hpp"
#include "engine/support/text.hpp"

namespace vaz {

namespace {

void add_scaled(std::map<std::string, int64_t>& totals, std::string_view stat, int64_t value,
                uint32_t tier) {
  // operator[] starts a new stat at zero, and sums saturate rather than wrap.
  auto& total = totals[std::string(stat)];
  total = sat_add(total, scale_by_tier(value, tier));
}

void add_item_stats(const Item& item, uint32_t tier, std::map<std::string, int64_t>& totals) {
  for (const auto& [stat, value] : item.stats)
    add_scaled(totals, canonical_stat_code(stat), value, tier);
  if (item.ac) add_scaled(totals, "AC", *item.ac, tier);
}

// The first level-gated proc or worn effect the pet cannot use (or cannot be known to use).
void apply_proc_gate(const GameData& data, const Item& item,
                     std::optional<int64_t> calculated_level, PetGearEntry& entry) {
  // Only the first gated effect sets the badge and reason; later effects are not looked at.
  entry.badge = pet_badge::FULLY_ACTIVE;
  const auto effects = data.item_effects.find(item.pageid);
  if (effects == data.item_effects.end()) return;
  for (const auto& effect : effects->second) {
    if (effect.activation_type != "PROC" && effect.activation_type != "WORN") continue;
    if (!effect.required_level) continue;
    // An effect is gated when the pet's level is below its required level or unknown: a proc
    // needing 50 on a level 45 pet is inactive.
    if (calculated_level && *calculated_level >= *effect.required_level) continue;
    entry.badge = pet_badge::PROC_INACTIVE;
    entry.reason = calculated_level ? vaz::format(texts::kPetProcInactive, effect.effect_name,
                                                  *effect.required_level)
                                    : vaz::format(texts::kPetProcGateUnknown, effect.effect_name);
    return;
  }
}

// An item within the budget: missing, outside the pool, out of era, or counted.
void judge_item(const GameData& data, const BuildInput& build, std::span<const std::string> pool,
                std::optional<int64_t> calculated_level, PetGearPass& out, PetGearEntry& entry) {
  // A missing item shares the INVALID_CLASS badge but gets its own reason.
  const auto found = data.items.find(*entry.item_pageid);
  if (found == data.items.end()) {
    entry.badge = pet_badge::INVALID_CLASS;
    entry.reason = std::string(texts::kPetItemMissing);
    return;
  }
  const Item& item = found->second;
  entry.item_name = item.name;
  entry.icon_id = item.icon_id;
  if (!classes_can_use(item.classes, pool)) {
    entry.badge = pet_badge::INVALID_CLASS;
    entry.reason = vaz::format(texts::kPetClassesOutsidePool, join_texts(item.classes, "/"),
                               join_texts(pool, "/"));
    return;
  }
  // The class check runs first, so an item failing both shows the class reason.
  if (!era_enabled(item.era, build.enabled_eras)) {
    entry.badge = pet_badge::OUT_OF_ERA;
    entry.reason = vaz::format(texts::kOutOfEnabledExpansions, item.era.value_or(""));
    return;
  }
  add_item_stats(item, capped_item_tier(build.equipment_tiers, entry.slot), out.gear_totals);
  apply_proc_gate(data, item, calculated_level, entry);
}

}  // namespace

PetGearPass pet_gear_pass(const GameData& data, const BuildInput& build,
                          std::span<const std::string> class_pool, uint64_t slot_count,
                          std::optional<int64_t> calculated_level) {
  const auto& keys = pet_slot_keys();
  // filled counts every equipped key, in budget or not, so with slot count 3 and four items
  // equipped the empty slots are inactive.
  const auto filled = static_cast<uint64_t>(std::ranges::count_if(
      keys, [&](const std::string& key) { return build.pet_equipment.contains(key); }));
  // The budget is spent in key order: with slot count 2 and items under the first, third and fifth
  // keys, the fifth is OVER_CAP.
  uint64_t budget = slot_count;
  PetGearPass out;
  out.gear.reserve(keys.size());
  for (const auto& key : keys) {
    PetGearEntry entry;
    entry.slot = key;
    const auto equipped = build.pet_equipment.find(key);
    if (equipped == build.pet_equipment.end()) {
      entry.badge = pet_badge::EMPTY;
      entry.active = filled < slot_count;
    } else if (budget == 0) {
      entry.badge = pet_badge::OVER_CAP;
      entry.item_pageid = equipped->second;
      if (const auto item = data.items.find(equipped->second); item != data.items.end()) {
        entry.item_name = item->second.name;
        entry.icon_id = item->second.icon_id;
      }
      entry.reason = vaz::format(texts::kPetOverCap, slot_count);
    } else {
      // An item in budget spends a slot even when it then fails the class or era check.
      --budget;
      entry.active = true;
      entry.item_pageid = equipped->second;
      judge_item(data, build, class_pool, calculated_level, out, entry);
    }
    out.gear.push_back(std::move(entry));
  }
  return out;
}

}  // namespace vaz
