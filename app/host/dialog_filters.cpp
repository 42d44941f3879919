/*
 * Builds a case-insensitive GTK glob from one file extension by bracketing each ASCII letter with
 * both of its cases.
 */
#include "app/host/dialog_filters.hpp"

#include "engine/support/text.hpp"

namespace vaz {

std::optional<std::string> extension_pattern(std::string_view extension) {
  if (extension == "*") return std::string("*");
  if (extension.empty()) return std::nullopt;
  std::string pattern = "*.";
  for (const char c : extension) {
    const auto u = static_cast<unsigned char>(c);
    // Glob metacharacters, path separators and control bytes reject the whole extension rather
    // than being escaped.
    if (c == '*' || c == '?' || c == '[' || c == ']' || c == '\\' || c == '/' || u < 0x20) {
      return std::nullopt;
    }
    if (ascii_is_alpha(c)) {
      pattern += '[';
      pattern += ascii_lower(c);
      pattern += ascii_upper(c);
      pattern += ']';
    } else {
      pattern += c;
    }
  }
  return pattern;
}

}  // namespace vaz
