#pragma once
// Whether an item's era is among the build's enabled eras.
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vaz {

// An item without an era, or a build with no enabled eras (meaning every era), always passes;
// otherwise the era must be listed byte for byte.
bool era_enabled(std::optional<std::string_view> era, std::span<const std::string> enabled);

}  // namespace vaz
