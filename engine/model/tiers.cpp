#include "engine/model/tiers.hpp"

#include <algorithm>
#include <cmath>

#include "engine/support/saturate.hpp"

namespace vaz {

namespace {

constexpr int64_t kLargestFlatValue = 10;

}  // namespace

int64_t scale_by_tier(int64_t value, uint32_t tier) {
  const auto t = static_cast<int64_t>(tier);
  if (value == 0 || tier == 0) return value;
  // A negative value plus at most 2^32 cannot overflow, and at most 10 + 2^32 cannot either.
  if (value < 0) return std::min<int64_t>(0, value + t);
  if (value <= kLargestFlatValue) return value + t;
  const double v = static_cast<double>(value);
  const double bonus = std::round(v * static_cast<double>(tier)) / 10.0;
  return sat_double_to_i64(std::floor(v + bonus));
}

}  // namespace vaz
