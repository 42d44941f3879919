#include "app/gamefiles/tier_suffix.hpp"

#include "app/gamefiles/client_lines.hpp"
#include "engine/support/text.hpp"

namespace vaz {

TierSplit split_tier_suffix(std::string_view name) {
  const auto mark = name.rfind(" +");
  if (mark != std::string_view::npos) {
    const auto digits = name.substr(mark + 2);
    // parse_plain_u32 would take a second "+"; the suffix is digits only.
    if (!digits.starts_with('+')) {
      if (auto tier = parse_plain_u32(digits)) {
        return {std::string(trim_unicode_whitespace(name.substr(0, mark))), *tier};
      }
    }
  }
  return {std::string(trim_unicode_whitespace(name)), 0};
}

}  // namespace vaz
