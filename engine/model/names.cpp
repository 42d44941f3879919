#include "engine/model/names.hpp"

#include "engine/support/text.hpp"

namespace vaz {

std::string normalize_name_key(std::string_view name) {
  std::string joined;
  joined.reserve(name.size());
  for (std::string_view piece : split_unicode_whitespace(name)) {
    if (!joined.empty()) joined.push_back(' ');
    joined.append(piece);
  }
  // The backtick and apostrophe are single ASCII bytes, which never occur inside a multi-byte
  // UTF-8 sequence, so swapping bytes is safe.
  for (char& c : joined) {
    if (c == '`') c = '\'';
  }
  return unicode_lower(joined);
}

}  // namespace vaz
