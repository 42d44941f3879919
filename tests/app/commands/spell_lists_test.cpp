// The spell tables: class spell lists with their client values, icons and buff lines.
#include "app/commands/spell_lists.hpp"

#include <gtest/gtest.h>

#include "app/dispatch/dispatcher.hpp"
#include "tests/app/db/db_fixture.hpp"

namespace vaz {
namespace {

using testing::memory_db;

// Not STRICT, so that rows can break the reading rules.
constexpr std::string_view kSpells = R"sql(
CREATE TABLE class (id INTEGER PRIMARY KEY, abbr TEXT);
INSERT INTO class VALUES (1, 'WAR'), (2, 'CLR'), (3, 'WIZ');
CREATE TABLE spell (id INTEGER PRIMARY KEY, name, page_title, target_type_raw, spell_type_raw,
  is_beneficial, is_song, role, era, duration_raw, icon, mana, casting_time, recast_time,
  is_npc_only);
INSERT INTO spell VALUES
  (1, 'Bolt', 'Bolt of Ice', 'Single', 'Detrimental', 0, 0, 'DAMAGE', 'Classic', NULL, '5', NULL,
   NULL, NULL, 0),
  (2, 'Aura', NULL, 'Self', 'Beneficial', 1, 0, 'BUFF', NULL, '3 min', NULL, 10, 1.0, 6.0, 0),
  (3, 'Npc Only', NULL, NULL, NULL, 0, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 1),
  (4, 'Npc Unknown', NULL, NULL, NULL, 0, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
  (5, 'Hum', NULL, NULL, NULL, 1, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0),
  (6, 'Zap', NULL, NULL, NULL, 0, 0, NULL, NULL, NULL, 7, NULL, NULL, NULL, 0),
  (7, 'Call', NULL, NULL, NULL, 1, 0, 'PET_SUMMON', NULL, NULL, '9', 30, NULL, NULL, 0);
CREATE TABLE spell_class_level (spell_id, class_id, required_class_level, is_autogranted);
INSERT INTO spell_class_level VALUES (1, 1, 5, 0), (1, 2, 3, 1), (2, 2, 10, 0), (2, 1, 11, 0),
  (3, 1, 1, 0), (4, 1, 1, 0), (5, 1, 2, 0), (6, 1, 4, 0), (7, 3, 1, 0);
CREATE TABLE spell_pet_summon (spell_id INTEGER);
INSERT INTO spell_pet_summon VALUES (7), (7);
CREATE TABLE spell_client (spell_id INTEGER PRIMARY KEY, mana, cast_ms, dmg_min, dmg_max,
  heal_min, heal_max, resolved_description);
INSERT INTO spell_client VALUES (1, 40, 3000, 10, 20, NULL, NULL, 'Hits for 10 to 20.');
CREATE TABLE spell_client_file (spell_id INTEGER PRIMARY KEY, mana, cast_ms, recast_ms, dmg_min,
  dmg_max, heal_min, heal_max);
INSERT INTO spell_client_file VALUES (1, 35, 2500, 12000, 11, 21, NULL, NULL);
)sql";

// Joins each row's id and class code, for example "1CLR ", so that the string also shows the order
// of the rows.
std::string names(const std::vector<ClassSpellRow>& rows) {
  std::string out;
  for (const auto& r : rows) out += std::to_string(r.id) + r.class_code + " ";
  return out;
}

TEST(QuerySpells, ListsUsableSpellsPerClassInLevelOrder) {
  Connection db = memory_db(kSpells);
  const std::vector<std::string> classes{"WAR", "CLR"};
  // At level 10, WAR keeps spell 1 (level 5) and CLR keeps spells 1 (level 3) and 2 (level 10).
  // Spell 2 for WAR needs level 11, spells 3 to 6 are each left out by one rule, and spell 7 is
  // WIZ only.
  auto rows = load_class_spells(db, classes, 10);
  ASSERT_TRUE(rows) << rows.error();
  // NPC-only (1 or null), above the level, a null song flag and a numeric icon are left out;
  // exactly at the level is in; one row per class.
  EXPECT_EQ(names(*rows), "1CLR 1WAR 2CLR ");
  auto all = load_class_spells(db, classes, 11);
  // Raising the level to 11 adds only spell 2 for WAR, last in level order.
  EXPECT_EQ(names(*all), "1CLR 1WAR 2CLR 2WAR ");
  EXPECT_TRUE(load_class_spells(db, {}, 60)->empty());
}

// Mana and cast and recast times come first from spell_client_file, while damage and description
// come first from spell_client, and each falls back to the other. For example, cast_ms 2500 is
// answered as 2.5, and 3000 as 3.0 once the file table is dropped. With both tables gone, spell
// 1's own NULL columns show through.
TEST(QuerySpells, ClientValuesFollowTheTablesPresent) {
  struct Case {
    std::string_view drop;
    std::string_view want;
  };
  const Case cases[] = {
      {"", R"("mana":35,"duration":null,"casting_time":2.5,"recast_time":12.0,)"
           R"("icon":"5","is_summon":false,"dmg_min":10,"dmg_max":20,"heal_min":null,)"
           R"("heal_max":null,"resolved_description":"Hits for 10 to 20.")"},
      {"DROP TABLE spell_client;",
       R"("mana":35,"duration":null,"casting_time":2.5,"recast_time":12.0,)"
       R"("icon":"5","is_summon":false,"dmg_min":11,"dmg_max":21,"heal_min":null,)"
       R"("heal_max":null,"resolved_description":null)"},
      {"DROP TABLE spell_client_file;",
       R"("mana":40,"duration":null,"casting_time":3.0,"recast_time":null,)"
       R"("icon":"5","is_summon":false,"dmg_min":10,"dmg_max":20,"heal_min":null,)"
       R"("heal_max":null,"resolved_description":"Hits for 10 to 20.")"},
      {"DROP TABLE spell_client; DROP TABLE spell_client_file;",
       R"("mana":null,"duration":null,"casting_time":null,"recast_time":null,)"
       R"("icon":"5","is_summon":false,"dmg_min":null,"dmg_max":null,"heal_min":null,)"
       R"("heal_max":null,"resolved_description":null)"},
  };
  for (const Case& c : cases) {
    Connection db = memory_db(std::string(kSpells) + std::string(c.drop));
    const std::vector<std::string> classes{"CLR"};
    // For CLR at level 3 only spell 1 qualifies, because spell 2 needs level 10.
    auto rows = load_class_spells(db, classes, 3);
    ASSERT_TRUE(rows) << rows.error();
    ASSERT_EQ(rows->size(), 1u) << c.drop;
    const std::string want =
        R"([{"id":1,"name":"Bolt of Ice","class":"CLR","required_class_level":3,)"
        R"("is_autogranted":true,"target_type":"Single","spell_type":"Detrimental",)"
        R"("is_beneficial":false,"is_song":false,"role":"DAMAGE","era":"Classic",)" +
        std::string(c.want) + "}]";
    EXPECT_EQ(write_class_spells(*rows), want) << c.drop;
  }
}

// Spell 7 has two spell_pet_summon rows yet still gives a single row, with is_summon set.
TEST(QuerySpells, SummonFlagCountsAnyPetRow) {
  Connection db = memory_db(kSpells);
  const std::vector<std::string> classes{"WIZ"};
  auto rows = load_class_spells(db, classes, 60);
  ASSERT_EQ(rows->size(), 1u);
  EXPECT_TRUE(rows->front().is_summon);
}

TEST(SpellIcons, TextIconsOfTheRequestedSpellsOnce) {
  Connection db = memory_db(kSpells);
  // The requested ids include a duplicate 1, spell 2 with a NULL icon, spell 6 whose icon is the
  // integer 7, and a 99 that has no spell. Only the text icons of 1 and 7 remain, each once, keyed
  // by id.
  const std::vector<int64_t> ids{7, 1, 2, 6, 99, 1};
  auto icons = load_spell_icons(db, ids);
  ASSERT_TRUE(icons) << icons.error();
  EXPECT_EQ(to_json(*icons), R"({"1":"5","7":"9"})");
}

TEST(SpellLines, LowestLineWinsAndAnUnreadableRowFails) {
  const std::string lines = std::string(kSpells) + R"sql(
CREATE TABLE buff_line (id INTEGER PRIMARY KEY, name);
INSERT INTO buff_line VALUES (3, 'Three'), (7, 'Seven');
CREATE TABLE buff_line_member (id INTEGER PRIMARY KEY, buff_line_id, spell_id);
INSERT INTO buff_line_member VALUES (1, 7, 2), (2, 3, 2), (3, 7, 1), (4, 3, NULL);
)sql";
  Connection db = memory_db(lines);
  EXPECT_EQ(to_json(*load_spell_lines(db)), R"({"1":"Seven","2":"Three"})");

  // A line whose name is the integer 42 fails the whole load.
  Connection bad = memory_db(lines +
                             "INSERT INTO buff_line VALUES (9, 42);"
                             "INSERT INTO buff_line_member VALUES (5, 9, 6);");
  EXPECT_FALSE(load_spell_lines(bad));
  // Member rows without the buff_line table are a failure. Without the member table, as with
  // kSpells alone, the answer is an empty map.
  Connection no_lines = memory_db(lines + "DROP TABLE buff_line;");
  EXPECT_FALSE(load_spell_lines(no_lines));
  Connection no_members = memory_db(kSpells);
  EXPECT_EQ(to_json(*load_spell_lines(no_members)), "{}");
}

}  // namespace
}  // namespace vaz
