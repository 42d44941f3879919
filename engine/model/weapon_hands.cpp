/*
 * Decides two-handedness from the normalized weapon skill text alone.
 */
#include "engine/model/weapon_hands.hpp"

#include "engine/support/text.hpp"

namespace vaz {

bool is_two_handed(const Item& item) {
  if (!item.weapon_skill) return false;
  return ascii_upper(trim_unicode_whitespace(*item.weapon_skill)).starts_with(TWO_HANDED_PREFIX);
}

}  // namespace vaz
