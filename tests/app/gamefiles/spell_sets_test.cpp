#include "app/gamefiles/spell_sets.hpp"

#include <gtest/gtest.h>

#include "engine/support/format.hpp"
#include "engine/support/text.hpp"

namespace vaz {
namespace {

const FlatMap<int64_t, std::string> kTitles = {
    {1, "Courage"}, {2, "Minor Healing"}, {3, "minor  healing"}, {4, "Lightning Bolt"}};
const FlatMap<int64_t, std::string> kNoOwnNames;
const GameSpellNames kGameSpells{kTitles, kNoOwnNames};

// The id a client number is read as, none when it names no spell of the game data.
std::optional<int64_t> id_of(const ImportMap& ids, int64_t client_number) {
  auto id = ids.find(client_number);
  return id ? std::optional(*id) : std::nullopt;
}

TEST(SpellList, Lines) {
  const auto list = parse_spell_list(
      "100^Courage^extra^more\r\n"
      "+101^ Minor Healing \n"
      "-5^Negative\n"
      "102 ^Blank in number\n"
      "^No number\n"
      "103^\n"
      "no caret\n"
      "+^lone sign\n"
      "99999999999999999999^too big\n"
      "100^Courage again\n"
      "104^Last line without break");
  const SpellList want = {{-5, "Negative"},
                          {100, "Courage again"},
                          {101, " Minor Healing "},
                          {104, "Last line without break"}};
  EXPECT_EQ(list, want);
}

TEST(SpellList, IdMapsMatchByNameKey) {
  const SpellList client = {{10, "COURAGE"}, {12, "courage"}, {20, "Minor Healing"}, {30, "Gone"}};
  // Client numbers sharing a name key: the highest wins for every game spell of that name.
  EXPECT_EQ(map_spells_to_game_ids(client, kGameSpells), (ExportMap{{1, 12}, {2, 20}, {3, 20}}));
  // Game spells sharing a name key: the highest id answers.
  const ImportMap ids(client, kGameSpells);
  EXPECT_EQ(id_of(ids, 20), 3);
  EXPECT_EQ(id_of(ids, 10), 1);
  EXPECT_EQ(id_of(ids, 30), std::nullopt);
  EXPECT_EQ(id_of(ids, 0), std::nullopt);
  EXPECT_EQ(id_of(ids, -1), std::nullopt);
}

// The client names a spell by its name where the game data's page title adds to it: a client name
// is matched against the page titles first, so what a title matches stays as it was, and only then
// against the spells' own names.
TEST(SpellList, ClientNamesMatchPageTitlesFirstThenOwnNames) {
  const FlatMap<int64_t, std::string> titles = {
      {40, "Searing Lance (Wizard)"}, {50, "Ward"}, {51, "Ward (Old)"}, {60, "Bolt (Wizard)"},
      {61, "Bolt (Magician)"},        {70, "Mend"}};
  const FlatMap<int64_t, std::string> own_names = {
      {40, "Searing Lance"}, {51, "Ward"}, {60, "Bolt"}, {61, " bolt"}};
  const GameSpellNames names{titles, own_names};
  const SpellList client = {{5002, "Searing Lance"}, {300, "Ward"}, {400, "Bolt"}, {500, "Gone"}};
  const ImportMap ids(client, names);
  EXPECT_EQ(id_of(ids, 5002), 40);
  EXPECT_EQ(id_of(ids, 300), 50);  // the page title "Ward" wins over spell 51's own name
  EXPECT_EQ(id_of(ids, 400), 61);  // own names sharing a key: the highest id, as for titles
  EXPECT_EQ(map_spells_to_game_ids(client, names),
            (ExportMap{{40, 5002}, {50, 300}, {51, 300}, {60, 400}, {61, 400}}));

  // Why a number names no spell of the game data.
  EXPECT_EQ(ids.find(500).error(),
            "the spell list calls it “Gone”, and no spell of the game data has that name or page "
            "title");
  EXPECT_EQ(ids.find(9999).error(), "the spell list does not name that number");
  const SpellList none;
  EXPECT_EQ(ImportMap(none, names).find(5002).error(), "no spell list was found");
}

TEST(SpellSets, LinesOfSets) {
  const std::vector<SpellLoadout> sets = {
      {"Raid\r\n[Socials]", {1, std::nullopt, 4, 2}},
      {"", std::vector<std::optional<int64_t>>(16, std::nullopt)},
  };
  const auto out = spell_set_lines(sets, ExportMap{{1, 100}, {2, 200}});
  EXPECT_EQ(out.unresolved, 1u);  // spell 4 has no client number
  ASSERT_EQ(out.lines.size(), 16u + 15u);
  EXPECT_EQ(out.lines[0], "SpellLoadout1.inuse=1");
  EXPECT_EQ(out.lines[1], "SpellLoadout1.name=Raid  [Socials]");
  EXPECT_EQ(out.lines[2], "SpellLoadout1.slot1=100");
  EXPECT_EQ(out.lines[3], "SpellLoadout1.slot2=-1");
  EXPECT_EQ(out.lines[4], "SpellLoadout1.slot3=-1");
  EXPECT_EQ(out.lines[5], "SpellLoadout1.slot4=200");
  EXPECT_EQ(out.lines[15], "SpellLoadout1.slot14=-1");
  EXPECT_EQ(out.lines[16], "SpellLoadout2.inuse=1");
  EXPECT_EQ(out.lines[17], "SpellLoadout2.slot1=-1");
  EXPECT_EQ(out.lines.back(), "SpellLoadout2.slot14=-1");
}

TEST(SpellSets, ReadingTheSection) {
  const SpellList client = {{100, "Courage"}, {200, "Minor Healing"}};
  const ImportMap ids(client, kGameSpells);
  const std::string text =
      "[Other]\nSpellLoadout9.slot1=100\n"
      "  [spellloadouts]  \r\n"
      "SpellLoadout3.NAME= Third\n"
      "SpellLoadout3.slot2=200\n"
      "SpellLoadout3.Slot3=100\n"   // capital S: ignored
      "spellloadout3.slot4=100\n"   // prefix in lower case: ignored
      "SpellLoadout3.slot5 =100\n"  // blank before "=": ignored
      "SpellLoadout3.slot6=x\n"     // no number: ignored
      "SpellLoadout+1.slot20=100\n"
      "SpellLoadout1.slot1=999\n"     // unknown client number: null
      "SpellLoadout1.slot1001=100\n"  // beyond the highest gem read: ignored
      "SpellLoadout2.name=No gems\n"  // no gem line: dropped
      "SpellLoadout4.slot0=100\n"     // gem 0 only: 14 nulls
      "[Socials]\nSpellLoadout5.slot1=100\n"
      "[SpellLoadouts]\nSpellLoadout3.slot1=100\n";
  const auto sets = parse_spell_set_section(text, ids);
  ASSERT_EQ(sets.size(), 3u);
  EXPECT_EQ(sets[0].name, "");
  EXPECT_EQ(sets[0].slots.size(), 20u);
  EXPECT_EQ(sets[0].slots[0], std::nullopt);
  EXPECT_EQ(sets[0].slots[19], 1);
  EXPECT_EQ(sets[1].name, " Third");
  EXPECT_EQ(sets[1].slots, (std::vector<std::optional<int64_t>>{
                               1, 3, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                               std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                               std::nullopt, std::nullopt, std::nullopt}));
  EXPECT_EQ(sets[2].slots, std::vector<std::optional<int64_t>>(14, std::nullopt));
}

// A byte-order mark before the header on the first line is no part of that line: the section is
// read, its sets counted, and a rewrite replaces them in place, the mark kept at the start.
TEST(SpellSets, AByteOrderMarkBeforeTheHeader) {
  const SpellList client = {{100, "Courage"}};
  const ImportMap ids(client, kGameSpells);
  for (std::string_view ending : {"\n", "\r\n"}) {
    const std::string text = vaz::format(
        "\xEF\xBB\xBF[SpellLoadouts]{0}SpellLoadout1.inuse=1{0}SpellLoadout1.slot1=100{0}", ending);
    const auto sets = parse_spell_set_section(text, ids);
    ASSERT_EQ(sets.size(), 1u) << ending.size();
    EXPECT_EQ(sets[0].slots[0], 1);
    EXPECT_EQ(count_sets_in_use(text), 1u);
    const std::vector<std::string> block = {"SpellLoadout1.inuse=1", "SpellLoadout1.slot1=5"};
    EXPECT_EQ(rewrite_spell_set_section(text, block, 1),
              vaz::format("\xEF\xBB\xBF[SpellLoadouts]{0}SpellLoadout1.inuse=1{0}"
                          "SpellLoadout1.slot1=5{0}",
                          ending));
  }
  EXPECT_EQ(parse_spell_list("\xEF\xBB\xBF"
                             "100^Courage\n101^Ward"),
            (SpellList{{100, "Courage"}, {101, "Ward"}}));
}

// Every gem that names a client spell and is left empty is named with its set's place among the
// sets read (the number a write gives it), its gem, the client number and why.
TEST(SpellSets, ReadingNamesTheGemsLeftEmpty) {
  const SpellList client = {{100, "Courage"}, {300, "Unknown Here"}};
  const ImportMap ids(client, kGameSpells);
  const auto read = read_spell_set_section(
      "[SpellLoadouts]\n"
      "SpellLoadout2.name=Dropped\n"  // no gem line: not a set read
      "SpellLoadout3.name=Raid\nSpellLoadout3.slot1=100\nSpellLoadout3.slot2=9999\n"
      "SpellLoadout3.slot3=-1\nSpellLoadout3.slot4=0\nSpellLoadout3.slot0=9999\n"
      "SpellLoadout7.slot14=300\n",
      ids);
  ASSERT_EQ(read.sets.size(), 2u);
  EXPECT_EQ(read.gems_left_empty, 2u);
  EXPECT_EQ(to_json(read.empty_gems),
            R"([{"set":1,"set_name":"Raid","gem":2,"client_number":9999,)"
            R"("why":"the spell list does not name that number"},)"
            R"({"set":2,"set_name":"","gem":14,"client_number":300,)"
            R"("why":"the spell list calls it “Unknown Here”, and no spell of the game data has )"
            R"(that name or page title"}])");

  // A file of more empty gems than are named counts them all.
  std::string many = "[SpellLoadouts]\n";
  const uint64_t sets = kNamedEmptyGems / kSpellSetGems + 2;
  for (uint64_t n = 1; n <= sets; ++n) {
    for (uint32_t k = 1; k <= kSpellSetGems; ++k) {
      many += vaz::format("SpellLoadout{}.slot{}=9999\n", n, k);
    }
  }
  const auto crowded = read_spell_set_section(many, ids);
  EXPECT_EQ(crowded.gems_left_empty, sets * kSpellSetGems);
  ASSERT_EQ(crowded.empty_gems.size(), kNamedEmptyGems);
  EXPECT_EQ(crowded.empty_gems.back().set, kNamedEmptyGems / kSpellSetGems + 1);
}

TEST(SpellSets, ManyLongSetsStayWithinTheGemBudget) {
  const SpellList client = {{100, "Courage"}};
  const ImportMap ids(client, kGameSpells);
  std::string text = "[SpellLoadouts]\n";
  const uint64_t long_sets = kExtraGemBudget / (kHighestReadGem - kSpellSetGems) + 5;
  for (uint64_t n = 1; n <= long_sets; ++n) {
    text += vaz::format("SpellLoadout{}.slot1=100\nSpellLoadout{}.slot1000=100\n", n, n);
  }
  const auto sets = parse_spell_set_section(text, ids);
  ASSERT_EQ(sets.size(), long_sets);
  uint64_t extra = 0;
  for (const auto& set : sets) extra += set.slots.size() - kSpellSetGems;
  EXPECT_LE(extra, kExtraGemBudget);
  EXPECT_EQ(sets.front().slots.size(), kHighestReadGem);  // the first ones keep their gems
  EXPECT_EQ(sets.back().slots.size(), kSpellSetGems);     // the rest are cut to 14
  EXPECT_EQ(sets.back().slots[0], 1);
}

TEST(SpellSets, RewriteKeepsEverythingElse) {
  const std::vector<std::string> block = {"SpellLoadout1.inuse=1", "SpellLoadout1.slot1=5"};
  struct Case {
    std::string_view name, text;
    std::size_t sets;
    std::string_view want;
  };
  const Case cases[] = {
      {"no section, final break", "[Keys]\nA=1\n", 1,
       "[Keys]\nA=1\n\n[SpellLoadouts]\nSpellLoadout1.inuse=1\nSpellLoadout1.slot1=5"},
      {"empty file", "", 1, "\n[SpellLoadouts]\nSpellLoadout1.inuse=1\nSpellLoadout1.slot1=5"},
      {"section last with final break", "[SpellLoadouts]\r\nSpellLoadout1.slot1=9\r\n", 1,
       "[SpellLoadouts]\r\nSpellLoadout1.inuse=1\r\nSpellLoadout1.slot1=5\r\n"},
      {"section last without final break", "[SpellLoadouts]\nSpellLoadout1.slot1=9", 1,
       "[SpellLoadouts]\nSpellLoadout1.inuse=1\nSpellLoadout1.slot1=5"},
      {"others keys above, later sets and sections kept",
       "[SpellLoadouts]\nVersion=2\n; note\nSpellLoadout1.inuse=1\nSpellLoadout1.name=Old\n"
       "SpellLoadout2.odd=x\nSpellLoadout+3.slot1=4\n\n[Socials]\nSpellLoadout1.slot1=7\n",
       1,
       "[SpellLoadouts]\nVersion=2\n; note\nSpellLoadout1.inuse=1\nSpellLoadout1.slot1=5\n"
       "SpellLoadout2.odd=x\nSpellLoadout+3.slot1=4\n\n[Socials]\nSpellLoadout1.slot1=7\n"},
      {"three of five at the first old line",
       "[SpellLoadouts]\nSpellLoadout4.inuse=1\nSpellLoadout2.inuse=1\nX=1\n SpellLoadout3 =q\n"
       "SpellLoadout1.slot1=2\nSpellLoadout5.inuse=1",
       3,
       "[SpellLoadouts]\nSpellLoadout4.inuse=1\nSpellLoadout1.inuse=1\nSpellLoadout1.slot1=5\nX=1\n"
       "SpellLoadout5.inuse=1"},
      {"empty list rewrites line endings only", "a\r\nb\n[SpellLoadouts]\nSpellLoadout1.inuse=1\n",
       0, "a\r\nb\r\n[SpellLoadouts]\r\nSpellLoadout1.inuse=1\r\n"},
      {"second section untouched",
       "[spellloadouts]\nSpellLoadout1.inuse=1\n[SpellLoadouts]\nSpellLoadout1.inuse=1", 1,
       "[spellloadouts]\nSpellLoadout1.inuse=1\nSpellLoadout1.slot1=5\n[SpellLoadouts]\n"
       "SpellLoadout1.inuse=1"},
      {"byte-order mark kept before an appended section", "\xEF\xBB\xBF[Keys]\r\nA=1", 1,
       "\xEF\xBB\xBF[Keys]\r\nA=1\r\n[SpellLoadouts]\r\nSpellLoadout1.inuse=1\r\n"
       "SpellLoadout1.slot1=5"},
      {"bad bytes stay as they were", "[A]\n\xFF\xFE=1\n[SpellLoadouts]", 1,
       "[A]\n\xFF\xFE=1\n[SpellLoadouts]\nSpellLoadout1.inuse=1\nSpellLoadout1.slot1=5"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(rewrite_spell_set_section(
                  c.text, c.sets == 0 ? std::span<const std::string>() : block, c.sets),
              c.want)
        << c.name;
  }
}

TEST(SpellSets, CountsSetsInUse) {
  EXPECT_EQ(count_sets_in_use("[SpellLoadouts]\nSpellLoadout1.inuse=1\n anything.INUSE = 1 \n"
                              "SpellLoadout2.inuse=0\nSpellLoadout1.inuse=1\n[Other]\nX.inuse=1\n"),
            3u);
  EXPECT_EQ(count_sets_in_use("X.inuse=1\n"), 0u);
}

}  // namespace
}  // namespace vaz
