/*
 * Draws the launch key from the kernel's random source and compares a given key against it without
 * stopping at the first differing character.
 */
#include "app/host/launch_key.hpp"

#include <sys/random.h>

#include <array>
#include <cerrno>
#include <cstring>

namespace vaz {

Result<std::string> new_launch_key() {
  std::array<unsigned char, 16> bytes{};
  size_t filled = 0;
  // getrandom may fill fewer bytes than asked or be interrupted; the loop retries and appends
  // until all 16 are filled.
  while (filled < bytes.size()) {
    const ssize_t got = getrandom(bytes.data() + filled, bytes.size() - filled, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      return fail(std::string("the system gave no random bytes for the launch key: ") +
                  std::strerror(errno));
    }
    filled += size_t(got);
  }
  constexpr std::string_view kHex = "0123456789abcdef";
  std::string key;
  for (unsigned char b : bytes) {
    // High nibble first: byte 0x3c becomes "3c", so 16 bytes give 32 digits.
    key += kHex[b >> 4];
    key += kHex[b & 15];
  }
  return key;
}

bool key_matches(std::string_view expected, std::string_view given) {
  unsigned char diff = given.size() == expected.size() ? 0 : 1;
  for (size_t i = 0; i < expected.size(); ++i) {
    const unsigned char g = i < given.size() ? static_cast<unsigned char>(given[i]) : 0;
    diff |= static_cast<unsigned char>(g ^ static_cast<unsigned char>(expected[i]));
  }
  return !expected.empty() && diff == 0;
}

}  // namespace vaz
