#pragma once
// How often the window loads its page again after the page's process ended. A process that ends
// at every start (a broken graphics driver, a system that kills it) would otherwise be started
// again without end, keeping the machine busy and the window flickering; after a few ends in a
// short time the window gives up until the user asks it to try again.
#include <chrono>
#include <deque>
#include <string>
#include <string_view>

namespace vaz {

// The page is given up when its process has ended this many times within the span.
inline constexpr int kPageEndsBeforeGivingUp = 3;
inline constexpr std::chrono::seconds kPageEndsSpan{60};

class PageRestarts {
 public:
  // The system's monotonic clock, which runs on unchanged when the program starts itself again
  // in the same process, so the ends it carries over keep their times.
  using Clock = std::chrono::steady_clock;

  // The ends written by `carried()` in the program that started this one again; a text that is
  // not one (a hand-made variable, an end in the future) counts as no end at all.
  [[nodiscard]] static PageRestarts from_carried(std::string_view text, Clock::time_point now);

  // Notes that the page's process ended at `now`; answers whether the page is loaded again.
  [[nodiscard]] bool load_again_after_end(Clock::time_point now);

  // The user asked for the page again: earlier ends no longer count against it.
  void forget() { ends_.clear(); }

  bool any_ended() const { return !ends_.empty(); }
  bool gives_up() const { return ends_.size() >= size_t(kPageEndsBeforeGivingUp); }

  // The ends within the span as a text, for a new start of the program to take over.
  [[nodiscard]] std::string carried() const;

 private:
  void drop_before_span(Clock::time_point now);

  std::deque<Clock::time_point> ends_;  // within the span, oldest first
};

}  // namespace vaz
