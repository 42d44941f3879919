#include "app/host/page_address.hpp"

#include <gtest/gtest.h>

namespace vaz {
namespace {

// Only the page's own mark, as a whole part of the query, is carried; nothing else of the address.
TEST(PageAddress, ThePageLoadedAgainCarriesTheMarkOfABuildBeingEdited) {
  struct Case {
    const char* last_uri;
    const char* again_uri;
  };
  const Case cases[] = {
      {"vaz://app/index.html?editing", "vaz://app/index.html?page_stopped&editing"},
      {"vaz://app/index.html?a=1&editing=&b#x", "vaz://app/index.html?page_stopped&editing"},
      {"vaz://app/index.html", "vaz://app/index.html?page_stopped"},
      {"", "vaz://app/index.html?page_stopped"},
      {"vaz://app/index.html?editings&not_editing", "vaz://app/index.html?page_stopped"},
      {"vaz://app/index.html#?editing", "vaz://app/index.html?page_stopped"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.last_uri);
    EXPECT_EQ(page_stopped_uri("vaz://app/index.html?page_stopped", c.last_uri), c.again_uri);
  }
}

}  // namespace
}  // namespace vaz
