#pragma once
// A short digest of a text that is the same in every run and build (unlike std::hash), for names
// that must stay apart when they are cut to fit.
#include <cstdint>
#include <string_view>

namespace vaz {

// FNV-1a, 64 bits.
constexpr uint64_t fnv1a_64(std::string_view text) {
  uint64_t hash = 0xcbf29ce484222325;
  for (const char c : text) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3;
  }
  return hash;
}

}  // namespace vaz
