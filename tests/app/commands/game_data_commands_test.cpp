/*
 * Tests the commands that answer from game data, mostly through invoke with JSON arguments,
 * comparing the reply text or the error message. get_static is checked by rendering GameData
 * values directly: how each formula text is parsed, that it agrees with the engine's readers, and
 * the whole record. The query commands read the wiki file named by VAZ_WIKI_DB again on each call,
 * so writes between calls show in the next reply. The snapshot's item list answers only while that
 * file is unchanged. Other tests cover opening the store's folder and loading every container of
 * the sample world.
 */
#include <gtest/gtest.h>

#include "app/commands/application.hpp"
#include "app/commands/static_data.hpp"
#include "app/db/snapshot.hpp"
#include "app/platform/launcher.hpp"
#include "engine/resolve/formula_values.hpp"
#include "tests/app/commands/command_fixture.hpp"

namespace vaz {
namespace {

using testing::invoke;
using testing::ScopedEnv;
using testing::TempDir;

// The whole text must parse, or the key's fallback is used: " 600" gives 510, and so do "-600.9"
// and "many". A decimal stat cap is truncated ("600.9" gives 600) and a huge one saturates. The
// extract tier takes only integer text: "+5" gives 5, while "5.0", "-5" and 2^32 give 4. "inf" and
// "nan" fall back on the percentage keys.
TEST(GetStatic, FormulaTextsAreParsedWholeWithTheirFallbacks) {
  struct Case {
    std::string_view key, text, want;
  };
  const Case cases[] = {
      {"stat_cap", " 600", R"("stat_cap":510)"},
      {"stat_cap", "600.9", R"("stat_cap":600)"},
      {"stat_cap", "-600.9", R"("stat_cap":510)"},
      {"stat_cap", "1e300", R"("stat_cap":9223372036854775807)"},
      {"stat_cap", "many", R"("stat_cap":510)"},
      {"resist_cap", "1200", R"("resist_cap":1200)"},
      {"stat_naked_ceiling", "", R"("stat_naked_ceiling":150)"},
      {"spell_tier_mana_floor", "25.5", R"("spell_tier_mana_floor":25)"},
      {"exaltation_extract_min_tier", "+5", R"("exaltation_extract_min_tier":5)"},
      {"exaltation_extract_min_tier", "5.0", R"("exaltation_extract_min_tier":4)"},
      {"exaltation_extract_min_tier", "-5", R"("exaltation_extract_min_tier":4)"},
      {"exaltation_extract_min_tier", "4294967296", R"("exaltation_extract_min_tier":4)"},
      {"item_tier_scaling_pct", "12.5", R"("item_tier_scaling_pct":12.5)"},
      {"spell_tier_scaling_pct", "7", R"("spell_tier_scaling_pct":7.0)"},
      {"spell_tier_cast_pct", "4 ", R"("spell_tier_cast_pct":4.0)"},
      {"spell_tier_mana_pct", "inf", R"("spell_tier_mana_pct":6.0)"},
      {"reagent_conserve_pct_per_tier", "nan", R"("reagent_conserve_pct_per_tier":10.0)"},
  };
  for (const auto& c : cases) {
    GameData data;
    // Only this one key is set, so every other field keeps its default and the test only looks for
    // the key's own fragment.
    data.formulas.emplace(c.key, c.text);
    EXPECT_NE(to_json(static_data(data, "w")).find(c.want), std::string::npos)
        << c.key << " '" << c.text << "'";
  }
}

// The page caps and scales with get_static's numbers while the engine uses its own readers; for
// every key both read, the two must agree on any text.
TEST(GetStatic, SharedFormulaKeysReadAsTheEngineReadsThem) {
  // Texts that cover the fallbacks and the truncation, checked on three keys both readers share.
  const std::string_view texts[] = {"600", "600.9", " 600", "4 ", "+5", "1e3", "nan", ""};
  for (const std::string_view text : texts) {
    GameData data;
    for (const std::string_view key : {"stat_cap", "resist_cap", "spell_tier_scaling_pct"}) {
      data.formulas.emplace(key, text);
    }
    const StaticData answer = static_data(data, "w");
    EXPECT_EQ(answer.stat_cap, stat_cap(data.formulas)) << "'" << text << "'";
    EXPECT_EQ(answer.resist_cap, resist_cap(data.formulas)) << "'" << text << "'";
    EXPECT_EQ(answer.spell_tier_scaling_pct, spell_tier_scaling_pct(data.formulas))
        << "'" << text << "'";
  }
  // A value below the stat cap's fallback: both readers truncate it to 20 rather than falling
  // back.
  GameData data;
  data.formulas.emplace("stat_cap", "20.5");
  EXPECT_EQ(static_data(data, "w").stat_cap, 20);
  EXPECT_EQ(stat_cap(data.formulas), 20);
}

// The classes and paperdoll slots come out as fixed lists whatever the data holds. Races are the
// sorted keys of race_base_stats, and each stat map is in key order. "Classic" and "classic" give
// one era, while "Moon" and the null era are not listed. item_count counts all five items, and
// wiki_db_path echoes the second argument.
TEST(GetStatic, WholeRecordOfASmallSnapshot) {
  GameData data;
  auto item = [](int64_t id, std::optional<std::string> era) {
    Item out;
    out.pageid = id;
    out.era = std::move(era);
    return out;
  };
  data.items = {{1, item(1, "Kunark")},
                {2, item(2, "Classic")},
                {3, item(3, "classic")},
                {4, item(4, std::nullopt)},
                {5, item(5, "Moon")}};
  data.race_base_stats = {{"Troll", {{"STR", 108}}}, {"Dark Elf", {{"STR", 60}, {"AGI", 75}}}};
  data.class_stat_mods = {{"WAR", {{"STR", 10}}}};
  data.pet_summons = {
      {9, PetSummonEstimate{9, "Wolf", 5, "WAR", 100, 10, {{"MAG", 4}}, std::nullopt}}};
  EXPECT_EQ(
      to_json(static_data(data, "../db/vaz.db")),
      R"({"classes":["WAR","CLR","PAL","RNG","SHD","DRU","MNK","BRD","ROG","SHM","NEC","WIZ","MAG","ENC","BST","BER"],)"
      R"("races":["Dark Elf","Troll"],"paperdoll_slots":["EAR1","HEAD","FACE","EAR2","NECK","SHOULDERS","ARMS",)"
      R"("BACK","WRIST1","WRIST2","RANGE","HANDS","PRIMARY","SECONDARY","FINGER1","FINGER2","CHEST","LEGS",)"
      R"("FEET","WAIST","AMMO","ANY1","ANY2"],"pet_summons":[{"spell_id":9,"name":"Wolf","base_pet_level":5,)"
      R"("pet_classes":"WAR","pet_hp":100,"pet_max_hit":10,"class_levels":{"MAG":4},"estimate_confidence":null}],)"
      R"("item_count":5,"wiki_db_path":"../db/vaz.db","eras":["Classic","Kunark"],"default_enabled_eras":["Classic"],)"
      R"("default_level_cap":50,"exaltation_extract_min_tier":4,"item_tier_scaling_pct":10.0,)"
      R"("spell_tier_scaling_pct":6.0,"spell_tier_mana_pct":6.0,"spell_tier_mana_floor":20,)"
      R"("spell_tier_cast_pct":4.0,"reagent_conserve_pct_per_tier":10.0,)"
      R"("race_base_stats":{"Dark Elf":{"AGI":75,"STR":60},"Troll":{"STR":108}},"class_stat_mods":{"WAR":{"STR":10}},)"
      R"("stat_naked_ceiling":150,"stat_cap":510,"resist_cap":1000,"rules_warning":null})");
  // The warning is written as given, as the last field of the record.
  data.rules_warning = "builds.db: file is not a database — the shipped rules are in use";
  EXPECT_TRUE(to_json(static_data(data, "w"))
                  .ends_with(R"("rules_warning":")" + data.rules_warning + "\"}"));
}

// Cases in the fixture. 'Any' is marked ALL, 'Warrior' has a lowercase 'war', and 'Nobody' has no
// class. Spell 5's page title differs from its name in letter case, and its effect slots are out
// of order, with an empty and a NULL text. Spell 7's mana is a real, and spell 9 has effects but
// no spell row.
constexpr std::string_view kQueryWiki = R"sql(
CREATE TABLE items(pageid, name, slot, ac, dmg, atk_delay, weapon_skill, haste_pct, worn_effect, focus_effect,
  click_effect, era, icon_id, flags, merchant_value);
CREATE TABLE item_classes(pageid, class);
CREATE TABLE item_stats(pageid, stat, value);
CREATE TABLE item_races(pageid, race);
INSERT INTO items (pageid, name) VALUES (3, 'Any'), (1, 'Warrior'), (2, 'Nobody'), (4, 'Cleric');
INSERT INTO item_classes VALUES (3, 'ALL'), (1, 'war'), (4, 'CLR');
CREATE TABLE spell(id, name, page_title, target_type_raw, duration_raw, mana);
INSERT INTO spell VALUES (5, 'courage', 'Courage', 'Single', '27 min', 10), (6, 'Ward', NULL, NULL, NULL, NULL),
  (7, 'Bad', NULL, NULL, NULL, 1.5);
CREATE TABLE spell_effect(spell_id, slot_number, raw_text);
INSERT INTO spell_effect VALUES (5, 2, 'Increase AC by 5'), (5, 1, 'Increase HP by 10'), (5, 3, ''),
  (5, 4, NULL), (9, 1, 'Other');
CREATE TABLE stance(id, name, message, description);
CREATE TABLE invocation(id, name, message, description);
INSERT INTO invocation VALUES ('i1', 'Flame', 'You burn', NULL);
INSERT INTO stance VALUES ('s2', 'Guard', NULL, 'Defensive'), ('s1', 'Fury', 'Rage!', NULL);
)sql";

// Gives the listed pageids in order, or the error text, so a failed reply still shows in the
// comparison.
std::string ids_of(const Result<std::string>& reply) {
  if (!reply) return "error: " + reply.error();
  std::string out;
  const Json items = *parse_json(*reply);
  for (const auto& item : items) out += std::to_string(item["pageid"].get<int64_t>()) + " ";
  return out;
}

TEST(GameDataQueries, ReadTheFileAsItIsNow) {
  TempDir dir;
  const auto wiki = testing::write_db(dir / "wiki.db", kQueryWiki);
  ScopedEnv env("VAZ_WIKI_DB", wiki.string());

  // With no classes every item is listed in pageid order. A class filter matches in any letter
  // case and always includes the ALL item, and two classes list the union.
  EXPECT_EQ(ids_of(invoke("query_items", R"({"classes":[]})")), "1 2 3 4 ");
  EXPECT_EQ(ids_of(invoke("query_items", R"({"classes":["WAR"]})")), "1 3 ");
  EXPECT_EQ(ids_of(invoke("query_items", R"({"classes":["clr","war"]})")), "1 3 4 ");
  EXPECT_EQ(invoke("query_items", R"({})").error(),
            "invalid args `classes` for command `query_items`: command query_items missing "
            "required key classes");

  EXPECT_EQ(
      *invoke("list_modes"),
      R"([{"id":"s2","kind":"stance","name":"Guard","message":null,"description":"Defensive"},)"
      R"({"id":"s1","kind":"stance","name":"Fury","message":"Rage!","description":null},)"
      R"({"id":"i1","kind":"invocation","name":"Flame","message":"You burn","description":null}])");

  // No ids give an empty object. A duplicate id appears once and an unknown id not at all. The
  // name is taken from the page title, and the effects follow slot order without the empty and
  // NULL texts.
  EXPECT_EQ(*invoke("spell_details", R"({"ids":[]})"), "{}");
  EXPECT_EQ(
      *invoke("spell_details", R"({"ids":[6,5,5,404]})"),
      R"({"5":{"id":5,"name":"Courage","target_type":"Single","duration":"27 min","mana":10,)"
      R"("effects":["Increase HP by 10","Increase AC by 5"]},)"
      R"("6":{"id":6,"name":"Ward","target_type":null,"duration":null,"mana":null,"effects":[]}})");
  // A real where an integer is expected fails the whole reply, naming the column's index and name.
  EXPECT_EQ(invoke("spell_details", R"({"ids":[7]})").error(),
            "column 4 (mana) holds a real, expected an integer");

  // The file changes under the program: the next call sees it.
  {
    // Writes through a second connection while the commands keep reading the path from
    // VAZ_WIKI_DB.
    auto db = Connection::open(wiki.string(), SQLITE_OPEN_READWRITE);
    ASSERT_TRUE(
        db->exec("INSERT INTO item_classes VALUES (2, 'WAR');"
                 "INSERT INTO stance VALUES (3, 'Numbered', NULL, NULL);"
                 "DROP TABLE spell_effect;"));
  }
  EXPECT_EQ(ids_of(invoke("query_items", R"({"classes":["WAR"]})")), "1 2 3 ");
  // One stance with an integer id makes the whole list fail. With spell_effect gone, spell_details
  // answers with no effects rather than an error.
  EXPECT_EQ(invoke("list_modes").error(), "column 0 (id) holds an integer, expected text");
  EXPECT_NE(invoke("spell_details", R"({"ids":[5]})")->find(R"("effects":[])"), std::string::npos);
  {
    auto db = Connection::open(wiki.string(), SQLITE_OPEN_READWRITE);
    ASSERT_TRUE(db->exec(
        "INSERT INTO item_classes VALUES (2, NULL); DROP TABLE stance; DROP TABLE invocation;"));
  }
  // A NULL class fails the item query, while list_modes answers an empty list once both mode
  // tables are gone.
  EXPECT_EQ(invoke("query_items", R"({"classes":["WAR"]})").error(),
            "column 1 (class) holds null, expected text");
  EXPECT_EQ(*invoke("list_modes"), "[]");
}

// The snapshot's items stand for the file while it is unchanged, so a class's item list does not
// step over every row of the catalogue again; any write to the file is read as it is now.
TEST(GameDataQueries, TheSnapshotsItemsAnswerOnlyForTheFileTheyWereReadFrom) {
  TempDir dir;
  const auto wiki = testing::write_db(dir / "wiki.db", kQueryWiki);
  ScopedEnv env("VAZ_WIKI_DB", wiki.string());
  // Points the store into the temp directory so reload_snapshot does not touch the user's own
  // store.
  ScopedEnv store("VAZ_BUILDS_DB", (dir / "builds.db").string());
  constexpr std::string_view kLists[] = {R"({"classes":[]})", R"({"classes":["WAR"]})",
                                         R"({"classes":["clr","war"]})"};
  std::vector<Result<std::string>> read;
  for (std::string_view args : kLists) read.push_back(invoke("query_items", args));
  ASSERT_TRUE(reload_snapshot());
  // The snapshot must have recorded the wiki file's state, and its items must give the same
  // replies the file gave.
  ASSERT_FALSE(current_snapshot()->items_source_state.empty());
  for (size_t i = 0; i < std::size(kLists); ++i) {
    EXPECT_EQ(invoke("query_items", kLists[i]), read[i]) << kLists[i];
  }

  // Writes that keep the file's size, right after the snapshot was read.
  {
    auto db = Connection::open(wiki.string(), SQLITE_OPEN_READWRITE);
    // "Warrior" and "Warlord" have the same length, so the write leaves the file's size unchanged,
    // yet the next reply still shows the new name.
    ASSERT_TRUE(db->exec("UPDATE items SET name = 'Warlord' WHERE pageid = 1;"));
  }
  EXPECT_NE(invoke("query_items", kLists[1])->find("Warlord"), std::string::npos);
  {
    auto db = Connection::open(wiki.string(), SQLITE_OPEN_READWRITE);
    ASSERT_TRUE(db->exec("INSERT INTO item_classes VALUES (2, NULL);"));
  }
  EXPECT_EQ(invoke("query_items", kLists[1]).error(), "column 1 (class) holds null, expected text");

  // Another file at the path, or none: never the snapshot's items.
  std::filesystem::remove(wiki);
  // With the file gone, the reply is the open error, not the snapshot's items.
  EXPECT_EQ(invoke("query_items", kLists[0]).error(), "unable to open database file");
}

TEST(GameDataQueries, MissingGameDataIsTheOpenError) {
  TempDir dir;
  ScopedEnv env("VAZ_WIKI_DB", (dir / "absent.db").string());
  for (std::string_view name : {"query_items", "list_modes", "spell_details"}) {
    // The arguments carry both keys, so each command finds the one it requires and fails only on
    // opening the file.
    EXPECT_EQ(invoke(name, R"({"classes":[],"ids":[1]})").error(), "unable to open database file")
        << name;
  }
}

TEST(OpenDataFolder, OpensTheFolderOfTheStore) {
  // Launches are recorded rather than performed. An absolute store path opens its parent folder
  // and replies "null". A bare file name or the root has no data folder and fails.
  record_launches_instead();
  TempDir dir;
  struct Case {
    std::string builds_db;
    Result<std::string> want;
  };
  const Case cases[] = {
      {(dir / "somewhere" / "mine.db").string(), "null"},
      {"builds.db", fail("no data folder")},
      {"/", fail("no data folder")},
  };
  for (const auto& c : cases) {
    ScopedEnv env("VAZ_BUILDS_DB", c.builds_db);
    EXPECT_EQ(invoke("open_data_folder"), c.want) << c.builds_db;
  }
  // The last launch is still the first case's folder, so neither failing case launched anything.
  EXPECT_EQ(recorded_launches().back(), (dir / "somewhere").string());
  // Set but empty is unset: the store is the one in the data folder.
  ScopedEnv env("VAZ_BUILDS_DB", "");
  ScopedEnv local("LOCALAPPDATA", (dir / "local").string());
  EXPECT_EQ(invoke("open_data_folder"), Result<std::string>("null"));
  // An empty VAZ_BUILDS_DB falls back to the default store under LOCALAPPDATA, whose folder is
  // opened and also created.
  EXPECT_EQ(recorded_launches().back(), (dir / "local" / "VAZVedovad").string());
  EXPECT_TRUE(std::filesystem::is_directory(dir / "local" / "VAZVedovad"));
}

TEST(SampleWorld, FillsEverySnapshotContainer) {
  TempDir dir;
  auto data = load_snapshot(std::filesystem::path(VAZ_BINARY_DIR) / "resources" / "wiki.db",
                            dir / "builds.db");
  ASSERT_TRUE(data) << data.error();
  EXPECT_FALSE(data->items.empty());
  EXPECT_FALSE(data->buff_lines.empty());
  EXPECT_FALSE(data->spell_class_levels.empty());
  EXPECT_FALSE(data->spell_names.empty());
  EXPECT_FALSE(data->race_base_stats.empty());
  EXPECT_FALSE(data->class_stat_mods.empty());
  EXPECT_FALSE(data->pet_summons.empty());
  EXPECT_FALSE(data->spell_buff_lines.empty());
  EXPECT_FALSE(data->formulas.empty());
  EXPECT_FALSE(data->item_effects.empty());
  EXPECT_FALSE(data->pet_rule.bonus.empty());
  EXPECT_FALSE(data->aas.empty());
  EXPECT_FALSE(data->spell_durations.empty());
  EXPECT_FALSE(data->spell_stat_effects.empty());
  EXPECT_FALSE(data->class_base_curve.empty());
  // Beyond non-empty containers, at least one pet summon must carry an estimate and at least one
  // buff line must have members.
  bool some_estimate = false, some_members = false;
  for (const auto& [id, summon] : data->pet_summons)
    some_estimate |= summon.estimate_confidence.has_value();
  for (const auto& line : data->buff_lines) some_members |= !line.members.empty();
  EXPECT_TRUE(some_estimate);
  EXPECT_TRUE(some_members);
}

}  // namespace
}  // namespace vaz
