#include "app/host/page_restarts.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace vaz {
namespace {

using std::chrono::seconds;

struct Case {
  const char* name;
  std::vector<int> ends;  // seconds after the start at which the page's process ended
  std::vector<bool> again;
};

// Only the ends within the span count: a page that ends now and then is always loaded again.
TEST(PageRestarts, GivesUpOnlyWhenThePageEndsTooOftenWithinTheSpan) {
  static_assert(kPageEndsBeforeGivingUp == 3 && kPageEndsSpan == seconds(60));
  const std::vector<Case> cases = {
      {"three quick ends", {0, 1, 2}, {true, true, false}},
      {"the oldest end leaves the span", {0, 30, 60, 61}, {true, true, true, false}},
      {"one end a minute", {0, 60, 120, 180, 240}, {true, true, true, true, true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PageRestarts restarts;
    const auto start = PageRestarts::Clock::now();
    std::vector<bool> again;
    for (const int at : c.ends) again.push_back(restarts.load_again_after_end(start + seconds(at)));
    EXPECT_EQ(again, c.again);
  }
}

TEST(PageRestarts, TryingAgainStartsTheCountAfresh) {
  PageRestarts restarts;
  const auto start = PageRestarts::Clock::now();
  for (int at = 0; at < kPageEndsBeforeGivingUp; ++at)
    (void)restarts.load_again_after_end(start + seconds(at));
  restarts.forget();
  EXPECT_TRUE(restarts.load_again_after_end(start + seconds(3)));
  EXPECT_TRUE(restarts.load_again_after_end(start + seconds(4)));
  EXPECT_FALSE(restarts.load_again_after_end(start + seconds(5)));
}

}  // namespace
}  // namespace vaz
