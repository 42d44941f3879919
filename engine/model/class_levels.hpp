#pragma once
// The lowest level at which any of a set of classes can use something (a summon spell, say).
#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "engine/support/saturate.hpp"

namespace vaz {

// The lowest level in `class_levels` (class code → level, any map or range of pairs) whose class
// is one of `classes`, matched exactly, and which is not above `level`; absent when none qualifies.
template <class ClassLevels>
std::optional<uint32_t> min_class_level(std::span<const std::string> classes, uint32_t level,
                                        const ClassLevels& class_levels) {
  std::optional<uint32_t> lowest;
  for (const auto& [code, class_level] : class_levels) {
    if (std::cmp_greater(class_level, level)) continue;
    if (std::ranges::find(classes, code) == classes.end()) continue;
    const auto at = sat_cast<uint32_t>(class_level);
    if (!lowest || at < *lowest) lowest = at;
  }
  return lowest;
}

}  // namespace vaz
