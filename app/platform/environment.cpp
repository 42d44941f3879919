/*
 * Reads with getenv; an empty or non-UTF-8 value yields nothing, any other a copy.
 */
#include "app/platform/environment.hpp"

#include <glib.h>

#include <cstdlib>

namespace vaz {

std::optional<std::string> env_text(const char* name) {
  const char* value = std::getenv(name);
  if (!value || *value == '\0') return std::nullopt;
  if (!g_utf8_validate(value, -1, nullptr)) return std::nullopt;
  return std::string(value);
}

}  // namespace vaz
