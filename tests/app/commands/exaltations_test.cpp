// Exaltation effects: which effects are listed and what each entry carries.
#include "app/commands/exaltations.hpp"

#include <gtest/gtest.h>

#include "tests/app/db/db_fixture.hpp"

namespace vaz {
namespace {

using testing::memory_db;

// Each row sets up a case. Item 2's PROC has a NULL level, and its WORN effect is spelled "REGEN"
// in mixed case. "Gust" is a lowercase click and "Unknown Wonder" has no spell. Flame Lick matches
// spell 10 by name and spell 11 by page title. Spell 10's effect lines are out of slot order, with
// one empty and one NULL. The drops spell the item with a straight apostrophe, while the items
// table uses a backtick, and 'a peddler' has no mobs row.
constexpr std::string_view kEffects = R"sql(
CREATE TABLE items (pageid INTEGER PRIMARY KEY, name, era);
INSERT INTO items VALUES (1, 'Ssorath`s Fang', 'Kunark'), (2, 'Amber Band', NULL);
CREATE TABLE item_effect (id INTEGER PRIMARY KEY, pageid, effect_name, activation_type,
  required_level);
INSERT INTO item_effect VALUES (1, 1, 'Flame Lick', 'PROC', 20), (2, 2, 'Flame Lick', 'PROC', NULL),
  (3, 2, 'Minor REGENeration', 'WORN', NULL), (4, 1, 'Gust', 'click', NULL),
  (5, 2, 'Unknown Wonder', 'CLICK', NULL), (6, 1, 'Spell Haste I', 'FOCUS', 'x');
CREATE TABLE spell (id INTEGER PRIMARY KEY, name, page_title, description);
INSERT INTO spell VALUES (10, 'Flame Lick', NULL, 'Burns.'), (11, 'Lick', 'Flame Lick', NULL);
CREATE TABLE spell_effect (spell_id, slot_number, raw_text);
INSERT INTO spell_effect VALUES (10, 2, 'Decrease HP by 10'), (10, 1, 'Fire'), (10, 3, ''),
  (10, 4, NULL), (11, 1, 'Snare');
CREATE TABLE item_classes (pageid, class);
INSERT INTO item_classes VALUES (2, 'WIZ'), (2, 'ENC');
CREATE TABLE drops (item_name, mob_name);
INSERT INTO drops VALUES ('Ssorath''s Fang', 'a basilisk'), ('Ssorath''s Fang', 'a peddler');
CREATE TABLE mobs (name, zone, level);
INSERT INTO mobs VALUES ('a basilisk', 'Jungle', 40);
)sql";

// Only uppercase CLICK and PROC rows are listed, with no FOCUS row and no regen row. Each item's
// Flame Lick gives one entry per matching spell. Effect lines follow slot order, with empty and
// NULL texts dropped. The backtick item gets the apostrophe-named drops, and 'a peddler' shows a
// null zone.
TEST(ExaltationEffects, EntriesPerMatchingSpellWithTheirLists) {
  Connection db = memory_db(kEffects);
  auto rows = load_exaltation_effects(db);
  ASSERT_TRUE(rows) << rows.error();
  EXPECT_EQ(
      to_json(*rows),
      R"([{"kind":"CLICK","effect_name":"Unknown Wonder","description":null,"required_level":null,)"
      R"("item_pageid":2,"item_name":"Amber Band","item_classes":["WIZ","ENC"],"era":null,)"
      R"("sources":[],"effect_lines":[]},)"
      R"({"kind":"PROC","effect_name":"Flame Lick","description":"Burns.","required_level":null,)"
      R"("item_pageid":2,"item_name":"Amber Band","item_classes":["WIZ","ENC"],"era":null,)"
      R"("sources":[],"effect_lines":["Fire","Decrease HP by 10"]},)"
      R"({"kind":"PROC","effect_name":"Flame Lick","description":null,"required_level":null,)"
      R"("item_pageid":2,"item_name":"Amber Band","item_classes":["WIZ","ENC"],"era":null,)"
      R"("sources":[],"effect_lines":["Snare"]},)"
      R"({"kind":"PROC","effect_name":"Flame Lick","description":"Burns.","required_level":20,)"
      R"("item_pageid":1,"item_name":"Ssorath`s Fang","item_classes":[],"era":"Kunark",)"
      R"("sources":[["a peddler",null],["a basilisk","Jungle"]],"effect_lines":["Fire","Decrease HP by 10"]},)"
      R"({"kind":"PROC","effect_name":"Flame Lick","description":null,"required_level":20,)"
      R"("item_pageid":1,"item_name":"Ssorath`s Fang","item_classes":[],"era":"Kunark",)"
      R"("sources":[["a peddler",null],["a basilisk","Jungle"]],"effect_lines":["Snare"]}])");
}

// spell_effect is optional: without it every entry is listed with no effect lines. Each of the
// four tables in the loop is required, and dropping any one makes the load fail.
TEST(ExaltationEffects, OptionalAndRequiredTables) {
  Connection no_effects = memory_db(std::string(kEffects) + "DROP TABLE spell_effect;");
  auto rows = load_exaltation_effects(no_effects);
  ASSERT_TRUE(rows) << rows.error();
  // effect_lines holds already-written JSON text, so "no lines" is the two-character string "[]".
  for (const auto& e : rows->entries) EXPECT_EQ(e.effect_lines, "[]") << e.effect->effect_name;
  for (std::string_view table : {"drops", "mobs", "item_classes", "spell"}) {
    Connection db = memory_db(std::string(kEffects) + "DROP TABLE " + std::string(table) + ";");
    EXPECT_FALSE(load_exaltation_effects(db)) << table;
  }
}

}  // namespace
}  // namespace vaz
