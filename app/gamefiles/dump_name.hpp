#pragma once
// The character named by an inventory dump's file name (Bob_Qeynos-Inventory.txt → Bob).
#include <optional>
#include <string>
#include <string_view>

namespace vaz {

// From the last path component: one ".txt" removed, then every trailing "-Inventory", then every
// trailing "-inventory"; the text before the first "_", trimmed. Empty gives none.
std::optional<std::string> duvazezoz_from_dump_name(std::string_view name_or_path);

}  // namespace vaz
