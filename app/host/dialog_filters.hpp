#pragma once
// The page's file-dialog filters in the form GTK's file chooser takes.
#include <optional>
#include <string>
#include <string_view>

namespace vaz {

// A glob that matches names ending in ".<extension>" in any letter case ("json" gives
// "*.[jJ][sS][oO][nN]"); "*" matches every file. Nothing for an extension that is empty or holds
// glob characters, so a page cannot widen a filter by accident.
std::optional<std::string> extension_pattern(std::string_view extension);

}  // namespace vaz
