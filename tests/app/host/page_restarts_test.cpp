#include "app/host/page_restarts.hpp"

#include <gtest/gtest.h>

#include <string>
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

// The program started again after each end carries the ends over: the limit holds across starts,
// and ends that have left the span by the new start no longer count.
TEST(PageRestarts, TheLimitHoldsAcrossNewStartsOfTheProgram) {
  const auto start = PageRestarts::Clock::now();
  PageRestarts restarts;
  std::vector<bool> again;
  for (int at = 0; at < kPageEndsBeforeGivingUp; ++at) {
    again.push_back(restarts.load_again_after_end(start + seconds(at)));
    restarts = PageRestarts::from_carried(restarts.carried(), start + seconds(at));
    EXPECT_TRUE(restarts.any_ended());
  }
  EXPECT_EQ(again, (std::vector<bool>{true, true, false}));
  EXPECT_TRUE(restarts.gives_up());

  const auto later = PageRestarts::from_carried(restarts.carried(), start + seconds(61));
  EXPECT_FALSE(later.gives_up()) << "an end that left the span still counts";
  EXPECT_TRUE(later.any_ended());
}

// Only a text the program wrote carries ends; anything else is no end at all.
TEST(PageRestarts, ATextThatIsNoListOfPastEndsCarriesNone) {
  const auto now = PageRestarts::Clock::now();
  const auto ticks = [&](seconds before) {
    return std::to_string((now - before).time_since_epoch().count());
  };
  const std::string past = ticks(seconds(2)), recent = ticks(seconds(1));
  for (const std::string& text :
       {std::string(), std::string("x"), past + ",", "," + past, past + ",,", past + "x",
        " " + past, "-" + past, recent + "," + past, ticks(seconds(-5)),
        std::string("99999999999999999999999999")}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(PageRestarts::from_carried(text, now).any_ended());
  }
  EXPECT_TRUE(PageRestarts::from_carried(past + "," + recent, now).any_ended());
}

}  // namespace
}  // namespace vaz
