// The game's own files read and written back: what a write puts in a file reads back as written,
// and sets read and written back unchanged leave the game's sets as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "app/gamefiles/client_lines.hpp"
#include "app/gamefiles/spell_sets.hpp"
#include "engine/support/format.hpp"
#include "engine/support/json_read.hpp"
#include "engine/support/text.hpp"
#include "tests/app/commands/command_fixture.hpp"
#include "tests/app/gamefiles/client_files_fixture.hpp"

namespace vaz {
namespace {

using testing::invoke;
using testing::read_bytes;
using testing::ScopedEnv;
using testing::write_file;

// Spells whose names the client's list shares or folds together: two ranks of one name, two
// names one name key makes one (and a third the planner cannot tell), and two spells of one name
// told apart by their page titles.
constexpr std::string_view kWiki = R"sql(
CREATE TABLE spell(id, name, page_title, duration_raw);
INSERT INTO spell VALUES (5, 'Courage', NULL, NULL), (8, 'Ember Bolt', NULL, NULL),
  (4070, 'Vaelen`s Ward', NULL, NULL), (4071, 'Vaelen''s Ward', NULL, NULL),
  (40, 'Searing Lance', 'Searing Lance (Wizard)', NULL),
  (41, 'Searing Lance', 'Searing Lance (Magician)', NULL);
)sql";

constexpr std::string_view kSpellsUs =
    "100^Courage\n5001^Ember Bolt\n6001^Ember Bolt\n110^Vaelen's Ward\n113^Vaelen`s Ward\n"
    "114^vaelen's  ward\n1001^Searing Lance\n2001^Searing Lance\n";

class ClientFileRoundTrips : public testing::ExportHome {
 protected:
  ClientFileRoundTrips() : ExportHome(kWiki) {}
  void SetUp() override {
    std::filesystem::create_directories(game_);
    write_file(game_ / "spells_us.txt", kSpellsUs);
    ExportHome::SetUp();
  }

  std::string path_arg(std::string_view name) const {
    return vaz::format(R"({{"path":{}}})", to_json((game_ / name).string()));
  }

  std::filesystem::path game_ = dir_ / "VAZ";
  ScopedEnv game_env_{"VAZ_GAME_DIR", game_.string()};
};

// The game's sets as a file holds them, one per set number: its name and the gems that hold a
// client spell ("gem=number"), or the text of a gem that holds no number.
std::string game_sets(std::string_view text) {
  std::string out;
  for (const auto& [number, set] : read_spell_set_drafts(text)) {
    out += vaz::format("{} “{}”:", number, set.name);
    for (const auto& [gem, entry] : set.gems) {
      if (!entry.number) out += vaz::format(" {}=?{}", gem, entry.text);
      if (entry.number && *entry.number > 0) out += vaz::format(" {}={}", gem, *entry.number);
    }
    out += "\n";
  }
  return out;
}

Json member_of(const std::string& answer, std::string_view key) {
  return (*parse_json(answer))[std::string(key)];
}

bool holds_something(const GemEntry& gem) {
  return gem.number ? *gem.number > 0 : !gem.text.empty();
}

// Whether the file after a write gives what `line` of a set gave before: the same name, the same
// gem at one of the 14 gems written, or in use. A gem line that gives no spell loses nothing.
bool written_back(std::string_view line, const SpellSetDrafts& after) {
  const auto alone = read_spell_set_drafts("[SpellLoadouts]\n" + std::string(line));
  if (alone.size() != 1) return false;
  const auto& [number, mine] = *alone.begin();
  const auto set = after.find(number);
  if (set == after.end()) return false;
  const auto equals = line.find('=');
  if (equals == std::string_view::npos) return false;
  const auto key = ascii_lower(trim_unicode_whitespace(line.substr(0, equals)));
  const auto field = std::string_view(key).substr(std::min(key.find('.'), key.size() - 1) + 1);
  if (field == "name") return set->second.name == mine.name;
  if (field == "inuse") return trim_unicode_whitespace(line.substr(equals + 1)) == "1";
  if (mine.gems.size() != 1) return false;
  const auto& [gem, entry] = *mine.gems.begin();
  if (!holds_something(entry)) return true;
  if (gem < 1 || gem > kSpellSetGems) return false;
  const auto now = set->second.gems.find(gem);
  const GemEntry written = now == set->second.gems.end() ? GemEntry{} : now->second;
  return written == entry;
}

// The lines a write dropped from `before` that it did not write back and the import did not name
// either: by the line itself, or a gem of a set by its place among the sets read.
std::vector<std::string> dropped_unnamed(std::string_view before, std::string_view after,
                                         const Json& named) {
  std::multiset<std::string> kept;
  for (auto piece : split_client_lines(after)) kept.emplace(trim_unicode_whitespace(piece));
  const auto sets_before = read_spell_set_drafts(before);
  const auto sets_after = read_spell_set_drafts(after);
  std::vector<uint32_t> read_numbers;
  for (const auto& [number, set] : sets_before) {
    if (!set.name.empty() || !set.gems.empty()) read_numbers.push_back(number);
  }
  const auto is_named = [&](const std::string& line) {
    const auto alone = read_spell_set_drafts("[SpellLoadouts]\n" + line);
    for (const auto& gem : named) {
      if (gem.contains("line") && !gem["line"].is_null()) {
        if (gem["line"] == line) return true;
        continue;
      }
      if (alone.size() != 1 || alone.begin()->second.gems.size() != 1) continue;
      const auto place =
          std::ranges::find(read_numbers, alone.begin()->first) - read_numbers.begin();
      if (gem["set"] == place + 1 && gem["gem"] == alone.begin()->second.gems.begin()->first) {
        return true;
      }
    }
    return false;
  };
  std::vector<std::string> out;
  for (auto piece : split_client_lines(before)) {
    const std::string line(trim_unicode_whitespace(piece));
    if (const auto hit = kept.find(line); hit != kept.end()) {
      kept.erase(hit);
    } else if (!written_back(line, sets_after) && !is_named(line)) {
      out.push_back(line);
    }
  }
  return out;
}

// A set in the planner's form: its inuse and name lines and one line per gem given.
std::string set_lines(int n, std::string_view name, std::string_view gems) {
  std::string text = vaz::format("SpellLoadout{}.inuse=1\n", n);
  if (!name.empty()) text += vaz::format("SpellLoadout{}.name={}\n", n, name);
  int k = 0;
  for (std::string_view gem : split_unicode_whitespace(gems)) {
    ++k;
    if (gem != "_") text += vaz::format("SpellLoadout{}.slot{}={}\n", n, k, gem);
  }
  return text;
}

// The sets as the planner shows them: without where they were read from.
Json names_and_gems(Json sets) {
  for (auto& set : sets) set.erase("read_from");
  return sets;
}

// Edits of the sets read, as the Spell Manager makes them.
using Edit = std::function<void(Json&)>;
Edit delete_set(std::size_t i) {
  return [i](Json& sets) { sets.erase(sets.begin() + static_cast<std::ptrdiff_t>(i)); };
}
Edit duplicate_set(std::size_t i) {
  return [i](Json& sets) {
    Json copy = sets[i];
    copy["name"] = copy["name"].get<std::string>() + " copy";
    sets.insert(sets.begin() + static_cast<std::ptrdiff_t>(i) + 1, copy);
  };
}
Edit pick(std::size_t set, std::size_t gem, int64_t spell) {
  return [=](Json& sets) { sets[set]["slots"][gem] = spell; };
}
void first_two_swapped(Json& sets) {
  std::swap(sets[0], sets[1]);
}

TEST_F(ClientFileRoundTrips, SetsReadAndWrittenBackKeepTheGamesSets) {
  struct Case {
    std::string_view name;
    std::string file;
    // What the import names, one "set/gem: why" or "set “line”: why" each, in order.
    std::vector<std::string> named = {};
    // Sets written instead of the ones read, and the game's sets the file then holds.
    std::optional<std::string> edited = std::nullopt;
    std::optional<std::string> sets_after = std::nullopt;
    // What an import then reads, when not the sets written: a number two spells share is named
    // again, and sets past those written stay.
    std::optional<std::string> read_back = std::nullopt;
    // An edit of the sets read, written instead of them.
    Edit edit = nullptr;
    // Another character's file the sets are written into and read back from.
    std::optional<std::string> other_file = std::nullopt;
  };
  const std::string header = "[Keys]\nA=1\n[SpellLoadouts]\n";
  // Two ranks of one name in sets 1 and 2.
  const std::string three_sets = header + set_lines(1, "Raid", "5001") +
                                 set_lines(2, "Solo", "6001") + set_lines(3, "Third", "100");
  const std::string alices = header + set_lines(1, "Alt", "6001") + set_lines(2, "Alt2", "5001") +
                             set_lines(3, "Alt3", "6001") + set_lines(4, "Extra", "100");
  const std::string several_lances =
      "the spell list calls it “Searing Lance”, which names 2 spells of the game data (Searing "
      "Lance (Wizard), Searing Lance (Magician)), and the planner cannot tell which";
  const Case cases[] = {
      {"two ranks under one name", header + set_lines(1, "Fire", "5001 6001 6001 5001"), {}},
      {"names the name key folds together", header + set_lines(1, "Wards", "113 110 _ 113"), {}},
      {"one name, two spells: named and left empty, never swapped",
       header + set_lines(1, "Wiz", "1001 100") + set_lines(2, "Mag", "2001"),
       {"1/1: " + several_lances, "2/1: " + several_lances},
       std::nullopt,
       "1 “Wiz”: 2=100\n2 “Mag”:\n"},
      {"one name, two spells: each picked by hand keeps its number",
       header + set_lines(1, "Wiz", "1001 100") + set_lines(2, "Mag", "2001"),
       {"1/1: " + several_lances, "2/1: " + several_lances},
       R"([{"name":"Wiz","slots":[40,5]},{"name":"Mag","slots":[41]}])",
       "1 “Wiz”: 1=1001 2=100\n2 “Mag”: 1=2001\n",
       R"([{"name":"Wiz","slots":[null,5]},{"name":"Mag","slots":[null]}])"},
      {"a gap in the set numbers",
       header + set_lines(1, "One", "100") + set_lines(5, "Five", "5001"),
       {}},
      {"a named set without gems",
       header + set_lines(1, "One", "100") + set_lines(2, "NoGems", "") +
           set_lines(3, "Third", "5001"),
       {}},
      {"blanks and capitals in gem lines",
       header + "SpellLoadout1.inuse=1\nSpellLoadout1.slot1 = 5001\nSpellLoadout1.slot2= 6001\n"
                "SpellLoadout1.Slot3=100\n spellloadout1.SLOT4 =113 \nSpellLoadout1.slot5=abc\n",
       {"1/5: the file gives “abc” there, which is no spell number"},
       std::nullopt,
       "1 “”: 1=5001 2=6001 3=100 4=113\n"},
      {"gems the game has not and fields the planner does not read",
       header + set_lines(1, "Raid", "100 5001") +
           "SpellLoadout1.slot0=5001\nSpellLoadout1.slot15=6001\nSpellLoadout1.slot1500=100\n"
           "SpellLoadout1.slotX=113\nSpellLoadout1.Foo=bar\nSpellLoadout1.slot16=-1\n" +
           set_lines(2, "Two", "110"),
       {"1 “SpellLoadout1.slot0=5001”: the game has no gem 0",
        "1 “SpellLoadout1.slot15=6001”: only gems 1 to 14 are written back",
        "1 “SpellLoadout1.slot1500=100”: only gems 1 to 14 are written back",
        "1 “SpellLoadout1.slotX=113”: the field “slotX” is not one the planner reads",
        "1 “SpellLoadout1.Foo=bar”: the field “Foo” is not one the planner reads"},
       std::nullopt,
       "1 “Raid”: 1=100 2=5001\n2 “Two”: 1=110\n"},
      {"lines a later one replaces, a set not in use, a line without a value",
       header + "SpellLoadout1.inuse=0\nSpellLoadout1.name=Old\nSpellLoadout1.slot1=100\n"
                "SpellLoadout1.slot2=-1\nSpellLoadout1.slot1=5001\nSpellLoadout1.slot2=6001\n"
                "SpellLoadout1.name=New\nSpellLoadout1.slot3\n",
       {"1 “SpellLoadout1.inuse=0”: every set is written back as in use (inuse=1)",
        "1 “SpellLoadout1.slot1=100”: a later line of the set gives gem 1 again, and that one "
        "was read",
        "1 “SpellLoadout1.name=Old”: a later name line of the set was read instead",
        "1 “SpellLoadout1.slot3”: the line gives no value"}},
      {"a section standing twice",
       header + set_lines(1, "One", "100") + "[Other]\nB=2\n[SpellLoadouts]\n" +
           set_lines(1, "", "_ 5001") + set_lines(2, "Two", "6001"),
       {}},
      {"a section standing twice, written over",
       header + set_lines(1, "One", "100") + "[Other]\nB=2\n[SpellLoadouts]\n" +
           set_lines(1, "", "_ 5001") + set_lines(2, "Two", "6001"),
       {},
       R"([{"name":"New","slots":[4070]}])",
       "1 “New”: 1=113\n2 “Two”: 1=6001\n",
       R"([{"name":"New","slots":[4070]},{"name":"Two","slots":[8]}])"},
      // A gem keeps the number it was read with wherever its set goes, and a set deleted leaves
      // the game's file.
      {.name = "a set deleted",
       .file = three_sets,
       .sets_after = "1 “Solo”: 1=6001\n2 “Third”: 1=100\n",
       .edit = delete_set(0)},
      {.name = "the last set deleted",
       .file = three_sets,
       .sets_after = "1 “Raid”: 1=5001\n2 “Solo”: 1=6001\n",
       .edit = delete_set(2)},
      {.name = "a set duplicated",
       .file = three_sets,
       .sets_after =
           "1 “Raid”: 1=5001\n2 “Raid copy”: 1=5001\n3 “Solo”: 1=6001\n4 “Third”: 1=100\n",
       .edit = duplicate_set(0)},
      {.name = "a new order",
       .file = three_sets,
       .sets_after = "1 “Solo”: 1=6001\n2 “Raid”: 1=5001\n3 “Third”: 1=100\n",
       .edit = first_two_swapped},
      {.name = "into another character's file",
       .file = three_sets,
       .sets_after = "1 “Raid”: 1=5001\n2 “Solo”: 1=6001\n3 “Third”: 1=100\n4 “Extra”: 1=100\n",
       .read_back = R"([{"name":"Raid","slots":[8]},{"name":"Solo","slots":[8]},)"
                    R"({"name":"Third","slots":[5]},{"name":"Extra","slots":[5]}])",
       .other_file = alices},
      {.name = "a set deleted, into another character's file: the sets no read took stay",
       .file = three_sets,
       .sets_after = "1 “Solo”: 1=6001\n2 “Third”: 1=100\n3 “Alt3”: 1=6001\n4 “Extra”: 1=100\n",
       .read_back = R"([{"name":"Solo","slots":[8]},{"name":"Third","slots":[5]},)"
                    R"({"name":"Alt3","slots":[8]},{"name":"Extra","slots":[5]}])",
       .edit = delete_set(0),
       .other_file = alices},
      {.name = "a gem the import could not tell, picked by hand, gets a number read as that spell",
       .file = header + set_lines(1, "Wards", "110 114"),
       .named = {"1/2: the spell list calls it “vaelen's  ward”, which names 2 spells of the game "
                 "data (Vaelen`s Ward, Vaelen's Ward), and the planner cannot tell which"},
       .sets_after = "1 “Wards”: 1=110 2=113\n",
       .edit = pick(0, 1, 4070)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto file = write_file(game_ / "Bob_Qeynos_LO1.ini", c.file);
    const auto imported = invoke("import_spellbook", path_arg("Bob_Qeynos_LO1.ini"));
    ASSERT_TRUE(imported) << imported.error();
    std::vector<std::string> named;
    const Json empty_gems = member_of(*imported, "empty_gems");
    for (const auto& gem : empty_gems) {
      named.push_back(gem.contains("line") && !gem["line"].is_null()
                          ? vaz::format("{} “{}”: {}", gem["set"].get<int>(),
                                        gem["line"].get<std::string>(),
                                        gem["why"].get<std::string>())
                          : vaz::format("{}/{}: {}", gem["set"].get<int>(), gem["gem"].get<int>(),
                                        gem["why"].get<std::string>()));
    }
    EXPECT_EQ(named, c.named);

    Json sets = member_of(*imported, "loadouts");
    if (c.edit) c.edit(sets);
    const std::string written = c.edited.value_or(sets.dump());
    const std::string target = c.other_file ? "Alice_Qeynos_LO1.ini" : "Bob_Qeynos_LO1.ini";
    if (c.other_file) write_file(game_ / target, *c.other_file);
    const auto wrote = invoke(
        "export_spellbook_to_game",
        vaz::format(R"({{"path":{},"loadouts":{}}})", to_json((game_ / target).string()), written));
    ASSERT_TRUE(wrote) << wrote.error();
    EXPECT_EQ(member_of(*wrote, "gems_chosen"), 0) << *wrote;
    EXPECT_EQ(game_sets(read_bytes(game_ / target)), c.sets_after.value_or(game_sets(c.file)));
    // Every line of the file a write of the sets as read drops, it writes back or the import
    // named.
    if (!c.edited && !c.edit && !c.other_file) {
      EXPECT_EQ(dropped_unnamed(c.file, read_bytes(file), empty_gems), std::vector<std::string>{});
    }
    // Read back, the file gives the sets written.
    const auto again = invoke("import_spellbook", path_arg(target));
    ASSERT_TRUE(again) << again.error();
    auto want = names_and_gems(*parse_json(c.read_back.value_or(written)));
    for (auto& set : want) set["slots"].get_ref<Json::array_t&>().resize(kSpellSetGems);
    EXPECT_EQ(names_and_gems(member_of(*again, "loadouts")).dump(), want.dump());
  }
}

// A spell the client lists under several numbers, written where the file held none of them: the
// planner cannot tell which, so the answer names the gem and the number it chose.
TEST_F(ClientFileRoundTrips, AGemWhoseSpellHasSeveralNumbersIsNamed) {
  const auto file = write_file(game_ / "Bob_Qeynos_LO1.ini",
                               "[SpellLoadouts]\n" + set_lines(1, "Fire", "100 5001"));
  const auto wrote =
      invoke("export_spellbook_to_game",
             vaz::format(R"({{"path":{},"loadouts":[{{"name":"Fire","slots":[8,8]}}]}})",
                         to_json(file.string())));
  ASSERT_TRUE(wrote) << wrote.error();
  EXPECT_EQ(member_of(*wrote, "gems_chosen"), 1);
  EXPECT_EQ(member_of(*wrote, "chosen_gems").dump(),
            R"([{"set":1,"set_name":"Fire","gem":1,"client_number":6001,"why":"the spell list )"
            R"(gives this spell 2 numbers (5001, 6001), and the file held none of them at this )"
            R"(gem; the highest was written","line":null}])");
  EXPECT_EQ(game_sets(read_bytes(file)), "1 “Fire”: 1=6001 2=5001\n");
}

// A [Socials] section that stands twice (a fragment pasted in by hand): a write replaces the
// buttons of both, so reading the file back gives the buttons written; the later section's other
// lines stay.
TEST_F(ClientFileRoundTrips, ASocialsSectionStandingTwiceReadsBackAsWritten) {
  const auto file = write_file(
      game_ / "Bob_Qeynos_LO1.ini",
      "[Socials]\nPage1Button1Name=Hi\n[Other]\nB=2\n[Socials]\n; pasted\nPage1Button2Name=Old\n"
      "Page1Button2Line1=/old\n");
  const auto read = invoke("read_socials", path_arg("Bob_Qeynos_LO1.ini"));
  ASSERT_TRUE(read);
  EXPECT_EQ(*read, R"([{"page":1,"button":1,"name":"Hi","color":0,"lines":[]},)"
                   R"({"page":1,"button":2,"name":"Old","color":0,"lines":["/old"]}])");
  const std::string socials = R"([{"page":1,"button":1,"name":"Hi","color":0,"lines":[]},)"
                              R"({"page":1,"button":2,"name":"New","color":3,"lines":["/new"]}])";
  ASSERT_TRUE(invoke("write_socials", vaz::format(R"({{"path":{},"socials":{}}})",
                                                  to_json(file.string()), socials)));
  EXPECT_EQ(invoke("read_socials", path_arg("Bob_Qeynos_LO1.ini")), socials);
  EXPECT_EQ(read_bytes(file),
            "[Socials]\nPage1Button1Name=Hi\nPage1Button1Color=0\nPage1Button2Name=New\n"
            "Page1Button2Color=3\nPage1Button2Line1=/new\n[Other]\nB=2\n[Socials]\n; pasted\n");
}

}  // namespace
}  // namespace vaz
