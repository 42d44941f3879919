#pragma once
// What the gear optimizers aim for, and the class groups that weight an item's score.
#include <span>
#include <string>
#include <string_view>

#include "engine/support/expected.hpp"

namespace vaz {

// OPTIMAL: survival (AC, hit points, stamina, resists, an even spread of attributes).
// MINMAX: damage (weapon ratio, attack, haste, offensive attributes).
enum class OptimizeProfile { OPTIMAL, MINMAX };

// The text with its ASCII letters upper-cased: OPTIMAL, or MINMAX, MIN_MAX and MIN-MAX; anything
// else fails with "unknown optimize profile: {}" repeating the text as given.
Result<OptimizeProfile> parse_optimize_profile(std::string_view text);

struct ClassGroupFlags {
  bool melee = false;
  bool wis_caster = false;
  bool int_caster = false;

  bool caster() const { return wis_caster || int_caster; }
  bool operator==(const ClassGroupFlags&) const = default;
};

// A flag holds when any class of the list, fully upper-cased, is in its group; PAL, RNG and BST
// are both melee and wisdom casters.
ClassGroupFlags class_group_flags(std::span<const std::string> classes);

}  // namespace vaz
