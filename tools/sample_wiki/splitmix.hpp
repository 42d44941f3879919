#pragma once
// The large profile's one source of randomness: SplitMix64 from a fixed seed, so every run
// writes the same file.
#include <cstdint>
#include <span>

namespace vaz::sample_wiki {

class SplitMix64 {
 public:
  explicit SplitMix64(uint64_t seed) : state_(seed) {}

  uint64_t next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Uniform in [lo, hi]; the tiny modulo bias does not matter for test data.
  int between(int lo, int hi) {
    return lo + static_cast<int>(next() % static_cast<uint64_t>(hi - lo + 1));
  }
  bool chance(int percent) { return between(1, 100) <= percent; }
  template <class T>
  const T& pick(std::span<const T> values) {
    return values[next() % values.size()];
  }

 private:
  uint64_t state_;
};

}  // namespace vaz::sample_wiki
