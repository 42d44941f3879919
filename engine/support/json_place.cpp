#include "engine/support/json_place.hpp"

#include <algorithm>

#include "engine/support/json_writer.hpp"

namespace vaz {

namespace {

bool plain_key(std::string_view key) {
  return !key.empty() && std::ranges::all_of(key, [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-';
  });
}

}  // namespace

void JsonPlace::spell(std::string& out) const {
  if (!parent_) {
    out += key_;
    return;
  }
  parent_->spell(out);
  if (is_element_) {
    out += '[' + std::to_string(index_) + ']';
  } else if (plain_key(key_)) {
    // The document's own members are named bare when the document has no name.
    if (!out.empty()) out += '.';
    out += key_;
  } else {
    // A key with blanks, dots or quotes in it is shown as the JSON text it was written as.
    out += '[';
    append_escaped(out, key_);
    out += ']';
  }
}

std::string JsonPlace::named(std::string_view message) const {
  if (!parent_) return std::string(message);
  std::string place;
  spell(place);
  return "`" + place + "`: " + std::string(message);
}

std::unexpected<std::string> JsonPlace::fail(std::string_view message) const {
  return std::unexpected(named(message));
}

}  // namespace vaz
