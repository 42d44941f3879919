#pragma once
// The program's name and version, set once in the top-level CMakeLists.txt, which hands them to
// the compiler as VAZ_PRODUCT_TITLE and VAZ_VERSION (string literals, so they also join other
// literals at compile time).
#include <string_view>

namespace vaz {

inline constexpr std::string_view kProductTitle = VAZ_PRODUCT_TITLE;
inline constexpr std::string_view kProductVersion = VAZ_VERSION;

}  // namespace vaz
