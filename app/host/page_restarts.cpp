/*
 * Keeps the times of recent page-process ends, drops those older than the span, and passes them
 * across a program restart as comma-separated steady-clock tick counts written by carried and read
 * back by from_carried.
 */
#include "app/host/page_restarts.hpp"

#include <charconv>

namespace vaz {

namespace {

using Ticks = PageRestarts::Clock::duration;

}  // namespace

PageRestarts PageRestarts::from_carried(std::string_view text, Clock::time_point now) {
  PageRestarts restarts;
  if (text.empty()) return restarts;
  for (size_t from = 0; from != std::string_view::npos;) {
    const auto comma = text.find(',', from);
    const std::string_view item = text.substr(from, comma - from);
    from = comma == std::string_view::npos ? comma : comma + 1;
    Ticks::rep ticks = 0;
    const auto [end, error] = std::from_chars(item.data(), item.data() + item.size(), ticks);
    const Clock::time_point at{Ticks(ticks)};
    const bool in_order = restarts.ends_.empty() || restarts.ends_.back() <= at;
    // Any bad item (empty as after a trailing comma, not a whole number, later than now, or out of
    // order) discards every end read so far.
    if (item.empty() || error != std::errc() || end != item.data() + item.size() || at > now ||
        !in_order) {
      return {};
    }
    restarts.ends_.push_back(at);
  }
  restarts.drop_before_span(now);
  // More than the limit would give up at once on any later end; the limit is all that counts.
  while (restarts.ends_.size() > size_t(kPageEndsBeforeGivingUp)) restarts.ends_.pop_front();
  return restarts;
}

bool PageRestarts::load_again_after_end(Clock::time_point now) {
  drop_before_span(now);
  ends_.push_back(now);
  // With a limit of 3, the third end within 60 seconds answers false.
  return !gives_up();
}

std::string PageRestarts::carried() const {
  std::string text;
  for (const auto at : ends_) {
    if (!text.empty()) text += ',';
    text += std::to_string(at.time_since_epoch().count());
  }
  return text;
}

// An end exactly 60 seconds before now already falls out of the span.
void PageRestarts::drop_before_span(Clock::time_point now) {
  while (!ends_.empty() && now - ends_.front() >= kPageEndsSpan) ends_.pop_front();
}

}  // namespace vaz
