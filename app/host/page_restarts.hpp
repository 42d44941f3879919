#pragma once
// How often the window loads its page again after the page's process ended. A process that ends
// at every start (a broken graphics driver, a system that kills it) would otherwise be started
// again without end, keeping the machine busy and the window flickering; after a few ends in a
// short time the window gives up until the user asks it to try again.
#include <chrono>
#include <deque>

namespace vaz {

// The page is given up when its process has ended this many times within the span.
inline constexpr int kPageEndsBeforeGivingUp = 3;
inline constexpr std::chrono::seconds kPageEndsSpan{60};

class PageRestarts {
 public:
  using Clock = std::chrono::steady_clock;

  // Notes that the page's process ended at `now`; answers whether the page is loaded again.
  [[nodiscard]] bool load_again_after_end(Clock::time_point now);

  // The user asked for the page again: earlier ends no longer count against it.
  void forget() { ends_.clear(); }

 private:
  std::deque<Clock::time_point> ends_;  // within the span, oldest first
};

}  // namespace vaz
