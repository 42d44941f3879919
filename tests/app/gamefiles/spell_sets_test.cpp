#include "app/gamefiles/spell_sets.hpp"

#include <gtest/gtest.h>

#include <variant>

#include "engine/support/format.hpp"
#include "engine/support/text.hpp"

namespace vaz {
namespace {

const FlatMap<int64_t, std::string> kTitles = {
    {1, "Courage"}, {2, "Minor Healing"}, {3, "minor  healing"}, {4, "Lightning Bolt"}};
const FlatMap<int64_t, std::string> kNoOwnNames;
const GameSpellNames kGameSpells{kTitles, kNoOwnNames};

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

// A client name names the spells whose page title is that name as written, else those whose page
// title has its name key, else the same by the spells' own names. Both directions follow that one
// rule: a number reads as a spell only when it names that spell alone, and a spell is written with
// the numbers that read back as it; only a spell no number names alone is written with those that
// name it among others.
TEST(SpellList, BothWaysFollowOneRuleOfNames) {
  const FlatMap<int64_t, std::string> titles = {{1, "Courage"},
                                                {2, "Minor Healing"},
                                                {3, "minor  healing"},
                                                {8, "Ember Bolt"},
                                                {40, "Searing Lance (Wizard)"},
                                                {41, "Searing Lance (Magician)"},
                                                {50, "Ward"},
                                                {51, "Ward (Old)"},
                                                {70, "Vaelen`s Ward"},
                                                {71, "Vaelen's Ward"}};
  const FlatMap<int64_t, std::string> own_names = {
      {40, "Searing Lance"}, {41, "Searing Lance"}, {51, "Ward"}};
  const GameSpellNames names{titles, own_names};
  const SpellList client = {{10, "COURAGE"},
                            {12, "courage"},
                            {20, "Minor Healing"},
                            {21, "MINOR HEALING"},
                            {300, "Ward"},
                            {1001, "Searing Lance"},
                            {2001, "Searing Lance"},
                            {5001, "Ember Bolt"},
                            {6001, " Ember Bolt"},
                            {7070, "Vaelen`s Ward"},
                            {7071, "Vaelen's Ward"},
                            {7072, "VAELEN'S WARD"},
                            {500, "Gone"}};
  const ImportMap ids(client, names);
  const std::string lances =
      "the spell list calls it “Searing Lance”, which names 2 spells of the game data (Searing "
      "Lance (Wizard), Searing Lance (Magician)), and the planner cannot tell which";
  const struct {
    int64_t number;
    std::variant<int64_t, std::string> read;
  } reads[] = {
      {10, 1},  // the name key, one title
      {20, 2},  // as written before the name key that two titles share
      {21, std::string("the spell list calls it “MINOR HEALING”, which names 2 spells of the "
                       "game data (Minor Healing, minor  healing), and the planner cannot tell "
                       "which")},
      {300, 50},       // a page title before a spell's own name
      {1001, lances},  // two own names alike
      {5001, 8},
      {6001, 8},  // two ranks under one name
      {7070, 70},
      {7071, 71},  // kept apart as written
      {7072, std::string("the spell list calls it “VAELEN'S WARD”, which names 2 spells of the "
                         "game data (Vaelen`s Ward, Vaelen's Ward), and the planner cannot tell "
                         "which")},
      {500, std::string("the spell list calls it “Gone”, and no spell of the game data has that "
                        "name or page title")},
      {9999, std::string("the spell list does not name that number")},
  };
  for (const auto& r : reads) {
    using Read = std::variant<int64_t, std::string>;
    auto id = ids.find(r.number);
    const Read got = id ? Read(*id) : Read(id.error());
    EXPECT_EQ(got, r.read) << r.number;
  }
  EXPECT_EQ(map_spells_to_game_ids(client, names), (ExportMap{{1, {10, 12}},
                                                              {2, {20}},
                                                              {3, {21}},
                                                              {8, {5001, 6001}},
                                                              {40, {1001, 2001}},
                                                              {41, {1001, 2001}},
                                                              {50, {300}},
                                                              {70, {7070}},
                                                              {71, {7071}}}));
  const SpellList none;
  EXPECT_EQ(ImportMap(none, names).find(10).error(), "no spell list was found");
}

TEST(SpellSets, LinesOfSets) {
  const std::vector<SpellLoadout> sets = {
      {"Raid\r\n[Socials]", {1, std::nullopt, 4, 2}},
      {"", std::vector<std::optional<int64_t>>(16, std::nullopt)},
  };
  const auto out = spell_set_lines(sets, ExportMap{{1, {100}}, {2, {200}}}, spell_set_places(sets));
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
      "SpellLoadout3.Slot3=100\n"  // any letter case
      "spellloadout3.SLOT4=100\n"
      "SpellLoadout3.slot5 = 200 \n"  // blanks around "="
      "SpellLoadout3.slot6=x\n"       // no number: an empty gem
      "SpellLoadout+1.slot20=100\n"
      "SpellLoadout1.slot1=999\n"                     // unknown client number: null
      "SpellLoadout1.slot1001=100\n"                  // beyond the highest gem read: ignored
      "SpellLoadout2.name=No gems\n"                  // a name without gems: a set of empty gems
      "SpellLoadout4.slot0=100\n"                     // gem 0 only: 14 nulls
      "SpellLoadout6.inuse=1\nSpellLoadout6.name=\n"  // neither gem nor name: no set
      "[Socials]\nSpellLoadout5.slot1=100\n"
      "[SpellLoadouts]\nSpellLoadout3.slot1=100\n";
  const auto sets = parse_spell_set_section(text, ids);
  ASSERT_EQ(sets.size(), 4u);
  EXPECT_EQ(sets[0].name, "");
  EXPECT_EQ(sets[0].slots.size(), 20u);
  EXPECT_EQ(sets[0].slots[0], std::nullopt);
  EXPECT_EQ(sets[0].slots[19], 1);
  EXPECT_EQ(sets[1].name, "No gems");
  EXPECT_EQ(sets[1].slots, std::vector<std::optional<int64_t>>(14, std::nullopt));
  EXPECT_EQ(sets[2].name, " Third");
  EXPECT_EQ(sets[2].slots,
            (std::vector<std::optional<int64_t>>{
                1, 2, 1, 1, 2, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                std::nullopt, std::nullopt, std::nullopt, std::nullopt}));
  EXPECT_EQ(sets[3].slots, std::vector<std::optional<int64_t>>(14, std::nullopt));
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
    EXPECT_EQ(rewrite_spell_set_section(text, block, std::vector<uint32_t>{1}),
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
      "SpellLoadout2.inuse=1\n"  // neither gem nor name: not a set read
      "SpellLoadout3.name=Raid\nSpellLoadout3.slot1=100\nSpellLoadout3.slot2=9999\n"
      "SpellLoadout3.slot3=-1\nSpellLoadout3.slot4=0\nSpellLoadout3.slot0=9999\n"
      "SpellLoadout7.slot14=300\nSpellLoadout7.slot2=x\n"
      "SpellLoadout9.inuse=1\n",
      ids, "Bob_Qeynos_LO1.ini");
  ASSERT_EQ(read.sets.size(), 2u);
  // Each set knows where it was read from: the file, the highest set read there, and the number
  // each of its gems was read with, whatever the spell list makes of it.
  EXPECT_EQ(read.sets[0].read_from, (SpellSetOrigin{"Bob_Qeynos_LO1.ini", 7, {100, 9999}}));
  std::vector<std::optional<int64_t>> gems(kSpellSetGems);
  gems[13] = 300;
  EXPECT_EQ(read.sets[1].read_from, (SpellSetOrigin{"Bob_Qeynos_LO1.ini", 7, gems}));
  EXPECT_EQ(read.gems_left_empty, 3u);
  EXPECT_EQ(read.lines_left_out, 1u);
  // A set's gems left empty come first, then its lines a write leaves out.
  EXPECT_EQ(to_json(read.empty_gems),
            R"([{"set":1,"set_name":"Raid","gem":2,"client_number":9999,)"
            R"("why":"the spell list does not name that number","line":null},)"
            R"({"set":1,"set_name":"Raid","gem":0,"client_number":9999,)"
            R"("why":"the game has no gem 0","line":"SpellLoadout3.slot0=9999"},)"
            R"({"set":2,"set_name":"","gem":2,"client_number":null,)"
            R"("why":"the file gives “x” there, which is no spell number","line":null},)"
            R"({"set":2,"set_name":"","gem":14,"client_number":300,)"
            R"("why":"the spell list calls it “Unknown Here”, and no spell of the game data has )"
            R"(that name or page title","line":null}])");

  // A file of more empty gems than are named counts them all.
  std::string many = "[SpellLoadouts]\n";
  const uint64_t sets = kNamedGems / kSpellSetGems + 2;
  for (uint64_t n = 1; n <= sets; ++n) {
    for (uint32_t k = 1; k <= kSpellSetGems; ++k) {
      many += vaz::format("SpellLoadout{}.slot{}=9999\n", n, k);
    }
  }
  const auto crowded = read_spell_set_section(many, ids, {});
  EXPECT_EQ(crowded.gems_left_empty, sets * kSpellSetGems);
  ASSERT_EQ(crowded.empty_gems.size(), kNamedGems);
  EXPECT_EQ(crowded.empty_gems.back().set, kNamedGems / kSpellSetGems + 1);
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
    std::vector<uint32_t> sets;
    std::string_view want;
  };
  const Case cases[] = {
      {"no section, final break",
       "[Keys]\nA=1\n",
       {1},
       "[Keys]\nA=1\n\n[SpellLoadouts]\nSpellLoadout1.inuse=1\nSpellLoadout1.slot1=5"},
      {"empty file", "", {1}, "\n[SpellLoadouts]\nSpellLoadout1.inuse=1\nSpellLoadout1.slot1=5"},
      {"section last with final break",
       "[SpellLoadouts]\r\nSpellLoadout1.slot1=9\r\n",
       {1},
       "[SpellLoadouts]\r\nSpellLoadout1.inuse=1\r\nSpellLoadout1.slot1=5\r\n"},
      {"section last without final break",
       "[SpellLoadouts]\nSpellLoadout1.slot1=9",
       {1},
       "[SpellLoadouts]\nSpellLoadout1.inuse=1\nSpellLoadout1.slot1=5"},
      {"others keys above, later sets and sections kept",
       "[SpellLoadouts]\nVersion=2\n; note\nSpellLoadout1.inuse=1\nSpellLoadout1.name=Old\n"
       "SpellLoadout2.odd=x\nSpellLoadout+3.slot1=4\n\n[Socials]\nSpellLoadout1.slot1=7\n",
       {1},
       "[SpellLoadouts]\nVersion=2\n; note\nSpellLoadout1.inuse=1\nSpellLoadout1.slot1=5\n"
       "SpellLoadout2.odd=x\nSpellLoadout+3.slot1=4\n\n[Socials]\nSpellLoadout1.slot1=7\n"},
      {"three of five at the first old line",
       "[SpellLoadouts]\nSpellLoadout4.inuse=1\nSpellLoadout2.inuse=1\nX=1\n SpellLoadout3 =q\n"
       "SpellLoadout1.slot1=2\nSpellLoadout5.inuse=1",
       {1, 2, 3},
       "[SpellLoadouts]\nSpellLoadout4.inuse=1\nSpellLoadout1.inuse=1\nSpellLoadout1.slot1=5\nX=1\n"
       "SpellLoadout5.inuse=1"},
      {"empty list rewrites line endings only",
       "a\r\nb\n[SpellLoadouts]\nSpellLoadout1.inuse=1\n",
       {},
       "a\r\nb\r\n[SpellLoadouts]\r\nSpellLoadout1.inuse=1\r\n"},
      {"a second section loses the written sets' lines",
       "[spellloadouts]\nSpellLoadout2.inuse=1\n[SpellLoadouts]\nSpellLoadout1.slot2=7\n"
       "SpellLoadout2.slot1=8\n; kept",
       {1},
       "[spellloadouts]\nSpellLoadout1.inuse=1\nSpellLoadout1.slot1=5\nSpellLoadout2.inuse=1\n"
       "[SpellLoadouts]\nSpellLoadout2.slot1=8\n; kept"},
      {"sets written under the numbers given",
       "[SpellLoadouts]\nSpellLoadout1.slot1=1\nSpellLoadout3.name=Kept\nSpellLoadout5.slot1=2",
       {1, 5},
       "[SpellLoadouts]\nSpellLoadout1.inuse=1\nSpellLoadout1.slot1=5\nSpellLoadout3.name=Kept"},
      {"byte-order mark kept before an appended section",
       "\xEF\xBB\xBF[Keys]\r\nA=1",
       {1},
       "\xEF\xBB\xBF[Keys]\r\nA=1\r\n[SpellLoadouts]\r\nSpellLoadout1.inuse=1\r\n"
       "SpellLoadout1.slot1=5"},
      {"bad bytes stay as they were",
       "[A]\n\xFF\xFE=1\n[SpellLoadouts]",
       {1},
       "[A]\n\xFF\xFE=1\n[SpellLoadouts]\nSpellLoadout1.inuse=1\nSpellLoadout1.slot1=5"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(rewrite_spell_set_section(
                  c.text, c.sets.empty() ? std::span<const std::string>() : block, c.sets),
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

// One rule for the lines of a set: every line a write of set 1 replaces, the reader has taken
// into set 1 (its name or a gem, a gem the file gives no number for kept as its text), or it
// holds nothing a set keeps (its inuse flag, a key without "="); a line the write keeps, the
// reader passes over.
TEST(SpellSets, TheReaderTakesWhatTheWriterReplaces) {
  const struct {
    std::string_view line;
    bool replaced;
    SpellSetDraft read;  // set 1 as the reader takes it from the line
  } cases[] = {
      {"SpellLoadout1.slot1=5001", true, {"", {{1, {5001, ""}}}}},
      {"SpellLoadout1.slot1 = 5001", true, {"", {{1, {5001, ""}}}}},
      {"SpellLoadout1.slot2= 5002", true, {"", {{2, {5002, ""}}}}},
      {"SpellLoadout1.Slot3=5005", true, {"", {{3, {5005, ""}}}}},
      {" spellloadout+1.SLOT4\t=\t-1 ", true, {"", {{4, {-1, ""}}}}},
      {"SpellLoadout1.slot5=abc", true, {"", {{5, {std::nullopt, "abc"}}}}},
      {"SpellLoadout1.slot6=", true, {"", {{6, {std::nullopt, ""}}}}},
      {"SpellLoadout1.NAME = Raid", true, {" Raid", {}}},
      {"SpellLoadout1.inuse=1", true, {}},
      {"SpellLoadout1",
       true,
       {"", {}, {{"SpellLoadout1", std::nullopt, std::nullopt, "the line gives no value", true}}}},
      {"SpellLoadout 1.slot1=5", false, {}},
      {"SpellLoadoutX.slot1=5", false, {}},
      {"Spell Loadout1.slot1=5", false, {}},
      {"SpellLoadout2.slot1=5", false, {}},
  };
  const std::vector<std::string> block = {"SpellLoadout1.inuse=1"};
  for (const auto& c : cases) {
    const std::string text = vaz::format("[SpellLoadouts]\n{}", c.line);
    const auto drafts = read_spell_set_drafts(text);
    const auto set1 = drafts.find(1);
    EXPECT_EQ(set1 == drafts.end() ? SpellSetDraft{} : set1->second, c.read) << c.line;
    EXPECT_EQ(rewrite_spell_set_section(text, block, std::vector<uint32_t>{1}),
              c.replaced ? "[SpellLoadouts]\nSpellLoadout1.inuse=1"
                         : vaz::format("[SpellLoadouts]\nSpellLoadout1.inuse=1\n{}", c.line))
        << c.line;
  }
}

// A write puts each set back under the number it was read from, so a gap in the numbers stays;
// sets past those read follow the last. Into the file the sets were read from, the sets read there
// that the list no longer fills are removed; those of another file, or that no read took, stay.
TEST(SpellSets, PlacesOfTheSetsWritten) {
  const struct {
    std::string_view name, text;
    std::size_t count;
    std::vector<uint32_t> numbers;
    std::vector<uint32_t> removed = {};
    // The file the sets were read from, up to which set; none for sets made in the planner.
    std::optional<SpellSetOrigin> read_from = std::nullopt;
  } cases[] = {
      {"no file's sets", "", 3, {1, 2, 3}},
      {"a gap kept", "[SpellLoadouts]\nSpellLoadout1.slot1=1\nSpellLoadout5.slot1=1", 3, {1, 5, 6}},
      {"fewer sets than the file's",
       "[SpellLoadouts]\nSpellLoadout2.slot1=1\nSpellLoadout5.slot1=1",
       1,
       {2}},
      {"a named set without gems is a set",
       "[SpellLoadouts]\nSpellLoadout1.slot1=1\nSpellLoadout2.name=NoGems\nSpellLoadout3.slot1=1\n"
       "SpellLoadout4.inuse=1\nSpellLoadout5.name=Later\nSpellLoadout6.name=",
       5,
       {1, 2, 3, 5, 6}},
      {"no number left above the last",
       "[SpellLoadouts]\nSpellLoadout2.slot1=1\nSpellLoadout4294967295.slot1=1",
       4,
       {2, 4294967295u, 1, 3}},
      {"fewer sets than were read there",
       "[SpellLoadouts]\nSpellLoadout1.slot1=1\nSpellLoadout2.name=Two\nSpellLoadout3.Foo=x\n"
       "SpellLoadout4.slot1=1\nSpellLoadout6.slot1=1",
       1,
       {1},
       {2, 4},
       SpellSetOrigin{"bob_qeynos_lo1.INI", 4, {}}},
      {"fewer sets than were read in another file",
       "[SpellLoadouts]\nSpellLoadout1.slot1=1\nSpellLoadout2.slot1=1",
       1,
       {1},
       {},
       SpellSetOrigin{"Alice_Qeynos_LO1.ini", 2, {}}},
      {"no set read there, the file's set 0 kept",
       "[SpellLoadouts]\nSpellLoadout0.name=Zero\nSpellLoadout1.slot1=1",
       0,
       {},
       {}},
  };
  for (const auto& c : cases) {
    const std::vector<SpellLoadout> sets(c.count, SpellLoadout{"", {}, c.read_from});
    const auto places = spell_set_places(sets, c.text, "Bob_Qeynos_LO1.ini");
    EXPECT_EQ(places.numbers, c.numbers) << c.name;
    EXPECT_EQ(places.removed, c.removed) << c.name;
  }
  const std::vector<SpellLoadout> sets(5);
  EXPECT_EQ(spell_set_places(std::span(sets).first(2)).numbers, (std::vector<uint32_t>{1, 2}));
}

}  // namespace
}  // namespace vaz
