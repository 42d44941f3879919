// The pet half of the gear optimizers: fills the pet's active slots, best item first.
#include <map>
#include <string>

#include "engine/model/slots.hpp"
#include "engine/model/vocabulary.hpp"
#include "engine/optimize/gear_optimizer.hpp"
#include "engine/resolve/pet.hpp"
#include "engine/support/text.hpp"

namespace vaz {

namespace {

template <class Value>
void drop_pet_keys(std::map<std::string, Value>& by_slot) {
  std::erase_if(by_slot,
                [](const auto& entry) { return entry.first.starts_with(PET_SLOT_PREFIX); });
}

// The pet wears what its own item class pool allows; race restrictions do not apply to it.
Wearer pet_wearer(const BuildInput& build, const ResolvedPet& pet, OptimizeProfile profile) {
  Wearer wearer;
  for (const auto& code : pet.equip_class_pool) wearer.classes.push_back(unicode_upper(code));
  wearer.enabled_eras = build.enabled_eras;
  wearer.level = build.level;
  wearer.profile = profile;
  wearer.flags = class_group_flags(wearer.classes);
  return wearer;
}

struct SlotChoice {
  const std::string* key;
  ScoredItem item;
};

// The empty pet slot whose best item scores highest (above 0); equal scores keep the earlier
// slot in paperdoll order.
std::optional<SlotChoice> best_empty_slot(const BuildInput& result, const SlotSearch& search,
                                          const ExclusionSet& placed) {
  std::optional<SlotChoice> choice;
  for (const auto& key : pet_slot_keys()) {
    if (result.pet_equipment.contains(key)) continue;
    const std::string_view slot = std::string_view(key).substr(PET_SLOT_PREFIX.size());
    const auto best = search.best(slot_group(slot), placed, HandRule::ANY);
    if (!best || !(best->score > 0)) continue;
    if (!choice || best->score > choice->item.score) choice = SlotChoice{&key, *best};
  }
  return choice;
}

}  // namespace

BuildInput optimize_pet_gear(const BuildInput& build, OptimizeProfile profile, const GameData& data,
                             SearchMethod method) {
  BuildInput result = build;
  const auto pet = resolve_pet(data, build);
  if (!pet || pet->slot_count == 0) return result;
  result.pet_equipment.clear();
  drop_pet_keys(result.equipment_tiers);
  drop_pet_keys(result.augments);
  const Wearer wearer = pet_wearer(build, *pet, profile);
  const auto search = make_slot_search(method, data, wearer);
  ExclusionSet placed;
  for (uint64_t filled = 0; filled < pet->slot_count; ++filled) {
    const auto choice = best_empty_slot(result, *search, placed);
    if (!choice) break;
    result.pet_equipment[*choice->key] = choice->item.pageid;
    placed.insert(choice->item.pageid);
  }
  return result;
}

}  // namespace vaz
