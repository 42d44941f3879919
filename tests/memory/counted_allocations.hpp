#pragma once
// The bytes this program's operator new has handed out and not yet taken back, counted for every
// allocation (so it also holds under the address sanitizer, which keeps the heap its own way).
#include <cstddef>

namespace vaz::testing {

std::size_t live_bytes();
// From now on, the most bytes live at once.
void restart_peak();
std::size_t peak_bytes();

// The most bytes live at once while `work` ran, beyond those live before it started.
template <class Work>
std::size_t peak_bytes_during(Work&& work) {
  restart_peak();
  const std::size_t before = live_bytes();
  work();
  return peak_bytes() - before;
}

}  // namespace vaz::testing
