#include "engine/optimize/exaltations.hpp"

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/model/eras.hpp"
#include "engine/model/random_build_item.hpp"
#include "engine/model/slots.hpp"
#include "engine/model/vocabulary.hpp"
#include "engine/optimize/exaltation_value.hpp"
#include "engine/resolve/augment_sources.hpp"

namespace vaz {

namespace {

// An extractable effect the wearer may use, with its value to the profile.
struct ValuedCandidate {
  const Item* item;
  const ItemEffect* effect;
  std::string socket;
  double value;
};

bool wearer_may_use(const Item& item, const ItemEffect& effect, const Wearer& wearer) {
  return class_list_admits(item.classes, wearer.classes) &&
         era_enabled(item.era, wearer.enabled_eras) &&
         (!effect.required_level || std::cmp_less_equal(*effect.required_level, wearer.level));
}

// The usable extractable effects worth something, best first; equal values by source page id,
// then as the Exaltation list orders one item's effects: by socket, then in effect row order.
// Walking the effects directly spares building the whole Exaltation list for every run.
std::vector<ValuedCandidate> ranked_candidates(const Wearer& wearer, const GameData& data) {
  std::vector<ValuedCandidate> out;
  for (const auto& [pageid, effects] : data.item_effects) {
    const auto item = data.items.find(pageid);
    if (item == data.items.end()) continue;
    for (const auto& effect : effects) {
      if (!wearer_may_use(item->second, effect, wearer)) continue;
      auto socket = extractable_socket(effect);
      if (!socket) continue;
      const double value = effect_value(*socket, effect.effect_name, effect.spell_id,
                                        wearer.profile, wearer.flags, data);
      if (value > 0) out.push_back({&item->second, &effect, std::move(*socket), value});
    }
  }
  std::ranges::stable_sort(out, [](const ValuedCandidate& a, const ValuedCandidate& b) {
    if (a.value != b.value) return a.value > b.value;
    if (a.item->pageid != b.item->pageid) return a.item->pageid < b.item->pageid;
    return a.socket < b.socket;
  });
  return out;
}

// An effect of an item that only goes in weapon slots stays in the hands.
bool weapon_only(const Item& item) {
  return !item.slots.empty() &&
         std::ranges::all_of(item.slots, [](std::string_view s) { return is_weapon_slot(s); });
}

bool hand_slot(std::string_view slot) {
  return slot == "PRIMARY" || slot == "SECONDARY";
}

std::vector<std::string_view> filled_slots(const BuildInput& build) {
  std::vector<std::string_view> out;
  for (const auto slot : SLOT_ORDER) {
    if (build.equipment.contains(std::string(slot))) out.push_back(slot);
  }
  return out;
}

// The first allowed slot whose socket of that kind is still free.
std::optional<std::string_view> free_slot_for(const ValuedCandidate& candidate,
                                              std::span<const std::string_view> targets,
                                              const BuildInput& build) {
  const bool hands_only = weapon_only(*candidate.item);
  for (const auto slot : targets) {
    if (hands_only && !hand_slot(slot)) continue;
    const auto sockets = build.augments.find(std::string(slot));
    if (sockets == build.augments.end() || !sockets->second.contains(candidate.socket)) {
      return slot;
    }
  }
  return std::nullopt;
}

}  // namespace

void place_exaltations(BuildInput& build, const Wearer& wearer, const GameData& data) {
  const std::vector<std::string_view> targets = filled_slots(build);
  std::set<int64_t> used_sources;
  std::set<std::string> used_families;
  std::size_t placed = 0;
  for (const auto& candidate : ranked_candidates(wearer, data)) {
    if (placed == kMaxExaltations) break;
    const int64_t source = candidate.item->pageid;
    if (used_sources.contains(source)) continue;
    const bool focus = candidate.socket == "FOCUS";
    std::string family = focus ? focus_family_name(candidate.effect->effect_name) : std::string();
    if (focus && used_families.contains(family)) continue;
    const auto slot = free_slot_for(candidate, targets, build);
    if (!slot) continue;
    build.augments[std::string(*slot)][candidate.socket] = source;
    used_sources.insert(source);
    if (focus) used_families.insert(std::move(family));
    ++placed;
  }
}

}  // namespace vaz
