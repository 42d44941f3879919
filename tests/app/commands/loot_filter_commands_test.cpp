#include <gtest/gtest.h>

#include "app/db/snapshot.hpp"
#include "app/dispatch/dispatcher.hpp"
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
INSERT INTO items (pageid, name, slot, icon_id) VALUES (12, 'Alpha Cap', 'HEAD', 120), (40, 'Cap', NULL, NULL);
)sql";

Result<std::string> invoke(std::string_view name, std::string_view args = "{}") {
  const Json payload = *parse_json(args);
  auto reply = dispatch(name, Payload{&payload});
  if (!reply) return fail("no such command");
  return *reply;
}

class LootFilterCommands : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(reload_snapshot()); }

  TempDir dir_;
  ScopedEnv wiki_{"VAZ_WIKI_DB", testing::write_db(dir_ / "wiki.db", kWiki).string()};
  ScopedEnv store_{"VAZ_BUILDS_DB", (dir_ / "builds.db").string()};
};

TEST_F(LootFilterCommands, SearchesAnswerWithTheirDefaultsAndWithoutTheCatalog) {
  EXPECT_EQ(invoke("lf_catalog_count"), "0");
  EXPECT_EQ(invoke("lf_catalog_search", R"({"query":"cap"})"), "[]");
  EXPECT_EQ(invoke("lf_wiki_search", R"({"query":" CAP","limit":null})"),
            R"([{"pageid":40,"name":"Cap","icon_id":null,"slot":null,"game_item_id":null},)"
            R"({"pageid":12,"name":"Alpha Cap","icon_id":120,"slot":"HEAD","game_item_id":null}])");
  // Without a usable store the game-data search still answers; the catalog commands fail.
  ScopedEnv gone{"VAZ_BUILDS_DB", (dir_ / "missing" / "builds.db").string()};
  EXPECT_EQ(
      invoke("lf_wiki_search", R"({"query":"alpha","limit":5})"),
      R"([{"pageid":12,"name":"Alpha Cap","icon_id":120,"slot":"HEAD","game_item_id":null}])");
  EXPECT_EQ(invoke("lf_wiki_search", R"({"query":"   "})"), "[]");
  EXPECT_FALSE(invoke("lf_catalog_count"));
  EXPECT_EQ(invoke("lf_catalog_search", R"({"query":"cap","limit":-1})").error().substr(0, 14),
            "invalid args `");
}

TEST_F(LootFilterCommands, FarmListOfNoNamesNeedsNoGameData) {
  ScopedEnv gone{"VAZ_WIKI_DB", (dir_ / "missing.db").string()};
  EXPECT_EQ(invoke("farm_list", R"({"itemNames":[]})"), "[]");
  EXPECT_FALSE(invoke("farm_list", R"({"itemNames":["Cap"]})"));
}

}  // namespace
}  // namespace vaz
