/*
 * Replaces the worn gear of a copy of the build, greedily and in a fixed order. A Wearer is built
 * from the build's classes, race, eras, level and profile, and one SlotSearch answers every
 * question in the run. The hands are chosen first, then each other slot in SLOT_ORDER, then the
 * Exaltations, which go into the slots just filled. Each placed item is added to the shared
 * ExclusionSet, so no later slot can take the same page id.
 */
#include "engine/optimize/gear_optimizer.hpp"

#include <map>
#include <string>

#include "engine/model/slots.hpp"
#include "engine/model/vocabulary.hpp"
#include "engine/optimize/exaltations.hpp"
#include "engine/support/text.hpp"

namespace vaz {

namespace {

// RANGE, AMMO and ANY stay empty unless something scores above 0; every other slot takes its
// best item whatever its score.
bool slot_may_stay_empty(std::string_view group) {
  return group == "RANGE" || group == "AMMO" || group == ANY_SLOT_GROUP;
}

template <class Value>
void keep_only_pet_keys(std::map<std::string, Value>& by_slot) {
  // Erases every entry whose key lacks PET_SLOT_PREFIX, so player tiers and augments go and pet
  // ones stay.
  std::erase_if(by_slot,
                [](const auto& entry) { return !entry.first.starts_with(PET_SLOT_PREFIX); });
}

Wearer character_wearer(const BuildInput& build, OptimizeProfile profile) {
  Wearer wearer;
  // Classes are upper-cased for the Wearer; class_group_flags upper-cases on its own, so it takes
  // the raw list.
  for (const auto& code : build.classes) wearer.classes.push_back(unicode_upper(code));
  wearer.race = build.race;
  wearer.enabled_eras = build.enabled_eras;
  wearer.level = build.level;
  wearer.profile = profile;
  wearer.flags = class_group_flags(build.classes);
  return wearer;
}

// Records the item in the slot and excludes it from every later search in the run.
void equip(BuildInput& build, ExclusionSet& placed, std::string_view slot, const ScoredItem& item) {
  build.equipment[std::string(slot)] = item.pageid;
  placed.insert(item.pageid);
}

// A two-hander takes PRIMARY and leaves SECONDARY empty when it scores above 0 and at least as
// much as the best one-hander and off-hand together.
void equip_hands(BuildInput& build, const SlotSearch& search, ExclusionSet& placed) {
  // The off-hand search excludes the chosen one-hander, so one item never fills both hands. For
  // example, one 10, off 6 and two 15 give a pair of 16, and the one-hander and off-hand win; a
  // two-hander at 16 would win the tie.
  const auto one = search.best("PRIMARY", {}, HandRule::ONE_HANDED_ONLY);
  ExclusionSet without_one;
  if (one) without_one.insert(one->pageid);
  const auto off = search.best("SECONDARY", without_one, HandRule::ANY);
  const auto two = search.best("PRIMARY", {}, HandRule::TWO_HANDED_ONLY);
  const double pair = (one ? one->score : 0.0) + (off ? off->score : 0.0);
  if (two && two->score >= pair && two->score > 0) {
    equip(build, placed, "PRIMARY", *two);
    return;
  }
  // Unlike the other required slots, PRIMARY and SECONDARY stay empty when their best scores 0 or
  // less.
  if (one && one->score > 0) equip(build, placed, "PRIMARY", *one);
  if (off && off->score > 0) equip(build, placed, "SECONDARY", *off);
}

void equip_other_slots(BuildInput& build, const SlotSearch& search, ExclusionSet& placed) {
  for (const auto slot : SLOT_ORDER) {
    if (slot == "PRIMARY" || slot == "SECONDARY") continue;
    const std::string_view group = slot_group(slot);
    const auto best = search.best(group, placed, HandRule::ANY);
    if (!best) continue;
    // A best of score 0 for EAR is equipped; for RANGE it is left out.
    if (best->score > 0 || !slot_may_stay_empty(group)) equip(build, placed, slot, *best);
  }
}

}  // namespace

BuildInput optimize_gear(const BuildInput& build, OptimizeProfile profile, const GameData& data,
                         SearchMethod method) {
  BuildInput result = build;
  result.equipment.clear();
  keep_only_pet_keys(result.equipment_tiers);
  keep_only_pet_keys(result.augments);
  const Wearer wearer = character_wearer(build, profile);
  const auto search = make_slot_search(method, data, wearer);
  ExclusionSet placed;
  equip_hands(result, *search, placed);
  equip_other_slots(result, *search, placed);
  // Runs after the gear so that the Exaltations find the slots already filled.
  place_exaltations(result, wearer, data);
  return result;
}

}  // namespace vaz
