#pragma once
// JSON kept as text in a database column: an AA's costs in wiki.db, the pet rule and a saved
// build's fields in builds.db.
#include <cstddef>
#include <string_view>

#include "app/platform/input_limit.hpp"
#include "engine/support/expected.hpp"
#include "engine/support/json_read.hpp"

namespace vaz {

// Nothing the program takes in (a build file, a request body) is larger than this, so neither is a
// JSON text it stores. A longer stored text is unreadable, like one that does not parse, so that
// one such value cannot make every load slow or exhaust memory.
inline constexpr size_t kMaxStoredJsonBytes = kMaxReadFileBytes;

// The stored text parsed, or the reason it is unreadable.
Result<Json> parse_stored_json(std::string_view text);

}  // namespace vaz
