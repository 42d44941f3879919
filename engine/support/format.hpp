#pragma once
// Text formatting for messages. The standard library of our compiler has no <format> yet, so
// messages use the fmt library, whose syntax is the same.
#include <fmt/format.h>
#include <fmt/ranges.h>

namespace vaz {
using fmt::format;
}  // namespace vaz
