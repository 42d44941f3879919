#include <gtest/gtest.h>

#include "app/db/snapshot.hpp"
#include "app/dispatch/dispatcher.hpp"
#include "engine/support/format.hpp"
#include "tests/app/db/db_fixture.hpp"

namespace vaz {
namespace {

using testing::ScopedEnv;
using testing::TempDir;

constexpr std::string_view kWiki = R"sql(
CREATE TABLE items(pageid, name, slot, ac, dmg, atk_delay, weapon_skill, haste_pct, worn_effect, focus_effect,
  click_effect, era, icon_id, flags, merchant_value);
CREATE TABLE item_classes(pageid, class);
CREATE TABLE item_stats(pageid, stat, value);
CREATE TABLE item_races(pageid, race);
CREATE TABLE item_slots(pageid, slot);
INSERT INTO items (pageid, name, ac) VALUES (900, 'Cap', 3);
INSERT INTO item_classes VALUES (900, 'ALL');
INSERT INTO item_slots VALUES (900, 'HEAD');
CREATE TABLE spell(id, name, page_title, duration_raw);
)sql";

constexpr std::string_view kBuild =
    R"({"name":"t","level":20,"classes":["war"],"race":null,"equipment":{"HEAD":5}})";

Result<std::string> invoke(std::string_view command, const std::string& args) {
  const Json payload = *parse_json(args);
  auto reply = dispatch(command, Payload{&payload});
  if (!reply) return fail("no such command");
  return *reply;
}

class OptimizerCommands : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(reload_snapshot()); }

  TempDir dir_;
  ScopedEnv wiki_{"VAZ_WIKI_DB", testing::write_db(dir_ / "wiki.db", kWiki).string()};
  ScopedEnv store_{"VAZ_BUILDS_DB", (dir_ / "builds.db").string()};
};

TEST_F(OptimizerCommands, AnswerTheChangedBuild) {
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
  for (const char* command : {"optimize_gear", "optimize_pet_gear"}) {
    const auto reply =
        invoke(command, vaz::format(R"({{"build":{},"profile":"optimal "}})", kBuild));
    ASSERT_FALSE(reply) << command;
    EXPECT_EQ(reply.error(), "unknown optimize profile: optimal ") << command;
  }
  const auto negative =
      invoke("choose_for_me", R"({"seed":-1,"level":20,"classes":[],"enabledEras":[]})");
  ASSERT_FALSE(negative);
  EXPECT_TRUE(negative.error().starts_with("invalid args `seed` for command `choose_for_me`: "))
      << negative.error();
}

}  // namespace
}  // namespace vaz
