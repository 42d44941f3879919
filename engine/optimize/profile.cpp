/*
 * Parses a profile name after upper-casing its ASCII letters, and maps class codes to melee,
 * WIS-caster and INT-caster flags by membership in fixed lists.
 */
#include "engine/optimize/profile.hpp"

#include <algorithm>
#include <array>

#include "engine/support/format.hpp"
#include "engine/support/text.hpp"

namespace vaz {

namespace {

// BRD is in the melee list but in neither caster list.
constexpr std::array<std::string_view, 9> MELEE_CLASSES{"WAR", "PAL", "SHD", "RNG", "MNK",
                                                        "ROG", "BER", "BST", "BRD"};
constexpr std::array<std::string_view, 6> WIS_CASTERS{"CLR", "DRU", "SHM", "PAL", "RNG", "BST"};
constexpr std::array<std::string_view, 4> INT_CASTERS{"NEC", "WIZ", "MAG", "ENC"};

constexpr std::array<std::string_view, 3> MINMAX_SPELLINGS{"MINMAX", "MIN_MAX", "MIN-MAX"};

template <std::size_t N>
bool in_group(const std::array<std::string_view, N>& group, std::string_view code) {
  return std::ranges::find(group, code) != group.end();
}

}  // namespace

Result<OptimizeProfile> parse_optimize_profile(std::string_view text) {
  // For example, "min-max" becomes "MIN-MAX" and parses as MINMAX.
  const std::string word = ascii_upper(text);
  if (word == "OPTIMAL") return OptimizeProfile::OPTIMAL;
  if (in_group(MINMAX_SPELLINGS, word)) return OptimizeProfile::MINMAX;
  return fail(vaz::format("unknown optimize profile: {}", text));
}

// Flags are OR-ed over the list; an empty list leaves all three false, so scores use the non-melee
// weights and no mana term.
ClassGroupFlags class_group_flags(std::span<const std::string> classes) {
  ClassGroupFlags flags;
  for (const auto& code : classes) {
    // Upper-casing here is Unicode-aware, unlike the ASCII-only parse above.
    const std::string upper = unicode_upper(code);
    flags.melee = flags.melee || in_group(MELEE_CLASSES, upper);
    flags.wis_caster = flags.wis_caster || in_group(WIS_CASTERS, upper);
    flags.int_caster = flags.int_caster || in_group(INT_CASTERS, upper);
  }
  return flags;
}

}  // namespace vaz
