#include "app/gamefiles/client_file_version.hpp"

#include "app/gamefiles/decoding.hpp"
#include "app/platform/content_digest.hpp"

namespace vaz {

namespace {

constexpr char kSeparator = ':';

}  // namespace

// The path as the answer's JSON text carries it, so that the version the page sends back is the
// one made here.
std::string client_file_version(const std::filesystem::path& path, std::string_view bytes) {
  return content_digest(bytes) + kSeparator + lossy_utf8(path.string());
}

HeldVersion held_version(const std::optional<std::string>& held, const std::filesystem::path& path,
                         std::string_view bytes) {
  if (!held) return HeldVersion::other;
  if (*held == client_file_version(path, bytes)) return HeldVersion::current;
  // The digest has a fixed length and no separator in it, so the path is all after the first one.
  const auto separator = held->find(kSeparator);
  if (separator != std::string::npos && held->substr(separator + 1) == lossy_utf8(path.string())) {
    return HeldVersion::outdated;
  }
  return HeldVersion::other;
}

}  // namespace vaz
