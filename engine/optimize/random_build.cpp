#include "engine/optimize/random_build.hpp"

#include <algorithm>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/model/class_levels.hpp"
#include "engine/model/random_build_item.hpp"
#include "engine/model/slots.hpp"
#include "engine/model/vocabulary.hpp"
#include "engine/model/weapon_hands.hpp"
#include "engine/optimize/splitmix64.hpp"
#include "engine/resolve/classes_and_gear.hpp"
#include "engine/support/format.hpp"
#include "engine/support/saturate.hpp"
#include "engine/support/text.hpp"

namespace vaz {

namespace {

// A drawn class that the list already holds is dropped; its draw is spent all the same.
std::vector<std::string> fill_classes(std::span<const std::string> given, SplitMix64& rng) {
  std::vector<std::string> classes(given.begin(), given.end());
  while (classes.size() < kRandomBuildClassCount) {
    const std::string code(CLASSES[rng.next() % CLASSES.size()]);
    if (std::ranges::find(classes, code) == classes.end()) classes.push_back(code);
  }
  return classes;
}

// No draw is spent when the game data knows no race.
std::optional<std::string> pick_race(const GameData& data, SplitMix64& rng) {
  if (data.race_base_stats.empty()) return std::nullopt;
  const uint64_t index = rng.next() % data.race_base_stats.size();
  return std::next(data.race_base_stats.begin(), static_cast<std::ptrdiff_t>(index))->first;
}

// Items by the slot names they list, each list in page-id order, so a slot's candidates are read
// without walking the whole catalogue again.
std::map<std::string_view, std::vector<const Item*>> items_by_slot(const GameData& data) {
  std::map<std::string_view, std::vector<const Item*>> out;
  for (const auto& [pageid, item] : data.items) {
    for (const auto& slot : item.slots) {
      auto& list = out[slot];
      if (list.empty() || list.back() != &item) list.push_back(&item);
    }
  }
  return out;
}

struct Roller {
  const std::map<std::string_view, std::vector<const Item*>>& by_slot;
  std::span<const std::string> classes;  // upper-cased
  std::optional<std::string_view> race;
  std::span<const std::string> enabled_eras;
  uint32_t level;
  SplitMix64& rng;

  struct Candidate {
    int64_t key;
    const Item* item;
  };

  std::vector<Candidate> candidates(std::string_view group) const {
    std::vector<Candidate> out;
    const auto listed = by_slot.find(group);
    if (listed == by_slot.end()) return out;
    for (const Item* item : listed->second) {
      const RandomBuildItemView view{item->slots, item->classes, item->races, item->era,
                                     item->required_level};
      if (eligible_for_random_build(view, group, classes, race, enabled_eras, level)) {
        out.push_back({random_build_key(*item), item});
      }
    }
    return out;
  }

  // Best key first, equal keys by page id; two draws, and the smaller index favours the better of
  // the shortlist. An empty slot spends no draw.
  const Item* pick(std::string_view group) const {
    std::vector<Candidate> list = candidates(group);
    if (list.empty()) return nullptr;
    const auto better = [](const Candidate& a, const Candidate& b) {
      if (a.key != b.key) return a.key > b.key;
      return a.item->pageid < b.item->pageid;
    };
    const std::size_t m = std::min(list.size(), kRandomBuildShortlist);
    std::ranges::partial_sort(list, list.begin() + static_cast<std::ptrdiff_t>(m), better);
    const uint64_t i1 = rng.next() % m;
    const uint64_t i2 = rng.next() % m;
    return list[std::min(i1, i2)].item;
  }
};

// The random build reads the weapon skill as given, upper-cased, without trimming it.
bool rolled_two_hander(const Item& item) {
  return item.weapon_skill && unicode_upper(*item.weapon_skill).starts_with(TWO_HANDED_PREFIX);
}

void roll_gear(BuildInput& build, const Roller& roller) {
  bool two_handed_primary = false;
  for (const auto slot : SLOT_ORDER) {
    if (slot == "SECONDARY" && two_handed_primary) continue;
    const Item* item = roller.pick(slot_group(slot));
    if (!item) continue;
    build.equipment[std::string(slot)] = item->pageid;
    if (slot == "PRIMARY") two_handed_primary = rolled_two_hander(*item);
  }
}

// The castable summon of the highest level; equal levels keep the lowest spell id.
std::optional<int64_t> pick_summon(const GameData& data, const BuildInput& build) {
  const std::vector<std::string> active = active_classes(data.formulas, build);
  std::optional<int64_t> chosen;
  uint32_t chosen_level = 0;
  for (const auto& [spell_id, summon] : data.pet_summons) {
    const auto at = min_class_level(active, build.level, summon.class_levels);
    if (!at) continue;
    if (!chosen || *at > chosen_level) {
      chosen = spell_id;
      chosen_level = *at;
    }
  }
  return chosen;
}

}  // namespace

int64_t random_build_key(const Item& item) {
  int64_t key = 0;
  for (const auto& [code, value] : item.stats) key = sat_add(key, value);
  key = sat_add(key, sat_mul<int64_t>(2, item.ac.value_or(0)));
  return sat_add(key, sat_mul<int64_t>(3, item.dmg.value_or(0)));
}

BuildInput random_build(uint64_t seed, uint32_t level, std::span<const std::string> classes,
                        std::span<const std::string> enabled_eras, const GameData& data) {
  SplitMix64 rng(seed);
  BuildInput build;
  build.level = level;
  build.classes = fill_classes(classes, rng);
  build.race = pick_race(data, rng);
  build.name = vaz::format("Random build #{}", seed);
  build.bard_in_group = std::ranges::find(build.classes, "BRD") != build.classes.end();
  build.enabled_eras.assign(enabled_eras.begin(), enabled_eras.end());
  std::vector<std::string> upper;
  for (const auto& code : build.classes) upper.push_back(unicode_upper(code));
  const auto by_slot = items_by_slot(data);
  const std::optional<std::string_view> race =
      build.race ? std::optional<std::string_view>(*build.race) : std::nullopt;
  roll_gear(build, Roller{by_slot, upper, race, build.enabled_eras, level, rng});
  build.pet_summon_spell_id = pick_summon(data, build);
  return build;
}

}  // namespace vaz
