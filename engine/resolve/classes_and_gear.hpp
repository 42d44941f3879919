#pragma once
// Which of the build's classes count at its level, which equipped items the character may really
// wear, and what those items add.
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/model/build_input.hpp"
#include "engine/model/game_data.hpp"
#include "engine/model/resolved_build.hpp"
#include "engine/resolve/formula_values.hpp"

namespace vaz {

// The build's classes in pick order, ASCII upper-cased: the class list every class test uses.
std::vector<std::string> upper_class_list(const BuildInput& build);

// The build's classes (upper-cased, in order) unlocked at its level: the first from level 1, the
// second and third from their formula levels, any further one from level 1.
std::vector<std::string> active_classes(const Formulas& formulas, const BuildInput& build);

// Members of `class_list`, in order, that are not among `active` (exact comparison).
std::vector<std::string> classes_not_active(std::span<const std::string> class_list,
                                            std::span<const std::string> active);

// "ALL" (exact) admits everyone; otherwise a class must match ignoring ASCII case. An item without
// classes is usable by nobody.
bool classes_can_use(const TextList& item_classes, std::span<const std::string> classes);

// How many items of the game data `classes_can_use` admits for the class list; slot, era, race,
// deity and level play no part.
uint64_t wearable_item_count(const GameData& data, std::span<const std::string> class_list);

// The upgrade tier of a slot key as the engine applies it: the stored tier, at most 10.
uint32_t capped_item_tier(const std::map<std::string, uint32_t>& equipment_tiers,
                          std::string_view slot_key);

struct GearResult {
  std::vector<EquipmentWarning> warnings;  // gear-pass order
  std::vector<int64_t> passed_pageids;     // slot-key order
  std::map<std::string, int64_t> equipment_totals;
  std::map<std::string, int64_t> tier_bonus_totals;
  int64_t equipment_haste_pct = 0;

  bool passed(int64_t pageid) const;
};

// Checks every equipped item (class, race, era, level, then the deity and slot advice) and sums
// what the counted ones add. `class_list` is the upper-cased class list.
GearResult gear_pass(const BuildInput& build, const GameData& data,
                     std::span<const std::string> class_list);

// Paperdoll position of the source slot, then plain effects before augment ones, then effect name.
bool slot_order_cmp(const EffectOverviewEntry& a, const EffectOverviewEntry& b);

}  // namespace vaz
