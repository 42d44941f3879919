#pragma once
// The program's name, version and reverse-DNS application id, set once in the top-level
// CMakeLists.txt, which hands them to the compiler as VAZ_PRODUCT_TITLE, VAZ_VERSION and VAZ_APP_ID
// (string literals, so they also join other literals at compile time).
#include <string_view>

namespace vaz {

inline constexpr std::string_view kProductTitle = VAZ_PRODUCT_TITLE;
inline constexpr std::string_view kProductVersion = VAZ_VERSION;
inline constexpr std::string_view kAppId = VAZ_APP_ID;

}  // namespace vaz
