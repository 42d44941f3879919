// The reference commands through the dispatcher: which answer an empty request without wiki.db
// and which open it first.
#include <gtest/gtest.h>

#include "app/dispatch/dispatcher.hpp"
#include "tests/app/db/db_fixture.hpp"

namespace vaz {
namespace {

using testing::ScopedEnv;
using testing::TempDir;

// The args must parse as JSON, because the parse result is dereferenced without a check. An absent
// dispatch result means the name is not registered, and it becomes the failure "no such command".
Reply invoke(std::string_view name, std::string_view args) {
  const Json payload = *parse_json(args);
  auto reply = dispatch(name, Payload{&payload});
  if (!reply) return fail("no such command");
  return *reply;
}

TEST(ReferenceCommands, EmptyRequestsAndAMissingDatabase) {
  TempDir dir;
  // The path names a file in a fresh temporary directory that nothing creates, so any command that
  // must open the database has nothing to open.
  ScopedEnv wiki("VAZ_WIKI_DB", (dir / "missing.db").string());
  struct Case {
    std::string_view name, args, answer;  // an empty answer: the call fails
  };
  const Case cases[] = {
      {"spell_icons", R"({"ids":[]})", "{}"},
      {"focus_client", R"({"ids":[]})", "[]"},
      {"focus_details", R"({"ids":[]})", "[]"},
      {"query_spells", R"({"classes":[],"level":60})", ""},
      {"spell_icons", R"({"ids":[1]})", ""},
      {"spell_lines", "{}", ""},
      {"focus_effects", "{}", ""},
      {"focus_client", R"({"ids":[1]})", ""},
      {"focus_details", R"({"ids":[1]})", ""},
      {"spell_info", R"({"id":1})", ""},
      {"exaltation_effects", "{}", ""},
      {"query_skills", R"({"classes":[]})", ""},
  };
  for (const Case& c : cases) {
    auto reply = invoke(c.name, c.args);
    if (c.answer.empty()) {
      ASSERT_FALSE(reply) << c.name;
      // A failure must come from the command itself and not from invoke, so each failing case also
      // shows that its name is registered.
      EXPECT_NE(reply.error(), "no such command") << c.name;
    } else {
      ASSERT_TRUE(reply) << c.name << ": " << reply.error();
      EXPECT_EQ(*reply, c.answer) << c.name;
    }
  }
}

}  // namespace
}  // namespace vaz
