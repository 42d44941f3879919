#pragma once
// An item name's upgrade-tier suffix " +N", as the client writes it in dumps and loot filters.
#include <cstdint>
#include <string>
#include <string_view>

namespace vaz {

struct TierSplit {
  std::string base_name;
  uint32_t tier = 0;
};

// After the last " +": one or more ASCII digits to the end, fitting 32 unsigned bits, give the tier
// and the trimmed text before it the base name; otherwise tier 0 and the whole name, trimmed.
TierSplit split_tier_suffix(std::string_view name);

}  // namespace vaz
