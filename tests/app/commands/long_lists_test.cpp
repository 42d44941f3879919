// Commands that look a list up in wiki.db answer for a list as long as any request may carry,
// far past SQLite's cap on one statement's parameters, exactly as for the same values given once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/support/format.hpp"
#include "tests/app/commands/command_fixture.hpp"
#include "tests/app/db/worlds.hpp"

namespace vaz {
namespace {

using testing::invoke;
using testing::ScopedEnv;

// Past the 250,000 parameters a statement may have.
constexpr int kLongList = 400'000;

struct ListCall {
  std::string command;
  std::string before;               // the arguments up to the list
  std::vector<std::string> values;  // JSON values that find something
  std::string absent;               // a JSON value that finds nothing, `{}` taking a number
  std::string after = "}";
};

// The values, then as many absent ones as make the list long, then the values again.
std::string long_args(const ListCall& c) {
  std::string list;
  for (const std::string& v : c.values) list += (list.empty() ? "" : ",") + v;
  std::string args = c.before + list;
  for (int i = 0; i < kLongList; ++i) {
    args += ',';
    args += vaz::format(fmt::runtime(c.absent), i);
  }
  return args + "," + list + c.after;
}

std::string short_args(const ListCall& c) {
  std::string list;
  for (const std::string& v : c.values) list += (list.empty() ? "" : ",") + v;
  return c.before + list + c.after;
}

TEST(LongLists, AnswerAsTheSameValuesGivenOnce) {
  ScopedEnv wiki("VAZ_WIKI_DB", testing::sample_world().string());
  const ListCall calls[] = {
      {"spell_details", R"({"ids":[)", {"1003", "1001", "1002"}, "-{}", "]}"},
      {"spell_icons", R"({"ids":[)", {"1003", "1001"}, "-{}", "]}"},
      {"focus_client", R"({"ids":[)", {"2003", "2001", "2002"}, "-{}", "]}"},
      {"focus_details", R"({"ids":[)", {"2002", "2001"}, "-{}", "]}"},
      {"query_spells", R"({"level":60,"classes":[)", {R"("CLR")", R"("WAR")"}, R"("X{}")", "]}"},
      {"query_skills", R"({"classes":[)", {R"("WAR")", R"("CLR")"}, R"("X{}")", "]}"},
      {"farm_list", R"({"itemNames":[)", {R"("Tarnished Signet")"}, R"("no item {}")", "]}"},
  };
  for (const auto& c : calls) {
    const auto once = invoke(c.command, short_args(c));
    ASSERT_TRUE(once) << c.command << ": " << once.error();
    ASSERT_GT(once->size(), 2u) << c.command << " finds nothing in the sample world";
    const auto long_answer = invoke(c.command, long_args(c));
    ASSERT_TRUE(long_answer) << c.command << ": " << long_answer.error();
    EXPECT_EQ(*long_answer, *once) << c.command;
  }
}

}  // namespace
}  // namespace vaz
