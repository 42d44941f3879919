#pragma once
// Item values at an upgrade tier.
#include <cstdint>

namespace vaz {

// The highest upgrade tier of an item, a spell or a pet summon; stored tiers above it count as it.
inline constexpr uint32_t kMaxUpgradeTier = 10;

// Small values gain one point per tier, larger ones a tenth of the value per tier, and penalties
// shrink toward zero without turning into bonuses. The tier is not capped here; callers cap it at
// kMaxUpgradeTier.
// Results beyond the 64-bit range saturate.
int64_t scale_by_tier(int64_t value, uint32_t tier);

}  // namespace vaz
