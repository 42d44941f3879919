#pragma once
// What an Exaltation candidate is worth to a profile, and the focus family that keeps two ranks of
// one focus from both being socketed.
#include <string>
#include <string_view>

#include "engine/model/game_data.hpp"
#include "engine/optimize/profile.hpp"
#include "engine/resolve/augment_sources.hpp"

namespace vaz {

// FOCUS, CLICK and PROC effects by keywords of their name; WORN effects by scoring their spell's
// stat effects as an item; any other socket 0.
double item_effect_value(const AugmentSource& candidate, OptimizeProfile profile,
                         const ClassGroupFlags& flags, const GameData& data);
// The same value from the parts of a candidate it reads.
double effect_value(std::string_view socket, std::string_view effect_name,
                    std::optional<int64_t> spell_id, OptimizeProfile profile,
                    const ClassGroupFlags& flags, const GameData& data);

// The name without its trailing rank (digits, blanks, capital I and V at the end), trimmed:
// "Affliction Haste IV" and "Affliction Haste III" are both "Affliction Haste".
std::string focus_family_name(std::string_view effect_name);

}  // namespace vaz
