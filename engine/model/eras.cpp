/*
 * Looks the era up by exact string match in the enabled list, after letting absent eras and empty
 * lists pass.
 */
#include "engine/model/eras.hpp"

#include <algorithm>

namespace vaz {

bool era_enabled(std::optional<std::string_view> era, std::span<const std::string> enabled) {
  if (!era || enabled.empty()) return true;
  return std::ranges::find(enabled, *era) != enabled.end();
}

}  // namespace vaz
