#include "app/host/page_restarts.hpp"

namespace vaz {

bool PageRestarts::load_again_after_end(Clock::time_point now) {
  while (!ends_.empty() && now - ends_.front() >= kPageEndsSpan) ends_.pop_front();
  ends_.push_back(now);
  return ends_.size() < size_t(kPageEndsBeforeGivingUp);
}

}  // namespace vaz
