/*
 * Tests the build-store commands (saving, listing, loading and deleting builds, formula edits, the
 * remembered game folder, export and import) by name through invoke. They run against a store that
 * VAZ_BUILDS_DB or the ExportHome fixture locates, next to the wiki rows in kWiki. Several tests
 * change file and folder modes and then run the commands in a forked child as the unprivileged
 * user, skipping when that drop fails. Others mount a full tmpfs in a child, hold the store's
 * write lock from a second connection, or lower RLIMIT_FSIZE. Replies are compared as text: shown
 * writes a failure as "error: " plus its message, so a run of calls can be checked as one string.
 */
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <span>
#include <utility>
#include <vector>

#include "app/commands/game_folder.hpp"
#include "app/db/formula_seeds.hpp"
#include "app/platform/launcher.hpp"
#include "engine/model/build_input.hpp"
#include "engine/resolve/formula_rules.hpp"
#include "engine/support/format.hpp"
#include "tests/app/child_run.hpp"
#include "tests/app/commands/command_fixture.hpp"
#include "tests/app/gamefiles/client_files_fixture.hpp"

namespace vaz {
namespace {

using testing::invoke;
using testing::read_bytes;
using testing::ScopedEnv;
using testing::TempDir;

// Gives a failed reply as "error: " plus its message, so a sequence of answers joins into one
// comparable string.
std::string shown(const Result<std::string>& reply) {
  return reply ? *reply : "error: " + reply.error();
}

// Builds the {"path": …} argument object; dumping through Json escapes any quotes or backslashes
// in the path.
std::string path_arg(const std::filesystem::path& path) {
  return Json{{"path", path.string()}}.dump();
}

// Item 102 has slot NECK here, and load_build answers the pet slot given as PET_7 for it as
// PET_NECK.
constexpr std::string_view kWiki = R"sql(
INSERT INTO items (pageid, name) VALUES (101, 'Rusty Sword'), (102, 'Pet Collar');
INSERT INTO item_slots VALUES (101, 'PRIMARY'), (102, 'NECK');
CREATE TABLE spell(id, name, page_title, duration_raw);
INSERT INTO spell VALUES (5, 'courage', 'Courage', NULL);
)sql";

// The fixture's home and store are built with the kWiki rows, and dir_ is its folder; builds.db in
// dir_ is the default store.
class StoreCommands : public testing::ExportHome {
 protected:
  StoreCommands() : ExportHome(kWiki) {}
};

// The name carries non-ASCII text and a colon; the export test shows it becoming the file name
// "Tänk__2.vazbuild.json".
constexpr std::string_view kBuild =
    R"({"name":"Tänk: 2","level":5,"classes":["WAR"],"equipment":{"PRIMARY":101},"pet_equipment":{"PET_7":102},)"
    R"("equipment_tiers":{"PET_7":2},"spell_tiers":{"5":3}})";

// Saving the same arguments twice answers id 1 both times. Deleting is answered with null even
// when the build is already gone. Loading a deleted id fails with the query's "no rows" message,
// and an id given as a string is refused with a type error naming the argument.
TEST_F(StoreCommands, SaveListLoadDelete) {
  const std::string args = vaz::format(R"({{"build":{}}})", kBuild);
  // A first save answers id 1.
  EXPECT_EQ(invoke("save_build", args), "1");
  EXPECT_EQ(invoke("save_build", args), "1");
  auto list = invoke("list_builds");
  ASSERT_TRUE(list) << list.error();
  EXPECT_TRUE(
      list->starts_with(R"([{"id":1,"name":"Tänk: 2","level":5,"classes":["WAR"],"updated_at":")"))
      << *list;
  EXPECT_EQ(
      invoke("load_build", R"({"id":1})"),
      R"({"name":"Tänk: 2","level":5,"classes":["WAR"],"race":null,"equipment":{"PRIMARY":101},)"
      R"("enabled_eras":[],"pet_equipment":{"PET_NECK":102},"equipment_tiers":{"PET_NECK":2},)"
      R"("spell_tiers":{"5":3},"spellbook":{},"loadouts":[],"aa_mnemonic_retention":0,"aa_ranks":{},)"
      R"("aa_points_available":0,"disabled_buffs":[],"strict_buffs":false,"pet_summon_spell_id":null,)"
      R"("pet_summon_tier":0,"bard_in_group":false,"pet_slot_override":null,"augments":{},"stance":null,)"
      R"("invocation":null,"external_buffs":[],"manual_buffs":[],"other_buffs":[],"allow_over_cap":false,)"
      R"("disabled_lines":[]})");
  // The second delete of the same id also answers null, so a repeated delete is no error.
  EXPECT_EQ(invoke("delete_build", R"({"id":1})"), "null");
  EXPECT_EQ(invoke("delete_build", R"({"id":1})"), "null");
  EXPECT_EQ(invoke("list_builds"), "[]");
  EXPECT_EQ(invoke("load_build", R"({"id":1})"),
            Result<std::string>(fail("Query returned no rows")));
  // The refusal names the argument, the command, and the type it expected.
  EXPECT_EQ(invoke("load_build", R"({"id":"1"})").error(),
            "invalid args `id` for command `load_build`: invalid type: string \"1\", expected i64");
}

// A store of an earlier release: its build table hands the largest id out again once its build is
// deleted. Alpha (1) plays a bard's group and Bravo (2) is a cleric.
constexpr std::string_view kEarlierStore = R"sql(
CREATE TABLE build (id INTEGER PRIMARY KEY, name TEXT NOT NULL, race TEXT, deity TEXT, level INTEGER,
  data_version_id INTEGER REFERENCES data_version(id), created_at TEXT NOT NULL DEFAULT (datetime('now')),
  updated_at TEXT NOT NULL DEFAULT (datetime('now')));
CREATE TABLE build_class (build_id INTEGER NOT NULL REFERENCES build(id) ON DELETE CASCADE,
  slot INTEGER NOT NULL CHECK (slot IN (1, 2, 3)), class TEXT NOT NULL, PRIMARY KEY (build_id, slot));
CREATE TABLE build_extra (build_id INTEGER PRIMARY KEY REFERENCES build(id) ON DELETE CASCADE,
  pet_summon_spell_id INTEGER, pet_summon_tier INTEGER NOT NULL DEFAULT 0,
  bard_in_group INTEGER NOT NULL DEFAULT 0);
INSERT INTO build (id, name, level, data_version_id) VALUES (1, 'Alpha', 5, 1), (2, 'Bravo', 7, 1);
INSERT INTO build_class VALUES (1, 1, 'WAR'), (2, 1, 'CLR');
INSERT INTO build_extra (build_id, bard_in_group) VALUES (1, 1), (2, 0);
)sql";

// The smallest save argument: the given name, level 5, one class and no equipment.
std::string build_named(std::string_view name) {
  return vaz::format(R"({{"build":{{"name":"{}","level":5,"classes":["WAR"],"equipment":{{}}}}}})",
                     name);
}

// Which build each id names, as list_builds tells.
std::string listed_ids() {
  // The ids pass through a std::map so the text is in id order whatever order list_builds uses,
  // for example "1 Alpha; 2 Bravo; ".
  const auto list = invoke("list_builds");
  if (!list) return "error: " + list.error();
  const Json builds = parse_json(*list).value_or(Json());
  std::map<int64_t, std::string> names;
  for (const auto& build : builds) names[build["id"]] = build["name"];
  std::string all;
  for (const auto& [id, name] : names) all += vaz::format("{} {}; ", id, name);
  return all;
}

// A window that still lists a deleted build under its id never reaches another build through it,
// in a new store and in one an earlier release made, whose builds keep their ids and their rows.
TEST_F(StoreCommands, TheIdOfADeletedBuildIsNeverGivenToAnother) {
  // Each case fills its own store with Alpha as 1 and Bravo as 2, either through save_build or
  // from kEarlierStore's SQL.
  struct Case {
    std::string_view store;
    std::function<void(const std::filesystem::path&)> make;
  };
  const Case cases[] = {
      {"a new store",
       [](const std::filesystem::path&) {
         // An ASSERT here leaves only this lambda, not the test.
         ASSERT_EQ(invoke("save_build", build_named("Alpha")), "1");
         ASSERT_EQ(invoke("save_build", build_named("Bravo")), "2");
       }},
      {"an earlier release's store",
       [](const std::filesystem::path& store) { testing::write_db(store, kEarlierStore); }},
  };
  // The store file takes the case's name, and VAZ_BUILDS_DB points at it only for this iteration.
  for (const auto& [kind, make] : cases) {
    const auto store = dir_ / (std::string(kind) + ".db");
    ScopedEnv in_store("VAZ_BUILDS_DB", store.string());
    make(store);
    EXPECT_EQ(listed_ids(), "1 Alpha; 2 Bravo; ") << kind;
    EXPECT_EQ(invoke("delete_build", R"({"id":2})"), "null") << kind;
    // After Bravo (2) is deleted, Charlie gets 3, not 2. So a stale id 2 still fails to load and
    // still deletes nothing, which the next lines check.
    EXPECT_EQ(invoke("save_build", build_named("Charlie")), "3") << kind;
    EXPECT_EQ(invoke("load_build", R"({"id":2})"),
              Result<std::string>(fail("Query returned no rows")))
        << kind;
    // The repeated delete of id 2 answers null and leaves Charlie in place, as listed_ids then
    // shows.
    EXPECT_EQ(invoke("delete_build", R"({"id":2})"), "null") << kind;
    EXPECT_EQ(listed_ids(), "1 Alpha; 3 Charlie; ") << kind;
    // Alpha keeps its rows, and they still go with it.
    const auto alpha = parse_json(*invoke("load_build", R"({"id":1})"));
    EXPECT_EQ((*alpha)["classes"], Json::array({"WAR"})) << kind;
    // Only the earlier store's row for Alpha sets bard_in_group to 1; the new store's Alpha was
    // saved without it.
    EXPECT_EQ((*alpha)["bard_in_group"], kind != "a new store") << kind;
    // Once Alpha is deleted, no build_class or build_extra row is left for any build but Charlie
    // (3), so deleting a build removes its rows in both kinds of store.
    EXPECT_EQ(invoke("delete_build", R"({"id":1})"), "null") << kind;
    auto db = Connection::open(store.string(), SQLITE_OPEN_READONLY);
    auto left = db->prepare(
        "SELECT (SELECT COUNT(*) FROM build_class WHERE build_id <> 3) + "
        "(SELECT COUNT(*) FROM build_extra WHERE build_id <> 3)");
    ASSERT_TRUE(left && left->step().value_or(false)) << kind;
    EXPECT_EQ(read_integer(*left, 0).value_or(-1), 0) << kind;
  }
}

// A build argument the reader refuses names the field by its place under the argument's key.
TEST_F(StoreCommands, ABuildArgumentRefusedNamesItsField) {
  // Each refused field is named by its path under the argument, for example
  // build.loadouts[0].slots[0]. A missing field and a build that is not an object are named
  // without one.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {R"({"build":{"name":"x","level":"50","classes":[],"equipment":{}}})",
       "invalid args `build` for command `save_build`: `build.level`: invalid type: string "
       "\"50\", expected u32"},
      {R"({"build":{"name":"x","level":1,"classes":[],"equipment":{},"loadouts":[{"name":"a",)"
       R"("slots":[true]}]}})",
       "invalid args `build` for command `save_build`: `build.loadouts[0].slots[0]`: invalid "
       "type: boolean `true`, expected i64"},
      {R"({"build":{"name":"x","classes":[],"equipment":{}}})",
       "invalid args `build` for command `save_build`: missing field `level`"},
      {R"({"build":7})",
       "invalid args `build` for command `save_build`: invalid type: integer `7`, expected "
       "struct BuildInput"},
  };
  for (const auto& [args, want] : cases) {
    EXPECT_EQ(invoke("save_build", args), Result<std::string>(fail(std::string(want)))) << args;
  }
  // None of the refused saves stored a build.
  EXPECT_EQ(invoke("list_builds"), "[]");
}

// A snapshot taken before the edit keeps 510, and the next snapshot has 600. An edit with
// verifiedIngame false lists as MANUAL_OVERRIDE and one with true as VERIFIED_INGAME. The unknown
// key "nope" is also answered with null, and an edit without verifiedIngame is refused.
TEST_F(StoreCommands, AFormulaEditIsSeenByTheNextSnapshot) {
  auto before = snapshot();
  ASSERT_TRUE(before);
  EXPECT_EQ(invoke("set_formula", R"({"key":"stat_cap","value":"600","verifiedIngame":false})"),
            "null");
  EXPECT_EQ((*before)->formulas.at("stat_cap"), "510");  // a command's own snapshot never changes
  EXPECT_EQ((*snapshot())->formulas.at("stat_cap"), "600");
  auto list = invoke("list_formulas");
  ASSERT_TRUE(list);
  EXPECT_NE(
      list->find(
          R"x({"formula_key":"stat_cap","value":"600","description":"buffed attribute hard cap (STR..CHA)",)x"
          R"("verification_status":"MANUAL_OVERRIDE",)"),
      std::string::npos);
  EXPECT_EQ(invoke("set_formula", R"({"key":"buff_slot_cap","value":"12","verifiedIngame":true})"),
            "null");
  EXPECT_NE(invoke("list_formulas")->find(R"("buff_slot_cap","value":"12")"), std::string::npos);
  EXPECT_NE(invoke("list_formulas")->find(R"("VERIFIED_INGAME","source":"wiki Buff Lines)"),
            std::string::npos);
  EXPECT_EQ(invoke("set_formula", R"({"key":"nope","value":"1","verifiedIngame":false})"), "null");
  EXPECT_EQ(invoke("set_formula", R"({"key":"stat_cap","value":"1"})").error(),
            "invalid args `verifiedIngame` for command `set_formula`: command set_formula missing "
            "required key "
            "verifiedIngame");
  auto db = Connection::open((dir_ / "builds.db").string(), SQLITE_OPEN_READONLY);
  auto log = db->prepare("SELECT label FROM formula_version WHERE notes='user edit' ORDER BY id");
  std::vector<std::string> labels;
  while (log->step().value_or(false)) labels.push_back(*read_text(*log, 0));
  // One log row for each of the three accepted edits, the unknown key's included. The label starts
  // with the key, then "@" and a time.
  ASSERT_EQ(labels.size(), 3u);
  EXPECT_TRUE(labels[0].starts_with("edit stat_cap @ 20")) << labels[0];
}

// Stat cap values 0 and -1 and a buff slot cap of -3 are each refused with the rule's words.
// Nothing changes: the value stays 510, no row is marked as edited and no edit is logged.
TEST_F(StoreCommands, AFormulaValueNoRuleCanMeanIsRefusedAndNothingIsStored) {
  const std::pair<std::string_view, std::string_view> refused[] = {
      {R"({"key":"stat_cap","value":"-1","verifiedIngame":false})",
       "stat_cap takes a number of 1 or more; nothing was stored"},
      {R"({"key":"stat_cap","value":"0","verifiedIngame":true})",
       "stat_cap takes a number of 1 or more; nothing was stored"},
      {R"({"key":"buff_slot_cap","value":"-3","verifiedIngame":false})",
       "buff_slot_cap takes a whole number of 1 or more; nothing was stored"},
  };
  for (const auto& [args, refusal] : refused) {
    const auto answer = invoke("set_formula", args);
    EXPECT_EQ(answer ? "stored, answering " + *answer : answer.error(), refusal) << args;
  }
  EXPECT_NE(invoke("list_formulas")->find(R"("stat_cap","value":"510")"), std::string::npos);
  EXPECT_EQ(invoke("list_formulas")->find(R"("is_user_edited":true)"), std::string::npos);
  auto db = Connection::open((dir_ / "builds.db").string(), SQLITE_OPEN_READWRITE);
  ASSERT_TRUE(db);
  auto logged = db->prepare("SELECT count(*) FROM formula_version WHERE notes='user edit'");
  ASSERT_TRUE(logged && logged->step().value_or(false));
  EXPECT_EQ(read_integer(*logged, 0).value_or(-1), 0);

  // A cap an older release stored reads as the shipped one.
  ASSERT_TRUE(
      db->exec("UPDATE formula_table SET value_text='-1', is_user_edited=1 "
               "WHERE formula_key='stat_cap'"));
  // The snapshot is reloaded so the hand-edited row is read. get_static then answers the shipped
  // 510 for the stored -1.
  ASSERT_TRUE(reload_snapshot());
  EXPECT_NE(invoke("get_static")->find(R"("stat_cap":510,)"), std::string::npos);
}

// A shipped value is one its rule computes with, so a reseeded row is never refused or ignored.
TEST(FormulaRules, EveryShippedValueIsOneItsRuleTakes) {
  // Every seeded key must have a rule, and that rule must accept the seeded value text.
  for (const auto& seed : FORMULA_SEEDS) {
    const auto rule = formula_rule(seed.key);
    ASSERT_TRUE(rule) << seed.key;
    EXPECT_TRUE(rule_takes(*rule, seed.value)) << seed.key << " '" << seed.value << "'";
  }
}

// Six commands, reads and writes alike, each fail with the store's path and "file is not a
// database". The 4096 bytes stay as they were and no -wal file is made beside them.
TEST_F(StoreCommands, AStoreThatIsNoDatabaseFailsEveryCommandAndStaysAsItWas) {
  const auto garbage = dir_ / "garbage.db";
  const std::string bytes(4096, 'x');
  std::ofstream(garbage, std::ios::binary) << bytes;
  ScopedEnv store("VAZ_BUILDS_DB", garbage.string());
  const std::pair<std::string_view, std::string> calls[] = {
      {"save_build", vaz::format(R"({{"build":{}}})", kBuild)},
      {"list_builds", "{}"},
      {"load_build", R"({"id":1})"},
      {"delete_build", R"({"id":1})"},
      {"list_formulas", "{}"},
      {"set_formula", R"({"key":"stat_cap","value":"1","verifiedIngame":false})"},
  };
  for (const auto& [name, args] : calls) {
    EXPECT_EQ(invoke(name, args),
              Result<std::string>(fail(garbage.string() + ": file is not a database")))
        << name;
  }
  EXPECT_EQ(read_bytes(garbage), bytes);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "garbage.db-wal"));
}

// A prefix that lets a test tell a child that could not drop privileges, and so skips, from real
// answers.
constexpr std::string_view kCannotDrop = "cannot drop to an unprivileged user: ";

using Calls = std::span<const std::pair<std::string_view, std::string>>;

// What `body` answers, run by the unprivileged user in a child process; kCannotDrop and why where
// the process cannot become that user.
std::string as_nobody(const std::function<std::string()>& body) {
  // Runs in a forked child, so the drop to the unprivileged user ends with the child and the test
  // process keeps its own user.
  return testing::in_child([&] {
    if (auto why = testing::drop_to_nobody()) return std::string(kCannotDrop) + *why;
    return body();
  });
}

// Each call's answer on a line, the calls made in order.
std::string answers_of(Calls calls) {
  // One line per call, in the order given, so any reordered or extra answer shows up in the
  // comparison.
  std::string all;
  for (const auto& [name, args] : calls) all += shown(invoke(name, args)) + "\n";
  return all;
}

// All the calls run in one child as the unprivileged user, so they share that child's process
// state.
std::string answers_as_nobody(Calls calls) {
  return as_nobody([&] { return answers_of(calls); });
}

// What get_static tells of the rules in force: the attribute cap, and why the stored rules are
// not in force when they are not.
std::string rules_told(const Result<std::string>& reply) {
  // A reply that is not a JSON object is shown whole. Otherwise the result reads, for example,
  // "stat_cap 600, no warning", or carries the warning text when rules_warning is a string.
  if (!reply) return "error: " + reply.error();
  const auto json = parse_json(*reply);
  if (!json || !json->is_object()) return "answered " + *reply;
  const auto warning = json->find("rules_warning");
  const bool warned = warning != json->end() && warning->is_string();
  return vaz::format("stat_cap {}, {}", json->value("stat_cap", Json()).dump(),
                     warned ? "warning: " + warning->get<std::string>() : "no warning");
}

// The store is filled while it can still be written, and the read answers are recorded. With the
// folder open to all and the file at 0444, the unprivileged user gets the same three read answers.
// Each of the four writes, set_vaz_dir included, fails with SQLite's readonly message. Afterwards
// the test process still sees the same list and formulas, and no game folder is remembered.
TEST_F(StoreCommands, AStoreTheUserMayOnlyReadListsAndLoadsAndRefusesEveryWrite) {
  const std::string save = vaz::format(R"({{"build":{}}})", kBuild);
  ASSERT_EQ(invoke("save_build", save), "1");
  const auto listed = invoke("list_builds");
  const auto loaded = invoke("load_build", R"({"id":1})");
  const auto formulas = invoke("list_formulas");
  ASSERT_TRUE(listed && loaded && formulas);
  // The folder is open to the user, so only the file's own mode keeps it from being written.
  const auto store = dir_ / "builds.db";
  std::filesystem::create_directories(dir_ / "game");
  ::chmod(dir_.path().c_str(), 0777);
  ::chmod(store.c_str(), 0444);
  const std::pair<std::string_view, std::string> calls[] = {
      {"list_builds", "{}"},
      {"load_build", R"({"id":1})"},
      {"list_formulas", "{}"},
      {"save_build", save},
      {"delete_build", R"({"id":1})"},
      {"set_formula", R"({"key":"stat_cap","value":"600","verifiedIngame":false})"},
      {"set_vaz_dir", path_arg(dir_ / "game")},
  };
  const std::string answers = answers_as_nobody(calls);
  // Where the test cannot become the unprivileged user it skips instead of failing.
  if (answers.starts_with(kCannotDrop)) GTEST_SKIP() << answers;
  const std::string refused =
      vaz::format("error: {}: attempt to write a readonly database\n", store.string());
  EXPECT_EQ(answers, *listed + "\n" + *loaded + "\n" + *formulas + "\n" + refused + refused +
                         refused + refused);
  EXPECT_EQ(invoke("list_builds"), listed);
  EXPECT_EQ(invoke("list_formulas"), formulas);
  // The refused set_vaz_dir left no game folder behind.
  EXPECT_EQ(find_game_dir(), std::nullopt);
}

// A session that may only read the store leaves SQLite's log and index files behind with the
// store's read-only mode. Once the user may write the store again, it lists, loads and saves.
TEST_F(StoreCommands, AStoreMadeWritableAgainAfterAReadOnlySessionListsLoadsAndSaves) {
  // The build and its answers are recorded before the store changes hands.
  ASSERT_EQ(invoke("save_build", vaz::format(R"({{"build":{}}})", kBuild)), "1");
  const auto listed = invoke("list_builds");
  const auto loaded = invoke("load_build", R"({"id":1})");
  ASSERT_TRUE(listed && loaded);
  const auto store = dir_ / "builds.db";
  ::chmod(dir_.path().c_str(), 0777);
  // The user's own store (where the test runs as root, the unprivileged user's).
  if (::geteuid() == 0 && ::chown(store.c_str(), testing::kNobody, testing::kNobody) != 0) {
    GTEST_SKIP() << "cannot give the store to the unprivileged user";
  }
  const std::pair<std::string_view, std::string> reads[] = {
      {"list_builds", "{}"},
      {"load_build", R"({"id":1})"},
  };
  ::chmod(store.c_str(), 0444);
  // As the only reader of its own read-only file, the user still lists and loads the same answers.
  const std::string read_only = answers_as_nobody(reads);
  if (read_only.starts_with(kCannotDrop)) GTEST_SKIP() << read_only;
  EXPECT_EQ(read_only, *listed + "\n" + *loaded + "\n");

  ::chmod(store.c_str(), 0644);
  const std::pair<std::string_view, std::string> reads_and_a_save[] = {
      reads[0],
      reads[1],
      {"save_build", R"({"build":{"name":"Other","level":2,"classes":[],"equipment":{}}})"},
  };
  // Once the mode allows writing again, the same user reads as before and a new save answers id 2,
  // since build 1 remains.
  EXPECT_EQ(answers_as_nobody(reads_and_a_save), *listed + "\n" + *loaded + "\n2\n");
}

// A store in a folder the user may not write (another user's data folder, a read-only mount),
// whether the store is its owner's, which the user may only read, or the user's own, whatever
// SQLite's last session left beside it: SQLite cannot make its log and index there. It lists and
// loads as its owner sees it, and a planner the user starts computes with the rules it holds; or
// every answer says why it cannot.
TEST_F(StoreCommands, AStoreInAFolderTheUserMayNotWriteListsAndLoads) {
  // A name that means something in a URI, which the store may be read through.
  const auto shelf = dir_ / "a shelf?mode=rwc#%41";
  // Log and index are the files SQLite keeps beside the store in WAL mode, named with -wal and
  // -shm.
  const auto store = shelf / "builds.db";
  const std::string log = store.string() + "-wal";
  const std::string index = store.string() + "-shm";
  std::filesystem::create_directories(shelf);
  ScopedEnv on_shelf("VAZ_BUILDS_DB", store.string());
  const std::string save = vaz::format(R"({{"build":{}}})", kBuild);
  ASSERT_EQ(invoke("save_build", save), "1");
  ASSERT_EQ(invoke("set_formula", R"({"key":"stat_cap","value":"600","verifiedIngame":false})"),
            "null");
  const auto listed = invoke("list_builds");
  const auto loaded = invoke("load_build", R"({"id":1})");
  const auto formulas = invoke("list_formulas");
  ASSERT_TRUE(listed && loaded && formulas);
  // The owner's folder, which the unprivileged user may enter and read.
  ::chmod(dir_.path().c_str(), 0755);
  ::chmod(shelf.c_str(), 0755);
  ::chmod(store.c_str(), 0644);
  // A session of the owner's that ended without a checkpoint: a change left in the log. SQLite
  // gives the files it makes to the store's owner.
  const auto leave_a_change_in_the_log = [&] {
    // With SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE set, closing this connection does not checkpoint, so
    // the table created and dropped stays as a change in -wal.
    auto owner = Connection::open(store.string(), SQLITE_OPEN_READWRITE);
    ASSERT_TRUE(owner);
    sqlite3_db_config(owner->handle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    ASSERT_TRUE(owner->exec("CREATE TABLE scratch(x); DROP TABLE scratch;"));
  };
  // Reads in the child must match what the owner saw before the folder was closed.
  const std::string as_owner = *listed + "\n" + *loaded + "\n" + *formulas + "\n";
  const std::string stored_rules = "stat_cap 600, no warning";
  // The answer a save gets when SQLite cannot write the store.
  const std::string refused =
      vaz::format("error: {}: attempt to write a readonly database\n", store.string());
  // Expected reason when -wal holds a change and -shm is missing: SQLite cannot read the change
  // without making the index, and the folder forbids that.
  const std::string why_unread = vaz::format(
      "{}: its latest changes are still in builds.db-wal, which SQLite reads only through an "
      "index beside it (builds.db-shm) that this folder does not let it make",
      store.string());
  const std::string unread = "error: " + why_unread + "\n";
  // get_static still answers, with the shipped 510 and a warning, where the stored 600 cannot be
  // read.
  const std::string shipped_rules =
      "stat_cap 510, warning: " + why_unread +
      " — the game rules stored there could not be read, so the shipped ones are in use";
  struct Case {
    std::string_view left;
    std::function<void()> leave;
    std::string answers;
  };
  // Leaves a change in the log and then removes the index, the one case SQLite cannot read through
  // in a folder it cannot write.
  const auto without_index = [&] {
    leave_a_change_in_the_log();
    std::filesystem::remove(index);
  };
  // Only a change left in the log without its index fails every read. Nothing left over, an empty
  // log, or a log with its index all read as the owner sees the store, refuse the save, and keep
  // the stored stat cap of 600.
  const Case cases[] = {
      {"nothing", [] {}, as_owner + refused + stored_rules},
      {"an empty log", [&] { std::ofstream{log}; }, as_owner + refused + stored_rules},
      {"a log holding a change, and its index", leave_a_change_in_the_log,
       as_owner + refused + stored_rules},
      {"a log holding a change without its index", without_index,
       unread + unread + unread + unread + shipped_rules},
  };
  const std::pair<std::string_view, std::string> calls[] = {
      {"list_builds", "{}"},
      {"load_build", R"({"id":1})"},
      {"list_formulas", "{}"},
      {"save_build", save},
  };
  // A planner the user starts: its snapshot is loaded afresh.
  const auto planner_answers = [&] {
    return as_nobody([&] {
      std::string all;
      // A failed snapshot reload would add a "start:" line; none of the expected strings has one,
      // so the planner starts even where the store cannot be read.
      if (auto started = reload_snapshot(); !started) all += "start: " + started.error() + "\n";
      return all + answers_of(calls) + rules_told(invoke("get_static"));
    });
  };
  // Each case starts with no log and no index, removed by the test process, before its own
  // leftovers are made.
  for (const auto& [left, leave, expected] : cases) {
    std::filesystem::remove(log);
    std::filesystem::remove(index);
    leave();
    const std::string answers = planner_answers();
    if (answers.starts_with(kCannotDrop)) GTEST_SKIP() << answers;
    EXPECT_EQ(answers, expected) << "the owner's store, leaving " << left;
  }
  // The owner still finds every build, the change left in the log included.
  EXPECT_EQ(invoke("list_builds"), listed);

  // The user's own store: SQLite opens it for writing, and can write it where the log and index
  // it needs are there for it to write.
  if (::geteuid() != 0) return;
  // The unprivileged user owns the file from here on, but the folder stays unwritable to it.
  ASSERT_EQ(::chown(store.c_str(), testing::kNobody, testing::kNobody), 0);
  // A log with its index lets the owning user save (answer 1, the existing build) despite the
  // folder. An empty log the test process made is another user's, so the save is refused. A
  // missing index still fails every read.
  const Case own_cases[] = {
      {"nothing", [] {}, as_owner + refused + stored_rules},
      {"another's empty log", [&] { std::ofstream{log}; }, as_owner + refused + stored_rules},
      {"a log holding a change, and its index", leave_a_change_in_the_log,
       as_owner + "1\n" + stored_rules},
      {"a log holding a change without its index", without_index,
       unread + unread + unread + unread + shipped_rules},
  };
  // Runs each case of the user's own store with the same leftovers as above.
  for (const auto& [left, leave, expected] : own_cases) {
    std::filesystem::remove(log);
    std::filesystem::remove(index);
    leave();
    EXPECT_EQ(planner_answers(), expected) << "the user's store, leaving " << left;
  }
}

// A store on a full disk says so, naming the file, for a write and for a read alike.
TEST_F(StoreCommands, AStoreOnAFullDiskSaysSoNamingTheFile) {
  // The child mounts a 1 MiB tmpfs over the disk folder in a mount namespace of its own, so the
  // test process never sees it. The first save answers 1; after the disk is filled, both a save
  // and a list fail with the store's path and "no space left on device".
  const auto disk = dir_ / "disk";
  const auto store = disk / "builds.db";
  std::filesystem::create_directories(disk);
  const std::string answers = testing::in_child([&] {
    if (auto why = testing::mount_small_file_system(disk)) return "no file system: " + *why;
    ScopedEnv on_disk("VAZ_BUILDS_DB", store.string());
    const std::string save = vaz::format(R"({{"build":{}}})", kBuild);
    std::string all = shown(invoke("save_build", save)) + "\n";
    testing::fill(disk);
    all += shown(invoke("save_build", save)) + "\n";
    return all + shown(invoke("list_builds"));
  });
  // Skips where the child may not make the mount.
  if (answers.starts_with("no file system: ")) GTEST_SKIP() << answers;
  const std::string full = vaz::format("error: {}: no space left on device", store.string());
  EXPECT_EQ(answers, "1\n" + full + "\n" + full);
}

// A game folder the store cannot take, because another program holds it past the busy wait, is
// refused with the store's words; the folder remembered before stays.
TEST_F(StoreCommands, AGameFolderTheStoreCannotTakeIsRefused) {
  // VAZ_GAME_DIR is cleared for the test, so find_game_dir reports the folder set_vaz_dir
  // remembered.
  ScopedEnv no_game("VAZ_GAME_DIR", std::nullopt);
  std::filesystem::create_directories(dir_ / "old");
  std::filesystem::create_directories(dir_ / "new");
  ASSERT_TRUE(invoke("set_vaz_dir", path_arg(dir_ / "old")));
  auto other = Connection::open((dir_ / "builds.db").string(), SQLITE_OPEN_READWRITE);
  // BEGIN IMMEDIATE takes the store's write lock on a second connection. set_vaz_dir cannot get it
  // past its busy wait, so it fails with SQLite's "database is locked" and the store's path.
  ASSERT_TRUE(other && other->exec("BEGIN IMMEDIATE"));
  EXPECT_EQ(shown(invoke("set_vaz_dir", path_arg(dir_ / "new"))),
            vaz::format("error: {}: database is locked", (dir_ / "builds.db").string()));
  // After the lock is released the old folder is still the one remembered.
  ASSERT_TRUE(other->exec("ROLLBACK"));
  EXPECT_EQ(find_game_dir(), dir_ / "old");
}

// The exported file: two-space indented, every field present in a fixed order, and the pet slot
// kept as given (PET_7), unlike load_build's answer.
constexpr std::string_view kExportedText = R"({
  "name": "Tänk: 2",
  "level": 5,
  "classes": [
    "WAR"
  ],
  "race": null,
  "equipment": {
    "PRIMARY": 101
  },
  "enabled_eras": [],
  "pet_equipment": {
    "PET_7": 102
  },
  "equipment_tiers": {
    "PET_7": 2
  },
  "spell_tiers": {
    "5": 3
  },
  "spellbook": {},
  "loadouts": [],
  "aa_mnemonic_retention": 0,
  "aa_ranks": {},
  "aa_points_available": 0,
  "disabled_buffs": [],
  "strict_buffs": false,
  "pet_summon_spell_id": null,
  "pet_summon_tier": 0,
  "bard_in_group": false,
  "pet_slot_override": null,
  "augments": {},
  "stance": null,
  "invocation": null,
  "external_buffs": [],
  "manual_buffs": [],
  "other_buffs": [],
  "allow_over_cap": false,
  "disabled_lines": []
})";

// Export answers the file's path as a JSON string and writes into "VAZVedovad Exports" under Desk,
// with ": " in the name becoming "__". Each export adds one recorded launch, naming the folder.
// Importing the file gives the same JSON as reading kBuild directly.
TEST_F(StoreCommands, ExportThenImportGivesTheBuildBack) {
  const auto folder = dir_ / "Desk" / "VAZVedovad Exports";
  const auto file = folder / "Tänk__2.vazbuild.json";
  const std::string args = vaz::format(R"({{"build":{}}})", kBuild);
  const auto before = recorded_launches().size();
  Json path = file.string();
  EXPECT_EQ(invoke("export_build", args), path.dump());
  EXPECT_EQ(read_bytes(file), kExportedText);
  ASSERT_EQ(recorded_launches().size(), before + 1);
  EXPECT_EQ(recorded_launches().back(), folder.string());

  const auto imported = invoke("import_build", Json{{"path", file.string()}}.dump());
  ASSERT_TRUE(imported) << imported.error();
  EXPECT_EQ(*imported, to_json(*read_build_input(*parse_json(kBuild))));

  // A write that fails part way (here the file-size limit) keeps the previous file whole and
  // leaves nothing else behind.
  const std::string longer =
      R"({"build":{"name":"Tänk: 2","level":6,"classes":["WAR","CLR","ENC"],"equipment":{}}})";
  // SIGXFSZ is ignored so that writing past the limit fails the write with "File too large"
  // instead of ending the process. A 64-byte limit is below the size of the longer export. The
  // limit and then the handler are put back right after the one call.
  auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  rlimit small = saved;
  small.rlim_cur = 64;
  setrlimit(RLIMIT_FSIZE, &small);
  const auto failed = invoke("export_build", longer);
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, old_handler);
  EXPECT_EQ(failed,
            Result<std::string>(fail(vaz::format(
                "could not write {} (File too large); nothing was written", file.string()))));
  // The earlier file is still whole and is the folder's only entry, so the failed write left no
  // partial or scratch file.
  EXPECT_EQ(read_bytes(file), kExportedText);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder),
                          std::filesystem::directory_iterator()),
            1);

  // Without the limit the same export replaces the file with level 6.
  EXPECT_TRUE(invoke("export_build", longer));
  EXPECT_NE(read_bytes(file).find("\"level\": 6"), std::string::npos);
  // An empty build name exports as build.vazbuild.json.
  EXPECT_EQ(
      invoke("export_build", R"({"build":{"name":"","level":1,"classes":[],"equipment":{}}})"),
      Json((folder / "build.vazbuild.json").string()).dump());
}

// Long names that differ only near their end export to files of their own.
TEST_F(StoreCommands, ExportsBuildsWithLongNamesApart) {
  // The names differ only in their last character, and each file imports back to its own name.
  std::string start;
  for (int i = 0; i < 50; ++i) start += "aé ";  // 150 characters, 200 bytes
  const std::string names[] = {start + "1", start + "2"};
  std::vector<std::string> files;
  for (const auto& name : names) {
    const Json build = {
        {"name", name}, {"level", 1}, {"classes", Json::array()}, {"equipment", Json::object()}};
    const auto exported = invoke("export_build", Json{{"build", build}}.dump());
    ASSERT_TRUE(exported) << exported.error();
    files.push_back(parse_json(*exported)->get<std::string>());
  }
  EXPECT_NE(files[0], files[1]);
  for (std::size_t i = 0; i < files.size(); ++i) {
    const auto imported = invoke("import_build", Json{{"path", files[i]}}.dump());
    ASSERT_TRUE(imported) << imported.error();
    EXPECT_EQ((*parse_json(*imported))["name"], names[i]);
  }
}

// Each refusal is "not a valid build file: <path>: " plus the parser's or reader's words. These
// give a position for syntax errors and a field path for type errors, for example
// `equipment_tiers.HEAD`.
TEST_F(StoreCommands, ImportRefusesWhatIsNoBuildFileNamingTheFileAndTheField) {
  struct Case {
    std::string_view name, bytes, want;
  };
  const Case cases[] = {
      {"empty", "",
       "parse error at line 1, column 1: syntax error while parsing value - unexpected end of "
       "input; expected '[', '{', or a literal"},
      {"no level", R"({"name":"x","classes":[],"equipment":{}})", "missing field `level`"},
      {"two names", R"({"name":"x","name":"y","level":1,"classes":[],"equipment":{}})",
       "duplicate field `name`"},
      {"text after", R"({"name":"x","level":1,"classes":[],"equipment":{}} x)",
       "parse error at line 1, column 52: syntax error while parsing value - invalid literal; "
       "last read: '\"equipment\":{}} x'; expected end of input"},
      {"text after a NUL",
       std::string_view(
           "{\"name\":\"x\",\"level\":1,\"classes\":[],\"equipment\":{}}\0{\"level\":99}x", 64),
       "parse error at line 1, column 51: a NUL character is not JSON"},
      {"byte-order mark",
       "\xEF\xBB\xBF{\"name\":\"x\",\"level\":1,\"classes\":[],\"equipment\":{}}",
       "syntax error at line 1, column 1: a byte-order mark is not JSON"},
      {"level as text", R"({"name":"x","level":"50","classes":[],"equipment":{}})",
       "`level`: invalid type: string \"50\", expected u32"},
      {"tier as text",
       "{\n  \"name\": \"x\",\n  \"level\": 50,\n  \"classes\": [],\n  \"equipment\": {},\n"
       "  \"equipment_tiers\": {\"HEAD\": \"5\"}\n}",
       "`equipment_tiers.HEAD`: invalid type: string \"5\", expected u32"},
  };
  // One file is rewritten (trunc) for every case.
  const auto file = dir_ / "in.vazbuild.json";
  for (const auto& c : cases) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << c.bytes;
    EXPECT_EQ(invoke("import_build", Json{{"path", file.string()}}.dump()),
              Result<std::string>(
                  fail(vaz::format("not a valid build file: {}: {}", file.string(), c.want))))
        << c.name;
  }
  // A byte that is not valid UTF-8 fails with the stream's message alone, without the path.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << "{\"name\":\"\xff\"}";
  EXPECT_EQ(invoke("import_build", Json{{"path", file.string()}}.dump()),
            Result<std::string>(fail("stream did not contain valid UTF-8")));
  // A missing file fails with the read's own error text and the path.
  const auto missing = dir_ / "missing.json";
  EXPECT_EQ(invoke("import_build", Json{{"path", missing.string()}}.dump()),
            Result<std::string>(fail(
                vaz::format("could not read {} (No such file or directory)", missing.string()))));
  // A build may also be given as an array, its values in field order: name, level, classes, race
  // and so on.
  const auto array_form = dir_ / "array.json";
  std::ofstream(array_form)
      << R"( ["A", 3, ["WAR"], null, {}, [], {}, {}, {}, {}, [], 0, {}, 0, [], false, null] )";
  auto imported = invoke("import_build", Json{{"path", array_form.string()}}.dump());
  ASSERT_TRUE(imported) << imported.error();
  EXPECT_TRUE(imported->starts_with(R"({"name":"A","level":3,"classes":["WAR"],"race":null,)"));
}

}  // namespace
}  // namespace vaz
