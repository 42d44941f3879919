#pragma once
// What the command tests share: a call through the dispatcher, and a temporary home whose wiki.db
// holds the item tables every snapshot needs plus a test's own rows, and whose builds.db starts
// empty.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "app/db/snapshot.hpp"
#include "app/dispatch/dispatcher.hpp"
#include "app/platform/launcher.hpp"
#include "tests/app/db/db_fixture.hpp"

namespace vaz::testing {

// The item tables of a minimal wiki.db; a fixture's rows follow them.
inline constexpr std::string_view kItemTables = R"sql(
CREATE TABLE items(pageid, name, slot, ac, dmg, atk_delay, weapon_skill, haste_pct, worn_effect, focus_effect,
  click_effect, era, icon_id, flags, merchant_value);
CREATE TABLE item_classes(pageid, class);
CREATE TABLE item_stats(pageid, stat, value);
CREATE TABLE item_races(pageid, race);
CREATE TABLE item_slots(pageid, slot);
)sql";

// The command's answer, or its error text; a command that does not exist is an error too.
inline Result<std::string> invoke(std::string_view command, std::string_view args = "{}") {
  const Json payload = *parse_json(args);
  auto reply = dispatch(command, Payload{&payload});
  if (!reply) return fail("no such command");
  return *reply;
}

// A home for one test: VAZ_WIKI_DB names a wiki.db of the item tables and `wiki_rows`,
// VAZ_BUILDS_DB a builds.db not yet created. Every command of the test sees this game data,
// whatever an earlier test loaded.
class CommandHome : public ::testing::Test {
 protected:
  explicit CommandHome(std::string_view wiki_rows)
      : wiki_{"VAZ_WIKI_DB",
              write_db(dir_ / "wiki.db", std::string(kItemTables) + std::string(wiki_rows))
                  .string()} {}
  void SetUp() override { ASSERT_TRUE(reload_snapshot()); }

  TempDir dir_;
  ScopedEnv wiki_;
  ScopedEnv store_{"VAZ_BUILDS_DB", (dir_ / "builds.db").string()};
};

// A home whose desktop is a folder of its own, for commands that export files: launches (the
// reveal of a written file) are recorded instead of run, and no session bus is reached.
class ExportHome : public CommandHome {
 protected:
  using CommandHome::CommandHome;
  void SetUp() override {
    record_launches_instead();
    CommandHome::SetUp();
  }

  ScopedEnv desktop_{"VAZ_DESKTOP_DIR", (dir_ / "Desk").string()};
  ScopedEnv bus_{"DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus"};
};

}  // namespace vaz::testing
