/*
 * Hashes the whole string in one update with GLib's checksum, freed on every path by the
 * unique_ptr.
 */
#include "app/platform/content_digest.hpp"

#include <glib.h>

#include <memory>

namespace vaz {

std::string content_digest(std::string_view bytes) {
  const std::unique_ptr<GChecksum, decltype(&g_checksum_free)> sum(
      g_checksum_new(G_CHECKSUM_SHA256), g_checksum_free);
  g_checksum_update(sum.get(), reinterpret_cast<const guchar*>(bytes.data()),
                    static_cast<gssize>(bytes.size()));
  // The text belongs to the checksum, so it is copied before the free.
  return g_checksum_get_string(sum.get());
}

}  // namespace vaz
