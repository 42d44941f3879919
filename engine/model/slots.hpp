#pragma once
// Equipment slot rules: the group name game data uses for paired slots, weapon slots, pet keys.
#include <string>
#include <string_view>
#include <vector>

namespace vaz {

// The group of ANY1 and ANY2, whose items fit no particular slot.
inline constexpr std::string_view ANY_SLOT_GROUP = "ANY";

// FINGER1/FINGER2 → FINGER, WRIST1/WRIST2 → WRIST, EAR1/EAR2 → EAR, ANY1/ANY2 → ANY; any other
// text is returned as given (the result may view the argument). Exact and case-sensitive.
std::string_view slot_group(std::string_view slot);

// PRIMARY, SECONDARY or RANGE after full Unicode upper-casing of the name.
bool is_weapon_slot(std::string_view slot);

// "PET_" + every slot name, in paperdoll order (PET_EAR1, PET_NECK, ..., PET_ANY2).
const std::vector<std::string>& pet_slot_keys();

}  // namespace vaz
