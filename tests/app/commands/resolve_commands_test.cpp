/*
 * Runs resolve_build through the command fixture over a small wiki world. It checks the head of
 * the resolved build, one stat's breakdown, the equipment haste and the equipped names and icons,
 * and then that a missing or undecodable build is refused as an argument error. The SQL below goes
 * to the CommandHome base, which gtest builds anew for each test.
 */
#include <gtest/gtest.h>

#include "tests/app/commands/command_fixture.hpp"

namespace vaz {
namespace {

using testing::ScopedEnv;
using testing::TempDir;

// Item 1200 is a WAR sword with STR 12, haste 21 and icon 77. Item 900 is wearable by all classes
// and has NULL armour, haste and icon. The Troll's base STR is 108, and the spell table is created
// empty.
constexpr std::string_view kWiki = R"sql(
INSERT INTO items (pageid, name, ac, haste_pct, icon_id) VALUES (1200, 'Rusty Sword', 4, 21, 77), (900, 'Cap', NULL, NULL, NULL);
INSERT INTO item_classes VALUES (1200, 'WAR'), (900, 'ALL');
INSERT INTO item_stats VALUES (1200, 'STR', 12);
INSERT INTO item_slots VALUES (1200, 'PRIMARY'), (900, 'HEAD');
CREATE TABLE spell(id, name, page_title, duration_raw);
CREATE TABLE race(id, name);
CREATE TABLE race_base_stats(race_id, stat, value);
INSERT INTO race VALUES (1, 'Troll');
INSERT INTO race_base_stats VALUES (1, 'STR', 108);
)sql";

Result<std::string> invoke(std::string_view args) {
  return testing::invoke("resolve_build", args);
}

class ResolveCommand : public testing::CommandHome {
 protected:
  ResolveCommand() : CommandHome(kWiki) {}
};

TEST_F(ResolveCommand, AnswersTheResolvedBuildOfTheSnapshot) {
  const auto reply =
      invoke(R"({"build":{"name":"t","level":20,"classes":["war"],"race":"Troll",)"
             R"("equipment":{"PRIMARY":1200,"HEAD":900},"equipment_tiers":{"PRIMARY":2}}})");
  ASSERT_TRUE(reply) << reply.error();
  EXPECT_TRUE(reply->starts_with(
      R"({"classes":["WAR"],"level":20,"race":"Troll","wearable_item_count":2,)"))
      << *reply;
  // STR 108 + 12, tier 2 → floor(12 + 2.4) = 14.
  EXPECT_NE(reply->find(
                R"("STR":{"base":108,"equipment":12,"tier_bonus":2,"item_effects":0.0,"buffs":0.0,)"
                R"("raw_total":122.0,"capped_total":122.0,"over_cap":0.0,)"),
            std::string::npos)
      << *reply;
  EXPECT_NE(reply->find(R"("equipment_haste_pct":23,)"), std::string::npos);
  // Cap is named but has no icon entry, since its icon_id is NULL.
  EXPECT_NE(reply->find(R"("equipped_item_names":{"900":"Cap","1200":"Rusty Sword"},)"
                        R"("equipped_item_icons":{"1200":77},)"),
            std::string::npos);
}

// "{}" has no build at all, and the second build fails with level -1. Both errors share a prefix
// that names the argument and the command; the text after it is not checked.
TEST_F(ResolveCommand, ABuildThatDoesNotDecodeIsAnArgumentError) {
  const auto missing = invoke("{}");
  ASSERT_FALSE(missing);
  EXPECT_TRUE(missing.error().starts_with("invalid args `build` for command `resolve_build`: "))
      << missing.error();
  const auto bad = invoke(R"({"build":{"name":"t","level":-1,"classes":[]}})");
  ASSERT_FALSE(bad);
  EXPECT_TRUE(bad.error().starts_with("invalid args `build` for command `resolve_build`: "))
      << bad.error();
}

}  // namespace
}  // namespace vaz
