#pragma once
// Paths with a NUL character in them. The system reads a path only up to its first NUL, so such a
// path would quietly stand for a shorter one: it names no file or folder of its own, and every
// use of it is refused with one text.
#include <string_view>

namespace vaz {

inline constexpr std::string_view kPathHasNul = "the path contains a NUL character";
// A link is read by the system the same way.
inline constexpr std::string_view kLinkHasNul = "the link contains a NUL character";

inline bool has_nul(std::string_view path) {
  return path.find('\0') != std::string_view::npos;
}

}  // namespace vaz
