// Focus effects: the item list with drops, the client definitions and their limits, raw rows.
#include "app/commands/focus_effects.hpp"

#include <gtest/gtest.h>

#include <limits>

#include "tests/app/db/db_fixture.hpp"

namespace vaz {
namespace {

using testing::memory_db;

// Cases in the fixture. Item 3 has a NULL name and row 6 has a NULL effect name. Row 4 is a
// lowercase 'focus'. The only spell matches by page title, not by name. One class is the number 5.
// Ssorath's level is stored as text, and 'a lost wisp' has no mobs row.
constexpr std::string_view kItems = R"sql(
CREATE TABLE items (pageid INTEGER PRIMARY KEY, name, era);
INSERT INTO items VALUES (1, 'Ssorath`s Fang', 'Kunark'), (2, 'Amber Band', NULL),
  (3, NULL, NULL);
CREATE TABLE item_effect (id INTEGER PRIMARY KEY, pageid, effect_name, activation_type);
INSERT INTO item_effect VALUES (1, 1, 'Spell Haste III', 'FOCUS'), (2, 2, 'Spell Haste III', 'FOCUS'),
  (3, 2, 'Odd Focus', 'FOCUS'), (4, 1, 'Lower Case', 'focus'), (5, 3, 'Spell Haste III', 'FOCUS'),
  (6, 2, NULL, 'FOCUS');
CREATE TABLE spell (id INTEGER PRIMARY KEY, name, page_title, description);
INSERT INTO spell VALUES (10, 'Haste Three', 'Spell Haste III', 'Faster casting.');
CREATE TABLE item_classes (pageid, class);
INSERT INTO item_classes VALUES (1, 'WAR'), (1, 'ALL'), (2, 'WIZ'), (2, 5);
CREATE TABLE drops (item_name, mob_name);
INSERT INTO drops VALUES ('Ssorath''s Fang', 'a swamp basilisk'), ('Ssorath''s Fang', 'a lost wisp'),
  ('Ssorath''s Fang', 'Ssorath');
CREATE TABLE mobs (name, zone, level);
INSERT INTO mobs VALUES ('a swamp basilisk', 'Scalebreak Jungle', 40), ('Ssorath', 'Scalebreak Jungle', '48');
)sql";

// Only uppercase FOCUS rows are listed, and item 3 (NULL name), the NULL effect name and the
// lowercase row are not. Rows are ordered by effect name, then item name. "Odd Focus" has no
// spell, so its description is null. The numeric class 5 is not among Amber Band's classes. The
// backtick-named item gets its three apostrophe-named drops, and the wisp shows a null zone.
TEST(FocusEffects, ItemsWithClassesAndDropsInNameOrder) {
  Connection db = memory_db(kItems);
  auto rows = load_focus_effects(db);
  ASSERT_TRUE(rows) << rows.error();
  EXPECT_EQ(
      to_json(*rows),
      R"([{"effect_name":"Odd Focus","description":null,"item_pageid":2,"item_name":"Amber Band",)"
      R"("item_classes":["WIZ"],"era":null,"sources":[]},)"
      R"({"effect_name":"Spell Haste III","description":"Faster casting.","item_pageid":2,)"
      R"("item_name":"Amber Band","item_classes":["WIZ"],"era":null,"sources":[]},)"
      R"({"effect_name":"Spell Haste III","description":"Faster casting.","item_pageid":1,)"
      R"("item_name":"Ssorath`s Fang","item_classes":["WAR","ALL"],"era":"Kunark","sources":)"
      R"([["a lost wisp",null],["Ssorath","Scalebreak Jungle"],["a swamp basilisk","Scalebreak Jungle"]]}])");
}

// item_effect is emptied first, so each table is shown to be required even when there is nothing
// to look up; the message is SQLite's own "no such table".
TEST(FocusEffects, MissingTablesFailEvenWithNoFocusRows) {
  for (std::string_view table :
       {"drops", "mobs", "item_classes", "spell", "items", "item_effect"}) {
    Connection db = memory_db(std::string(kItems) + "DELETE FROM item_effect; DROP TABLE " +
                              std::string(table) + ";");
    auto rows = load_focus_effects(db);
    ASSERT_FALSE(rows) << table;
    EXPECT_NE(rows.error().find("no such table"), std::string::npos) << rows.error();
  }
}

// Builds a spell_client_effect table holding the given VALUES rows.
std::string client_db(std::string_view rows) {
  return "CREATE TABLE spell_client_effect (spell_id, slot, spa, base, base2, max);"
         "INSERT INTO spell_client_effect VALUES " +
         std::string(rows) + ";";
}

// The ids come out of order and with 1 twice, yet the result has one definition per id, ascending.
// Spell 3's level cap traces as follows: (50, -7) sets max 50 and decay 7; (0, 3) and (253, 3) set
// nothing; (55, 0) sets max 55 and keeps decay 7. Spells 4 and 5 give no definition.
TEST(FocusClient, DefinitionsWithEachLimitKind) {
  const std::string rows =
      // A heal focus with a level cap and decay, beneficial only.
      "(1, 1, 125, 15, 0, 0), (1, 2, 134, 60, 5, 0), (1, 3, 138, 1, 0, 0),"
      // Negative percentages are magnitudes; a later MANA row is not a second definition.
      "(2, 1, 124, -30, -45, 0), (2, 2, 132, 10, 0, 0), (2, 3, 138, 0, 0, 0),"
      // Out-of-range level caps and zero bases set nothing; a later 134 row without decay keeps
      // the earlier decay; the min-level SPA 142 counts like 141.
      "(3, 1, 134, 50, -7, 0), (3, 2, 134, 0, 3, 0), (3, 3, 134, 253, 3, 0), (3, 4, 127, 20, 0, 0),"
      "(3, 5, 134, 55, 0, 0), (3, 6, 140, 0, 0, 0), (3, 7, 141, 0, 0, 0), (3, 8, 142, 30, 0, 0),"
      "(3, 9, 140, 12, 0, 0), (3, 10, 138, 7, 0, 0),"
      // No focus kind at all (126 and 130 are not kinds); an unreadable row is left out.
      "(4, 1, 126, 10, 0, 0), (4, 2, 130, 10, 0, 0), (5, 1, NULL, 10, 0, 0),"
      // The magnitude of the most negative value saturates.
      "(6, 1, 128, -9223372036854775808, 0, 0)";
  Connection db = memory_db(client_db(rows));
  const std::vector<int64_t> ids{6, 5, 4, 3, 2, 1, 1};
  auto defs = load_focus_client(db, ids);
  ASSERT_TRUE(defs) << defs.error();
  EXPECT_EQ(
      to_json(*defs),
      R"([{"spell_id":1,"kind":"HEAL","pct_min":15,"pct_max":15,"max_level":60,"level_decay_pct":5,)"
      R"("min_level":null,"min_duration_ticks":null,"beneficial_only":true,"detrimental_only":false},)"
      R"({"spell_id":2,"kind":"DMG","pct_min":30,"pct_max":45,"max_level":null,"level_decay_pct":null,)"
      R"("min_level":null,"min_duration_ticks":null,"beneficial_only":false,"detrimental_only":true},)"
      R"({"spell_id":3,"kind":"HASTE","pct_min":20,"pct_max":20,"max_level":55,"level_decay_pct":7,)"
      R"("min_level":30,"min_duration_ticks":12,"beneficial_only":false,"detrimental_only":false},)"
      R"({"spell_id":6,"kind":"DURATION","pct_min":9223372036854775807,"pct_max":9223372036854775807,)"
      R"("max_level":null,"level_decay_pct":null,"min_level":null,"min_duration_ticks":null,)"
      R"("beneficial_only":false,"detrimental_only":false}])");
  // Without the table the result is an empty list, not an error.
  Connection none = memory_db("CREATE TABLE other (x);");
  EXPECT_TRUE(load_focus_client(none, ids)->empty());
}

// Only the ids asked for are read, so spell 3's row is absent. Spell 1's only row has the text 'x'
// as its base amount and is left out. Within a spell, rows follow slot number.
TEST(FocusDetails, RawRowsBySpellAndSlot) {
  Connection db = memory_db(
      "CREATE TABLE spell_effect (spell_id, slot_number, opcode, base_amount, max_amount, "
      "raw_text);"
      "INSERT INTO spell_effect VALUES (2, 2, 'HP', 5, NULL, 'Increase HP by 5'),"
      "(2, 1, NULL, NULL, 7.5, NULL), (1, 1, 'AC', 'x', NULL, 'bad'), (3, 1, 'AC', 1, 1, 'no');");
  const std::vector<int64_t> ids{2, 1};
  auto rows = load_focus_details(db, ids);
  ASSERT_TRUE(rows) << rows.error();
  // A NULL opcode or raw text becomes an empty string and a NULL amount stays null. Numbers come
  // out as reals, so 5 reads 5.0.
  EXPECT_EQ(to_json(*rows),
            R"([{"spell_id":2,"opcode":"","base_amount":null,"max_amount":7.5,"raw_text":""},)"
            R"({"spell_id":2,"opcode":"HP","base_amount":5.0,"max_amount":null,)"
            R"("raw_text":"Increase HP by 5"}])");
  // As with the client definitions, a missing table gives an empty list.
  Connection none = memory_db("CREATE TABLE other (x);");
  EXPECT_TRUE(load_focus_details(none, ids)->empty());
}

}  // namespace
}  // namespace vaz
