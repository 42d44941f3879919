/*
 * Exercises saving, loading, listing and deleting builds in the builds store, and the move of
 * numbered pet gear keys to named slots. The fixture opens a fresh store per test and keeps a
 * small GameData whose item and spell names give the canonical names stored beside each page id.
 * Loading is two calls, read_build_head and then read_build_rest with that game data. Tests take
 * whole-table snapshots with store_rows before and after an operation to show that a failed or
 * repeated save writes nothing. The lock tests hold a write transaction on a second connection and
 * cut the busy timeout to 50 ms.
 */
#include "app/db/builds_store.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/db/builds_db.hpp"
#include "app/db/pet_gear_migration.hpp"
#include "engine/model/slots.hpp"
#include "tests/app/db/db_fixture.hpp"
#include "tests/app/db/store_rows.hpp"

namespace vaz {
namespace {

using testing::store_rows;
using testing::TempDir;

// Builds a bare Item with only a page id, a name and a slot list, which is all that name and slot
// resolution read here.
Item item(int64_t pageid, std::string name, std::vector<std::string> slots = {}) {
  Item it;
  it.pageid = pageid;
  it.name = std::move(name);
  it.slots = std::move(slots);
  return it;
}

// Spells 201 and 203 differ only in case, item 102 lists one slot with spaces and lower case, and
// 107 has no slots.
GameData game_data() {
  GameData game;
  for (auto it : {item(101, "Ærin Helm"), item(102, "Rusty Sword", {"PRIMARY", " secondary "}),
                  item(103, "Band"), item(104, "Pet Cap"), item(105, "Focus Stone"),
                  item(106, "Worn Gem"), item(107, "Click Gem")}) {
    game.items.emplace(it.pageid, it);
  }
  game.spell_names = {{201, "Courage"}, {202, "Ward"}, {203, "COURAGE"}};
  return game;
}

// Every field filled, Unicode texts, pet gear, augments and empty gems.
BuildInput full_build() {
  BuildInput b;
  b.name = "Ælfwine’s Tänk — 2";
  b.level = 60;
  b.classes = {"WAR", "CLR", "ENC"};
  b.race = "Dark Elf";
  b.equipment = {{"HEAD", 101}, {"PRIMARY", 102}, {"FINGER1", 103}};
  b.enabled_eras = {"Classic", "Vazlore Only"};
  b.pet_equipment = {{"PET_HEAD", 104}, {"PET_PRIMARY", 102}};
  b.equipment_tiers = {{"HEAD", 3}, {"PRIMARY", 10}, {"PET_HEAD", 2}};
  b.spell_tiers = {{201, 4}, {202, 1}};
  b.spellbook = {{0, 201}, {5, 202}};
  // Gems are optional spell ids; the second loadout has an empty name and only empty gems.
  b.loadouts = {{"Raid", {201, std::nullopt, 202, std::nullopt}},
                {"", {std::nullopt, std::nullopt}}};
  b.aa_mnemonic_retention = 3;
  b.aa_ranks = {{7, 2}, {9, 1}};
  b.aa_points_available = 12;
  b.disabled_buffs = {"Haste"};
  b.strict_buffs = true;
  b.pet_summon_spell_id = 301;
  b.pet_summon_tier = 5;
  b.bard_in_group = true;
  b.pet_slot_override = 6;
  b.augments = {{"HEAD", {{"FOCUS", 105}, {"WORN", 106}}}, {"PET_HEAD", {{"CLICK", 107}}}};
  b.stance = "Défensive";
  b.invocation = "Fury";
  b.external_buffs = {401, 402};
  b.manual_buffs = {403};
  b.other_buffs = {"Spirit of Wolf"};
  b.allow_over_cap = true;
  b.disabled_lines = {"Line A"};
  return b;
}

class BuildStore : public ::testing::Test {
 protected:
  // Each open goes through open_builds_db and so runs the schema setup; the lock tests use it for
  // a second connection to the same file.
  Connection open() {
    auto db = open_builds_db(dir_ / "builds.db");
    EXPECT_TRUE(db) << db.error();
    return std::move(*db);
  }
  // The tests compare this result whole, so an error from either step is what they see.
  Result<BuildInput> load(int64_t id) {
    TRY(build, read_build_head(db_, id));
    TRY_VOID(read_build_rest(db_, id, game_, build));
    return build;
  }
  // This is the exact error of a write blocked past its busy timeout: the file path, then SQLite's
  // message.
  std::string locked() const { return (dir_ / "builds.db").string() + ": database is locked"; }
  void exec(std::string_view sql) {
    auto done = db_.exec(std::string(sql));
    ASSERT_TRUE(done) << done.error();
  }

  // dir_ is declared before db_, so the folder exists when db_ opens a file in it, and db_ is
  // closed before the folder is removed.
  TempDir dir_;
  Connection db_ = open();
  GameData game_ = game_data();
};

TEST_F(BuildStore, FullBuildRoundTripsAndSavesAgainIdentically) {
  const BuildInput build = full_build();
  auto id = store_build(db_, build, game_);
  ASSERT_TRUE(id) << id.error();
  const auto rows = store_rows(db_, false);
  auto loaded = load(*id);
  ASSERT_TRUE(loaded) << loaded.error();
  EXPECT_EQ(*loaded, build);
  // Saving the loaded build under the same name returns the same id and leaves every row as it
  // was.
  EXPECT_EQ(store_build(db_, *loaded, game_), id);
  EXPECT_EQ(store_rows(db_, false), rows);
}

TEST_F(BuildStore, SavingNormalisesWhatItStores) {
  BuildInput build = full_build();
  // Every field changed here is one that the save drops, clamps or clears: a fourth class, unknown
  // item 999, tier 14, a tier of 0, an empty stance and a slot override of 0.
  build.classes = {"WAR", "CLR", "ENC", "BST"};
  build.equipment = {{"HEAD", 101}, {"EAR1", 999}};
  build.pet_equipment = {};
  build.equipment_tiers = {{"HEAD", 14}, {"FEET", 4}};
  build.spell_tiers = {{123, 2}, {201, 14}, {202, 0}, {203, 5}};
  build.stance = "";
  build.pet_slot_override = 0;
  auto id = store_build(db_, build, game_);
  ASSERT_TRUE(id) << id.error();
  auto loaded = load(*id);
  ASSERT_TRUE(loaded) << loaded.error();
  // Only the first three classes are kept.
  EXPECT_EQ(loaded->classes, (std::vector<std::string>{"WAR", "CLR", "ENC"}));
  // 999 is not in the game data: stored with an empty canonical name, then not found on load.
  EXPECT_EQ(loaded->equipment, (std::map<std::string, int64_t>{{"HEAD", 101}}));
  // Tier 14 loads as 10, and the FEET tier, with no item in that slot, does not come back.
  EXPECT_EQ(loaded->equipment_tiers, (std::map<std::string, uint32_t>{{"HEAD", 10}}));
  // 201 and 203 share a canonical name; both tiers survive.
  EXPECT_EQ(loaded->spell_tiers, (std::map<int64_t, uint32_t>{{123, 2}, {201, 10}, {203, 5}}));
  // An empty stance and a zero override load back as absent.
  EXPECT_EQ(loaded->stance, std::nullopt);
  EXPECT_EQ(loaded->pet_slot_override, std::nullopt);

  auto names =
      db_.prepare("SELECT spell_name_canonical FROM build_spell_tier ORDER BY spell_pageid");
  std::vector<std::string> canonical;
  while (names->step().value_or(false)) canonical.push_back(*read_text(*names, 0));
  // Unknown spell 123 and spell 203, whose lower-cased name clashes with 201's, are stored under
  // 'pageid:<id>' names.
  EXPECT_EQ(canonical, (std::vector<std::string>{"pageid:123", "courage", "pageid:203"}));
  auto gear = db_.prepare("SELECT slot, item_name_canonical FROM build_equipment ORDER BY slot");
  std::vector<std::string> gear_rows;
  while (gear->step().value_or(false))
    gear_rows.push_back(*read_text(*gear, 0) + "=" + *read_text(*gear, 1));
  // Stored item names are lower-cased, and the lowering covers non-ASCII letters: 'Ærin' becomes
  // 'ærin'.
  EXPECT_EQ(gear_rows, (std::vector<std::string>{"EAR1=", "HEAD=ærin helm"}));
}

TEST_F(BuildStore, TheNameIdentifiesTheBuild) {
  BuildInput a = full_build();
  a.name = "A";
  const auto first = store_build(db_, a, game_);
  BuildInput b = a;
  b.name = "B";
  const auto second = store_build(db_, b, game_);
  ASSERT_TRUE(first && second);
  EXPECT_NE(*first, *second);
  a.level = 7;
  // Saving under an existing name updates that build rather than adding one.
  EXPECT_EQ(store_build(db_, a, game_), first);
  EXPECT_EQ(load(*first)->level, 7u);
  // Rows of one name written by other means: the oldest is the build.
  exec("INSERT INTO build(id, name, level) VALUES (40, 'Twin', 1), (30, 'Twin', 2)");
  a.name = "Twin";
  // Id 30 wins over 40 although it was inserted after it, so the lowest id is taken.
  EXPECT_EQ(store_build(db_, a, game_), 30);
}

TEST_F(BuildStore, AFailedSaveChangesNothing) {
  const auto stored = store_build(db_, full_build(), game_);
  ASSERT_TRUE(stored) << stored.error();
  const auto before = store_rows(db_);

  BuildInput clash = full_build();
  clash.level = 1;
  // Putting item 104 under HEAD in pet_equipment reuses the name of the build's own HEAD slot, so
  // the save fails on a UNIQUE constraint; the snapshot shows that the level change was rolled
  // back too.
  clash.pet_equipment["HEAD"] = 104;
  auto failed = store_build(db_, clash, game_);
  ASSERT_FALSE(failed);
  EXPECT_NE(failed.error().find("UNIQUE constraint failed"), std::string::npos) << failed.error();
  EXPECT_EQ(store_rows(db_), before);

  // Any insert into build_extra now aborts, so the save fails at that step; both an existing name
  // and a new one must leave every table unchanged.
  exec(
      "CREATE TRIGGER no_extra BEFORE INSERT ON build_extra BEGIN SELECT RAISE(ABORT, 'injected'); "
      "END");
  const auto with_trigger = store_rows(db_);
  for (std::string_view name : {"Ælfwine’s Tänk — 2", "a new build"}) {
    BuildInput build = full_build();
    build.name = name;
    build.classes = {"BST"};
    EXPECT_EQ(store_build(db_, build, game_),
              Result<int64_t>(fail((dir_ / "builds.db").string() + ": injected")))
        << name;
    EXPECT_EQ(store_rows(db_), with_trigger) << name;
  }
}

TEST_F(BuildStore, ASaveWaitsForAnotherWriterThenFailsWithoutWriting) {
  ASSERT_TRUE(store_build(db_, full_build(), game_));
  const auto before = store_rows(db_);
  Connection other = open();
  ASSERT_TRUE(other.exec("BEGIN IMMEDIATE"));
  // A 50 ms timeout makes the save give up quickly while other holds the write lock.
  sqlite3_busy_timeout(db_.handle(), 50);
  BuildInput build = full_build();
  build.level = 2;
  EXPECT_EQ(store_build(db_, build, game_), Result<int64_t>(fail(locked())));
  ASSERT_TRUE(other.exec("ROLLBACK"));
  // The failed save left no partial rows behind.
  EXPECT_EQ(store_rows(db_), before);
}

TEST_F(BuildStore, LoadingReResolvesGearAndReadsEachExtraFieldOnItsOwn) {
  auto id = store_build(db_, full_build(), game_);
  ASSERT_TRUE(id);
  // The game data renumbered the sword (102 → 900) and lost the band.
  game_.items.erase(102);
  game_.items.erase(103);
  game_.items.emplace(900, item(900, "RUSTY SWORD"));
  exec("UPDATE build SET level=NULL");
  // A tier on FINGER1, whose item 103 is gone, does not bring that slot back.
  exec("UPDATE build_equipment SET upgrade_tier=4 WHERE slot='FINGER1'");
  // Each bad field in build_extra falls back on its own without failing the load: mnemonic 9 reads
  // as 6, -3 points as 0, a spellbook with trailing text as empty, 'high' as tier 0, a non-text
  // invocation as none and NULL loadouts as empty.
  exec(
      "UPDATE build_extra SET aa_mnemonic=9, aa_points=-3, spellbook='{\"1\":2} x', "
      "pet_summon_tier='high', "
      "invocation=x'00ff', loadouts=NULL");
  auto loaded = load(*id);
  ASSERT_TRUE(loaded) << loaded.error();
  BuildInput want = full_build();
  want.level = 60;
  // Gear is matched again by canonical name, so 'RUSTY SWORD' at page 900 replaces 102 in both
  // maps, and the band, with no item of its name, is dropped.
  want.equipment = {{"HEAD", 101}, {"PRIMARY", 900}};
  want.pet_equipment = {{"PET_HEAD", 104}, {"PET_PRIMARY", 900}};
  want.aa_mnemonic_retention = 6;
  want.aa_points_available = 0;
  want.spellbook = {};
  want.pet_summon_tier = 0;
  want.invocation = std::nullopt;
  want.loadouts = {};
  EXPECT_EQ(*loaded, want);
}

TEST_F(BuildStore, ExtraDefaultsOnlyWithoutTableOrRow) {
  // A store that never saved has no build_extra; a build row written by an older release has no
  // extra row.
  exec("INSERT INTO build(id, name, level) VALUES (5, 'Old', 20)");
  auto loaded = load(5);
  ASSERT_TRUE(loaded) << loaded.error();
  EXPECT_EQ(loaded->name, "Old");
  EXPECT_EQ(loaded->classes, std::vector<std::string>{});
  // This is a build_extra with only three of its columns, so the load has to add the others, which
  // needs a write.
  exec(
      "CREATE TABLE build_extra(build_id INTEGER PRIMARY KEY, pet_summon_spell_id INTEGER, "
      "pet_summon_tier INTEGER NOT NULL DEFAULT 0, bard_in_group INTEGER NOT NULL DEFAULT 0)");
  exec("INSERT INTO build_extra(build_id, bard_in_group) VALUES (5, 1)");
  // Adding the missing columns cannot wait out another writer: the load fails instead of giving
  // defaults that a later save would store.
  Connection other = open();
  ASSERT_TRUE(other.exec("BEGIN IMMEDIATE"));
  sqlite3_busy_timeout(db_.handle(), 50);
  EXPECT_EQ(load(5), Result<BuildInput>(fail(locked())));
  ASSERT_TRUE(other.exec("ROLLBACK"));
  // Once the lock is gone, the columns are added and the old row's bard_in_group value is read
  // back.
  loaded = load(5);
  ASSERT_TRUE(loaded) << loaded.error();
  EXPECT_TRUE(loaded->bard_in_group);
  // A missing id is an error rather than a build of defaults.
  EXPECT_EQ(load(6), Result<BuildInput>(fail("Query returned no rows")));
}

TEST_F(BuildStore, ListIsNewestFirstAndDeleteTakesEveryRow) {
  BuildInput build = full_build();
  for (std::string name : {"one", "two", "three"}) {
    build.name = name;
    ASSERT_TRUE(store_build(db_, build, game_));
  }
  exec("UPDATE build SET updated_at='2026-01-01 10:00:00' WHERE name='one'");
  // Two and three share a time, so the list below shows the tie broken by higher id first.
  exec(
      "UPDATE build SET updated_at='2026-01-01 11:00:00', level=NULL WHERE name IN ('two', "
      "'three')");
  // Row 9 is the newest, but its name is not text, so it is left out of the list without failing
  // it.
  exec(
      "INSERT INTO build(id, name, level, updated_at) VALUES (9, x'ff', 1, '2030-01-01 00:00:00')");
  auto list = list_stored_builds(db_);
  ASSERT_TRUE(list) << list.error();
  EXPECT_EQ(
      to_json(*list),
      R"([{"id":3,"name":"three","level":null,"classes":["WAR","CLR","ENC"],"updated_at":"2026-01-01 11:00:00"},)"
      R"({"id":2,"name":"two","level":null,"classes":["WAR","CLR","ENC"],"updated_at":"2026-01-01 11:00:00"},)"
      R"({"id":1,"name":"one","level":60,"classes":["WAR","CLR","ENC"],"updated_at":"2026-01-01 10:00:00"}])");

  ASSERT_TRUE(delete_stored_build(db_, 2));
  // Deleting an id that does not exist still succeeds.
  ASSERT_TRUE(delete_stored_build(db_, 77));
  const auto rows = store_rows(db_);
  // In every child table no row of build 2 remains, while build 3's rows, picked out by their row
  // prefix, are still there.
  for (std::string_view table :
       {"build_class", "build_equipment", "build_spell_tier", "build_extra"}) {
    const auto& list = rows.at(std::string(table));
    EXPECT_EQ(std::ranges::count_if(
                  list, [](const std::string& row) { return row.starts_with("build_id:1=2|"); }),
              0)
        << table;
    EXPECT_GT(std::ranges::count_if(
                  list, [](const std::string& row) { return row.starts_with("build_id:1=3|"); }),
              0)
        << table;
  }
  EXPECT_EQ(load(2), Result<BuildInput>(fail("Query returned no rows")));
}

TEST(PetGearMigration, NumberedKeysMoveToNamedSlots) {
  // Numbered PET_<n> keys are moved to named pet slots using the item's slot list, with tiers and
  // augments following the item to its new key.
  const GameData game = game_data();  // 102 fits PRIMARY and SECONDARY; 107 has no slots
  struct Case {
    std::string_view name;
    std::map<std::string, int64_t> pet;
    std::map<std::string, int64_t> want;
    std::map<std::string, uint32_t> want_tiers;
  };
  const std::map<std::string, int64_t> full = [] {
    std::map<std::string, int64_t> m;
    for (const auto& key : pet_slot_keys()) m[key] = 104;
    return m;
  }();
  auto with = [](std::map<std::string, int64_t> m, std::string key, int64_t v) {
    m[key] = v;
    return m;
  };
  // In 'unknown item' the second any-slot is used because PET_ANY1 is taken; in 'all taken' every
  // named slot already holds 104, so PET_1 keeps its key and tier.
  const Case cases[] = {
      {"slot group", {{"PET_1", 102}}, {{"PET_PRIMARY", 102}}, {{"PET_PRIMARY", 3}}},
      // PET_10 is migrated before PET_2 (byte order) and takes the first matching slot.
      {"second copy",
       {{"PET_2", 102}, {"PET_10", 102}},
       {{"PET_PRIMARY", 102}, {"PET_SECONDARY", 102}},
       {}},
      {"no slots", {{"PET_5", 107}}, {{"PET_ANY1", 107}}, {}},
      {"unknown item",
       {{"PET_5", 555}, {"PET_ANY1", 104}},
       {{"PET_ANY1", 104}, {"PET_ANY2", 555}},
       {}},
      {"all taken", with(full, "PET_1", 102), full, {{"PET_1", 3}}},
      {"not numbered", {{"PET_1a", 102}, {"PET_", 103}}, {{"PET_1a", 102}, {"PET_", 103}}, {}},
  };
  for (const auto& c : cases) {
    BuildInput build;
    build.pet_equipment = c.pet;
    // Only cases with PET_1 carry a tier and an augment, so they can show both moving with the
    // item.
    if (c.pet.contains("PET_1")) {
      build.equipment_tiers["PET_1"] = 3;
      build.augments["PET_1"] = {{"FOCUS", 105}};
    }
    migrate_numbered_pet_gear(build, game);
    EXPECT_EQ(build.pet_equipment, c.want) << c.name;
    EXPECT_EQ(build.equipment_tiers, c.want_tiers) << c.name;
    if (!c.want_tiers.empty()) {
      EXPECT_TRUE(build.augments.contains(c.want_tiers.begin()->first)) << c.name;
    }
  }
}

}  // namespace
}  // namespace vaz
