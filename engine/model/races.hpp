#pragma once
// Whether a build's race may use an item, from the item's race restriction list.
#include <optional>
#include <string>
#include <string_view>

#include "engine/support/text_list.hpp"

namespace vaz {

// Entries are race codes or full names compared ASCII case-insensitively, plus three markers found
// anywhere in the list and honoured in this order: "NONE" (no restriction), "except" (the list
// names the races that may NOT use the item), "ALL". A build without a race, or an item without a
// list, is always allowed.
bool race_allowed(const TextList& item_races, std::optional<std::string_view> race);

}  // namespace vaz
