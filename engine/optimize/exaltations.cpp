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

struct ValuedCandidate {
  const AugmentSource* source;
  double value;
};

bool wearer_may_use(const AugmentSource& candidate, const Wearer& wearer) {
  const std::optional<std::string_view> era =
      candidate.era ? std::optional<std::string_view>(*candidate.era) : std::nullopt;
  return class_list_admits(candidate.classes, wearer.classes) &&
         era_enabled(era, wearer.enabled_eras) &&
         (!candidate.required_level ||
          std::cmp_less_equal(*candidate.required_level, wearer.level));
}

// The usable candidates worth something, best first; equal values by source page id, then in
// candidate order.
std::vector<ValuedCandidate> ranked_candidates(const std::vector<AugmentSource>& candidates,
                                               const Wearer& wearer, const GameData& data) {
  std::vector<ValuedCandidate> out;
  for (const auto& candidate : candidates) {
    if (!wearer_may_use(candidate, wearer)) continue;
    const double value = item_effect_value(candidate, wearer.profile, wearer.flags, data);
    if (value > 0) out.push_back({&candidate, value});
  }
  std::ranges::stable_sort(out, [](const ValuedCandidate& a, const ValuedCandidate& b) {
    if (a.value != b.value) return a.value > b.value;
    return a.source->source_pageid < b.source->source_pageid;
  });
  return out;
}

// An effect of an item that only goes in weapon slots stays in the hands.
bool weapon_only(const AugmentSource& candidate) {
  return !candidate.slots.empty() && std::ranges::all_of(candidate.slots, [](const std::string& s) {
    return is_weapon_slot(s);
  });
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
std::optional<std::string_view> free_slot_for(const AugmentSource& candidate,
                                              std::span<const std::string_view> targets,
                                              const BuildInput& build) {
  const bool hands_only = weapon_only(candidate);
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
  const std::vector<AugmentSource> candidates = exaltation_candidates(data);
  const std::vector<std::string_view> targets = filled_slots(build);
  std::set<int64_t> used_sources;
  std::set<std::string> used_families;
  std::size_t placed = 0;
  for (const auto& [source, value] : ranked_candidates(candidates, wearer, data)) {
    if (placed == kMaxExaltations) break;
    if (used_sources.contains(source->source_pageid)) continue;
    const bool focus = source->socket == "FOCUS";
    std::string family = focus ? focus_family_name(source->effect_name) : std::string();
    if (focus && used_families.contains(family)) continue;
    const auto slot = free_slot_for(*source, targets, build);
    if (!slot) continue;
    build.augments[std::string(*slot)][source->socket] = source->source_pageid;
    used_sources.insert(source->source_pageid);
    if (focus) used_families.insert(std::move(family));
    ++placed;
  }
}

}  // namespace vaz
