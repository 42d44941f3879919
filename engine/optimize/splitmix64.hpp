#pragma once
// The random build's generator: SplitMix64 over one 64-bit state, so a seed always rolls the same
// sequence on every machine.
#include <cstdint>

namespace vaz {

class SplitMix64 {
 public:
  explicit constexpr SplitMix64(uint64_t seed) : state_(seed) {}

  // One draw; unsigned arithmetic wraps, which is the generator's definition.
  constexpr uint64_t next() {
    state_ += 0x9E3779B97F4A7C15ull;
    uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }

 private:
  uint64_t state_;
};

}  // namespace vaz
