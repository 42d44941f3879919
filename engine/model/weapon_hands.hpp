#pragma once
// Whether a weapon needs both hands, read from its weapon skill ("2H Slashing").
#include <string_view>

#include "engine/model/item.hpp"

namespace vaz {

inline constexpr std::string_view TWO_HANDED_PREFIX = "2H";

// The weapon skill, without surrounding white space and with ASCII letters upper-cased, begins
// with 2H. An item without a weapon skill is not two-handed.
bool is_two_handed(const Item& item);

}  // namespace vaz
