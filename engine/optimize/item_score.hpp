#pragma once
// One number per item for a profile, so the optimizers can rank the items of a slot.
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "engine/model/item.hpp"
#include "engine/optimize/profile.hpp"

namespace vaz {

// A weighted sum of AC, hit points, mana, attributes, attack, resists, haste and weapon ratio;
// the weights depend on the profile and on whether the classes are melee or casters. The terms
// are added in one fixed order, so equal items score equal bit for bit.
double gear_score(const Item& item, OptimizeProfile profile, const ClassGroupFlags& flags);

// The score of an item that has only an AC and these stats (no weapon numbers, no haste).
double stats_only_score(std::optional<int64_t> ac, const std::map<std::string, int64_t>& stats,
                        OptimizeProfile profile, const ClassGroupFlags& flags);

}  // namespace vaz
