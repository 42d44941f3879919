/*
 * Checks the text's length against kMaxStoredJsonBytes first, so a longer text fails without being
 * parsed.
 */
#include "app/db/stored_json.hpp"

#include "engine/support/format.hpp"

namespace vaz {

Result<Json> parse_stored_json(std::string_view text) {
  if (text.size() > kMaxStoredJsonBytes) {
    return fail(vaz::format("stored JSON longer than {} MiB", kMaxStoredJsonBytes >> 20));
  }
  return parse_json(text);
}

}  // namespace vaz
