#pragma once
// The per-launch key that every page call must carry: 128 random bits from the system, drawn once
// at start and known only to the page this process serves.
#include <string>
#include <string_view>

#include "engine/support/expected.hpp"

namespace vaz {

// 32 lower-case hex digits.
Result<std::string> new_launch_key();

// Compares in time that depends only on the expected key's length, so a caller cannot learn the
// key a digit at a time.
bool key_matches(std::string_view expected, std::string_view given);

}  // namespace vaz
