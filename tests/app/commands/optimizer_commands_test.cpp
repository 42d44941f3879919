/*
 * Runs the optimizer commands through invoke on a wiki holding one item, Cap (pageid 900, AC 3,
 * all classes, HEAD slot), and checks the build each answers or the error it gives.
 */
#include <gtest/gtest.h>

#include "engine/support/format.hpp"
#include "tests/app/commands/command_fixture.hpp"

namespace vaz {
namespace {

using testing::invoke;
using testing::ScopedEnv;
using testing::TempDir;

constexpr std::string_view kWiki = R"sql(
INSERT INTO items (pageid, name, ac) VALUES (900, 'Cap', 3);
INSERT INTO item_classes VALUES (900, 'ALL');
INSERT INTO item_slots VALUES (900, 'HEAD');
CREATE TABLE spell(id, name, page_title, duration_raw);
)sql";

// A level 20 warrior wearing item 5 on HEAD, an id this wiki does not hold.
constexpr std::string_view kBuild =
    R"({"name":"t","level":20,"classes":["war"],"race":null,"equipment":{"HEAD":5}})";

class OptimizerCommands : public testing::CommandHome {
 protected:
  OptimizerCommands() : CommandHome(kWiki) {}
};

TEST_F(OptimizerCommands, AnswerTheChangedBuild) {
  // optimize_gear puts Cap on HEAD, optimize_pet_gear leaves the player's HEAD 5 as it was, and
  // choose_for_me names its build after seed 12 and also equips Cap.
  const auto gear =
      invoke("optimize_gear", vaz::format(R"({{"build":{},"profile":"min-max"}})", kBuild));
  ASSERT_TRUE(gear) << gear.error();
  EXPECT_TRUE(gear->starts_with(R"({"name":"t","level":20,"classes":["war"],"race":null,)"
                                R"("equipment":{"HEAD":900},)"))
      << *gear;
  const auto pet =
      invoke("optimize_pet_gear", vaz::format(R"({{"build":{},"profile":"OPTIMAL"}})", kBuild));
  ASSERT_TRUE(pet) << pet.error();
  EXPECT_NE(pet->find(R"("equipment":{"HEAD":5},)"), std::string::npos) << *pet;
  const auto rolled = invoke(
      "choose_for_me", R"({"seed":12,"level":20,"classes":["WAR","CLR","PAL"],"enabledEras":[]})");
  ASSERT_TRUE(rolled) << rolled.error();
  EXPECT_TRUE(rolled->starts_with(R"({"name":"Random build #12","level":20,)"
                                  R"("classes":["WAR","CLR","PAL"],"race":null,)"
                                  R"("equipment":{"HEAD":900},)"))
      << *rolled;
}

TEST_F(OptimizerCommands, AnUnknownProfileIsRefusedWithItsWord) {
  // "OPTIMAL" is accepted above, but "optimal " with its trailing space is refused, and the error
  // repeats the word with the space.
  for (const char* command : {"optimize_gear", "optimize_pet_gear"}) {
    const auto reply =
        invoke(command, vaz::format(R"({{"build":{},"profile":"optimal "}})", kBuild));
    ASSERT_FALSE(reply) << command;
    EXPECT_EQ(reply.error(), "unknown optimize profile: optimal ") << command;
  }
  // A negative seed fails argument parsing for seed instead of rolling a build.
  const auto negative =
      invoke("choose_for_me", R"({"seed":-1,"level":20,"classes":[],"enabledEras":[]})");
  ASSERT_FALSE(negative);
  EXPECT_TRUE(negative.error().starts_with("invalid args `seed` for command `choose_for_me`: "))
      << negative.error();
}

}  // namespace
}  // namespace vaz
