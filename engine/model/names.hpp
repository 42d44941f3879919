#pragma once
// The name key that matches item and spell names across game data, the game client's files and
// the catalog of known items, whatever their spacing, backticks or letter case.
#include <string>
#include <string_view>

namespace vaz {

// Backticks become apostrophes, runs of Unicode white space become one blank with none at either
// end, and the result is lower-cased with full Unicode case mapping.
std::string normalize_name_key(std::string_view name);

}  // namespace vaz
