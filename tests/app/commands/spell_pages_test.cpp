// The spell information page: its parts, the optional tables and the wiki link.
#include "app/commands/spell_pages.hpp"

#include <gtest/gtest.h>

#include "app/commands/wiki_link.hpp"
#include "tests/app/db/db_fixture.hpp"

namespace vaz {
namespace {

using testing::memory_db;

// Spell 1 carries every part: three class levels, one buff line listed twice in the members, six
// sources including an UNKNOWN one, and two item sources. Spell 2 has only a page_title full of
// characters that a link must escape.
constexpr std::string_view kPage = R"sql(
CREATE TABLE spell (id INTEGER PRIMARY KEY, name, page_title, description, mana, casting_time,
  recast_time, duration_raw, target_type_raw, resist_type, era, is_song);
INSERT INTO spell VALUES
  (1, 'Ward of the Fen', NULL, 'Guards.<BR>Long.', 20, 2, 1.5, '27 min', 'Single', NULL,
   'Classic', 0),
  (2, 'Bolt', 'Bolt 100% #1? "x"', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0);
CREATE TABLE class (id INTEGER PRIMARY KEY, abbr);
INSERT INTO class VALUES (1, 'WAR'), (2, 'CLR'), (3, 'DRU');
CREATE TABLE spell_class_level (spell_id, class_id, required_class_level, is_autogranted);
INSERT INTO spell_class_level VALUES (1, 3, 12, 0), (1, 2, 9, 1), (1, 1, 12, 0);
CREATE TABLE buff_line (id INTEGER PRIMARY KEY, name);
INSERT INTO buff_line VALUES (1, 'Wards');
CREATE TABLE buff_line_member (id INTEGER PRIMARY KEY, buff_line_id, spell_id);
INSERT INTO buff_line_member VALUES (1, 1, 1), (2, 1, 1);
CREATE TABLE spell_source (id INTEGER PRIMARY KEY, spell_id, source_type, zone_name, npc_name,
  area, loc, class_source, raw_text);
INSERT INTO spell_source VALUES
  (1, 1, 'DROP', 'Fen', 'Grubnak', NULL, NULL, NULL, NULL),
  (2, 1, 'RESEARCH', NULL, NULL, NULL, NULL, NULL, 'Bind pages'),
  (3, 1, 'UNKNOWN', NULL, NULL, NULL, NULL, NULL, NULL),
  (4, 1, 'CLASS_VENDOR', 'Fen', 'Tarvyn', 'Guild Hall', '-30, +210', 'Cleric guild', NULL),
  (5, 1, 'VENDOR', 'Fen', 'Olvenna', 'Market', '+1, -2', NULL, NULL),
  (6, 1, 'QUEST', 'Fen', 'Thessaly', NULL, NULL, NULL, 'Reward');
CREATE TABLE spell_item_source (spell_id, item_name);
INSERT INTO spell_item_source VALUES (1, 'Spell: Ward of the Fen'), (1, 'Faded Page');
)sql";

TEST(SpellInfo, WholePageInItsOrders) {
  Connection db = memory_db(kPage);
  auto info = load_spell_info(db, 1);
  ASSERT_TRUE(info) << info.error();
  // The two member rows give "Wards" once, and the UNKNOWN source is dropped. The other five
  // follow neither insertion nor alphabetical order, and the item sources are sorted by name.
  // casting_time 2 is written as 2.0, the "<BR>" in the description is kept as it is, and the link
  // comes from the name because page_title is NULL.
  EXPECT_EQ(
      to_json(*info),
      R"({"id":1,"name":"Ward of the Fen","description":"Guards.<BR>Long.","mana":20,)"
      R"("casting_time":2.0,"recast_time":1.5,"duration":"27 min","target_type":"Single",)"
      R"("resist_type":null,"era":"Classic","is_song":false,)"
      R"("class_levels":[["CLR",9,true],["DRU",12,false],["WAR",12,false]],"buff_lines":["Wards"],)"
      R"("sources":[{"source_type":"VENDOR","zone":"Fen","npc":"Olvenna","area":"Market",)"
      R"("loc":"+1, -2","class_source":null,"raw_text":null},)"
      R"({"source_type":"CLASS_VENDOR","zone":"Fen","npc":"Tarvyn","area":"Guild Hall",)"
      R"("loc":"-30, +210","class_source":"Cleric guild","raw_text":null},)"
      R"({"source_type":"RESEARCH","zone":null,"npc":null,"area":null,"loc":null,)"
      R"("class_source":null,"raw_text":"Bind pages"},)"
      R"({"source_type":"DROP","zone":"Fen","npc":"Grubnak","area":null,"loc":null,)"
      R"("class_source":null,"raw_text":null},)"
      R"({"source_type":"QUEST","zone":"Fen","npc":"Thessaly","area":null,"loc":null,)"
      R"("class_source":null,"raw_text":"Reward"}],)"
      R"("item_sources":["Faded Page","Spell: Ward of the Fen"],)"
      R"("wiki_url":"https://wiki.vaz.example/Ward_of_the_Fen"})");
}

TEST(SpellInfo, OptionalTablesAndColumn) {
  // Dropping the optional source and member tables leaves empty lists without failing. buff_line
  // stays, and the link is still built.
  Connection bare = memory_db(std::string(kPage) +
                              "DROP TABLE buff_line_member; DROP TABLE spell_source;"
                              "DROP TABLE spell_item_source;");
  auto info = load_spell_info(bare, 1);
  ASSERT_TRUE(info) << info.error();
  EXPECT_TRUE(info->buff_lines.empty() && info->sources.empty() && info->item_sources.empty());
  EXPECT_FALSE(info->wiki_url.empty());

  Connection no_column =
      memory_db(std::string(kPage) + "ALTER TABLE spell_source DROP COLUMN class_source;");
  // Without the class_source column, the five sources still load, each with no class_source.
  info = load_spell_info(no_column, 1);
  ASSERT_TRUE(info) << info.error();
  ASSERT_EQ(info->sources.size(), 5u);
  for (const auto& s : info->sources) EXPECT_FALSE(s.class_source) << s.source_type;
}

TEST(SpellInfo, FailuresFailTheWholePage) {
  struct Case {
    std::string_view sql;
    int64_t id;
    std::string_view error;
  };
  // The cases are an id with no row, member rows whose line table is gone, a NULL song flag, an
  // integer NPC name and a negative class level. An empty error text means only the failure itself
  // is checked.
  const Case cases[] = {
      {"", 99, "Query returned no rows"},
      {"DROP TABLE buff_line;", 1, "no such table: buff_line"},
      {"UPDATE spell SET is_song = NULL;", 1, ""},
      {"UPDATE spell_source SET npc_name = 5 WHERE id = 6;", 1, ""},
      {"UPDATE spell_class_level SET required_class_level = -1;", 1, ""},
  };
  for (const Case& c : cases) {
    Connection db = memory_db(std::string(kPage) + std::string(c.sql));
    auto info = load_spell_info(db, c.id);
    ASSERT_FALSE(info) << c.sql;
    if (!c.error.empty()) {
      EXPECT_NE(info.error().find(c.error), std::string::npos) << info.error();
    }
  }
}

TEST(WikiLink, BlanksBecomeUnderscoresAndNothingEscapesThePage) {
  struct Case {
    std::string_view name, want;
  };
  // Blanks become underscores. %, #, ?, quotes, newline and DEL are percent-encoded, while
  // apostrophes, parentheses and non-ASCII letters pass through as they are.
  const Case cases[] = {
      {"Ward of the Fen", "https://wiki.vaz.example/Ward_of_the_Fen"},
      {"Bolt 100% #1? \"x\"", "https://wiki.vaz.example/Bolt_100%25_%231%3F_%22x%22"},
      {"Line\nbreak\x7f", "https://wiki.vaz.example/Line%0Abreak%7F"},
      {"Ssorath's Fang (Ä)", "https://wiki.vaz.example/Ssorath's_Fang_(Ä)"},
  };
  for (const Case& c : cases) EXPECT_EQ(wiki_page_url(c.name), c.want) << c.name;
  Connection db = memory_db(kPage);
  // Spell 2's link is built from its page_title, so the escaping also applies to page titles.
  auto info = load_spell_info(db, 2);
  ASSERT_TRUE(info) << info.error();
  EXPECT_EQ(info->wiki_url, "https://wiki.vaz.example/Bolt_100%25_%231%3F_%22x%22");
}

}  // namespace
}  // namespace vaz
