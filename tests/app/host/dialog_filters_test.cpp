/*
 * Checks that extension_pattern turns an extension into a glob that matches names ending in that
 * extension in any letter case, with "*" matching any name. It must refuse empty input, glob
 * metacharacters and path separators, which would widen what the dialog shows.
 */
#include "app/host/dialog_filters.hpp"

#include <fnmatch.h>
#include <gtest/gtest.h>

namespace vaz {
namespace {

TEST(DialogFilters, MatchExtensionsInEitherCase) {
  struct Case {
    std::string_view extension, name;
    bool matches;
  };
  constexpr Case cases[] = {
      {"json", "build.json", true},
      {"json", "BUILD.JSON", true},
      {"json", "build.Json", true},
      {"json", "build.jsonx", false},
      {"json", "json", false},
      {"txt", "spells_us.TXT", true},
      {"vazbuild.json", "a.VazBuild.JSON", true},
      {"vazbuild.json", "a.json", false},
      {"ini", "vaz_Char_server.ini", true},
      {"*", "anything", true},
  };
  for (const auto& c : cases) {
    const auto pattern = extension_pattern(c.extension);
    ASSERT_TRUE(pattern) << c.extension;
    // With flags 0, fnmatch compares case-sensitively, so matching "BUILD.JSON" depends on the
    // pattern itself covering both cases.
    EXPECT_EQ(fnmatch(pattern->c_str(), std::string(c.name).c_str(), 0) == 0, c.matches)
        << *pattern << " on " << c.name;
  }
}

TEST(DialogFilters, RefuseExtensionsThatWouldWidenTheFilter) {
  for (std::string_view bad : {"", "j*", "?", "[a]", "a/b", "x\\y"}) {
    EXPECT_FALSE(extension_pattern(bad)) << bad;
  }
}

}  // namespace
}  // namespace vaz
