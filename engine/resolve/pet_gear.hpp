#pragma once
// The pet's gear slots: which items fall within its slot budget, which of those count for it, and
// what the counted ones add.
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

namespace vaz {

// How one pet gear slot stands, as the page shows it.
namespace pet_badge {
inline constexpr std::string_view FULLY_ACTIVE = "FULLY_ACTIVE";
inline constexpr std::string_view PROC_INACTIVE = "PROC_INACTIVE";
inline constexpr std::string_view OUT_OF_ERA = "OUT_OF_ERA";
inline constexpr std::string_view INVALID_CLASS = "INVALID_CLASS";
inline constexpr std::string_view OVER_CAP = "OVER_CAP";
inline constexpr std::string_view EMPTY = "EMPTY";
}  // namespace pet_badge

struct PetGearPass {
  std::vector<PetGearEntry> gear;              // one entry per pet slot key, paperdoll order
  std::map<std::string, int64_t> gear_totals;  // counted items only, at their upgrade tiers
};

// `class_pool` holds the classes whose items the pet may wear; `calculated_level` is the pet's
// level, absent when its base level is unknown (every level-gated proc or worn effect then counts
// as gated).
PetGearPass pet_gear_pass(const GameData& data, const BuildInput& build,
                          std::span<const std::string> class_pool, uint64_t slot_count,
                          std::optional<int64_t> calculated_level);

}  // namespace vaz
