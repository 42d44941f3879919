/*
 * These tests drive the client-file commands through invoke with JSON arguments, then compare the
 * JSON answer or error and the bytes left on disk. Each test runs in a fixture seeded with kWiki
 * rows, with a game folder under the temporary folder and VAZ_GAME_DIR naming it for the test's
 * whole life. The tests cover spell sets and socials written into .ini files and read back,
 * desktop exports, the listing of settings and inventory files, how the game folder is remembered,
 * and how readers and writers refuse paths they cannot use. kPathReaders lets several tests put
 * the same faulty path to every command that reads a file.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <set>

#include "app/db/builds_db.hpp"
#include "app/db/game_dir_setting.hpp"
#include "app/platform/launcher.hpp"
#include "engine/support/format.hpp"
#include "tests/app/commands/command_fixture.hpp"
#include "tests/app/gamefiles/client_files_fixture.hpp"

namespace vaz {
namespace {

using testing::invoke;
using testing::read_bytes;
using testing::ScopedEnv;
using testing::TempDir;
using testing::write_file;

// Seed rows for the fixture. Spell 5's page title matches the client list's "Courage", and spell 6
// has no page title, so it is found by its name alone. Spell 7's page title differs from its name,
// which the round-trip test uses to show a lookup by the spell's own name.
constexpr std::string_view kWiki = R"sql(
INSERT INTO items (pageid, name) VALUES (101, 'Rusty Sword'), (102, 'Focus Gem');
INSERT INTO item_slots VALUES (101, 'PRIMARY');
CREATE TABLE spell(id, name, page_title, duration_raw);
INSERT INTO spell VALUES (5, 'courage', 'Courage', NULL), (6, 'Minor Healing', NULL, NULL),
  (7, 'Searing Lance', 'Searing Lance (Wizard)', NULL);
)sql";

// Expected answers hold paths as JSON strings, so they are built with the same to_json escaping
// the commands use.
std::string quoted(const std::filesystem::path& path) {
  return to_json(path.string());
}

// The answer, or the error text marked as one, so a failed comparison shows what came back.
std::string shown_reply(const Result<std::string>& reply) {
  return reply ? *reply : "error: " + reply.error();
}

// Every test shares a game folder under dir_ and the environment variable that points the commands
// at it.
class ClientFileCommands : public testing::ExportHome {
 protected:
  ClientFileCommands() : ExportHome(kWiki) {}
  void SetUp() override {
    // The folder must exist before any test writes spells_us.txt or a settings file straight into
    // it.
    std::filesystem::create_directories(game_);
    ExportHome::SetUp();
  }

  std::filesystem::path game_ = dir_ / "VAZ";
  // Declared after game_ because members are initialised in declaration order, so game_ already
  // holds its path when this reads it. A test that needs no game folder shadows it with its own
  // ScopedEnv.
  ScopedEnv game_env_{"VAZ_GAME_DIR", game_.string()};
};

// Every command that reads the file at its "path", with what else it needs.
struct PathReader {
  std::string_view command;
  // Spliced right after the path inside the JSON object, so it is either empty or starts with a
  // comma.
  std::string_view more_args;
};
// The writers are listed here too, because each one reads the target file before rewriting it.
constexpr PathReader kPathReaders[] = {
    {"read_socials", ""},        {"write_socials", R"(,"socials":[])"},
    {"import_spellbook", ""},    {"export_spellbook_to_game", R"(,"loadouts":[])"},
    {"import_inventory", ""},    {"lf_read", ""},
    {"lf_import_inventory", ""}, {"import_build", ""},
};
TEST_F(ClientFileCommands, SpellSetsWrittenIntoTheGameAndReadBack) {
  // The spell list is one "number^name" line per spell, and fields after the name are ignored.
  // "minor healing" still matches spell 6, "Minor Healing", though its case differs.
  write_file(game_ / "spells_us.txt", "100^Courage\n200^minor healing^x\n");
  // CRLF line ends, other sections around the spell sets, and a SpellLoadout4 line the write does
  // not touch.
  const std::string original =
      "[Keys]\r\nA=1\r\n[SpellLoadouts]\r\nSpellLoadout1.inuse=1\r\nSpellLoadout1.name=Old\r\n"
      "SpellLoadout4.inuse=1\r\n[Socials]\r\nPage1Button1Name=Hi\r\n";
  const auto file = write_file(game_ / "Bob_Qeynos_LO1.ini", original);
  // 77 is in no spell row, so it cannot become a client number; that gives "slots_unresolved":1.
  // The second set has no name and no slots.
  const std::string sets = R"([{"name":"Raid","slots":[5,null,77,6]},{"name":"","slots":[]}])";

  auto written = invoke("export_spellbook_to_game",
                        vaz::format(R"({{"path":{},"loadouts":{}}})", quoted(file), sets));
  EXPECT_EQ(written,
            vaz::format(
                R"({{"path":{},"backup":{},"sets_written":2,"slots_unresolved":1,"gems_chosen":0,)"
                R"("chosen_gems":[],"set_aside":[]}})",
                quoted(file), quoted(game_ / "Bob_Qeynos_LO1.ini.bak")));
  // The backup holds the file exactly as it was before the write.
  EXPECT_EQ(read_bytes(game_ / "Bob_Qeynos_LO1.ini.bak"), original);
  // The set section is rebuilt: slot1=100 comes from spell 5 through "Courage", and slot4=200 from
  // spell 6. Both the null slot and the unresolved 77 become -1, and "Old" is replaced by "Raid".
  std::string want =
      "[Keys]\r\nA=1\r\n[SpellLoadouts]\r\nSpellLoadout1.inuse=1\r\nSpellLoadout1.name=Raid\r\n"
      "SpellLoadout1.slot1=100\r\nSpellLoadout1.slot2=-1\r\nSpellLoadout1.slot3=-1\r\n"
      "SpellLoadout1.slot4=200\r\n";
  // Every written set has 14 slots, so slots past the given four are filled with -1.
  for (int k = 5; k <= 14; ++k) want += vaz::format("SpellLoadout1.slot{}=-1\r\n", k);
  // A set with an empty name gets no name line.
  want += "SpellLoadout2.inuse=1\r\n";
  for (int k = 1; k <= 14; ++k) want += vaz::format("SpellLoadout2.slot{}=-1\r\n", k);
  // Only sets 1 and 2 were written, so the old SpellLoadout4 line stays, along with the later
  // sections and the CRLF endings.
  want += "SpellLoadout4.inuse=1\r\n[Socials]\r\nPage1Button1Name=Hi\r\n";
  EXPECT_EQ(read_bytes(file), want);

  // Four gems read back plus these ten nulls make the 14 slots.
  const std::string nulls10 = "null,null,null,null,null,null,null,null,null,null";
  // Read back, the -1 slots become null, so the unresolved 77 is gone. The leftover SpellLoadout4
  // line adds no third set, and last_set stays 2.
  EXPECT_EQ(invoke("import_spellbook", vaz::format(R"({{"path":{}}})", quoted(file))),
            vaz::format(R"({{"loadouts":[{{"name":"Raid","slots":[5,null,null,6,{}],)"
                        R"("read_from":{{"file":"Bob_Qeynos_LO1.ini","last_set":2,)"
                        R"("gems":[100,null,null,200]}}}},)"
                        R"({{"name":"","slots":[null,null,null,null,{}],)"
                        R"("read_from":{{"file":"Bob_Qeynos_LO1.ini","last_set":2,"gems":[]}}}}],)"
                        R"("no_spell_list":null,"gems_left_empty":0,"lines_left_out":0,)"
                        R"("empty_gems":[]}})",
                        nulls10, nulls10));
}

// The game data names a spell by its page title, the client's spell list by the spell's own name:
// an import finds the spell by either, so a write gives the gem its client number back; a client
// number the spell list does not name is left empty, and the import says which gem and why.
TEST_F(ClientFileCommands, SpellSetsRoundTripThroughASpellsOwnName) {
  // 5002 is listed under "Searing Lance", which is spell 7's name, not its page title.
  write_file(game_ / "spells_us.txt", "100^Courage\n5002^Searing Lance\n");
  const auto file = write_file(game_ / "Bob_Qeynos_LO1.ini",
                               "[SpellLoadouts]\nSpellLoadout1.inuse=1\nSpellLoadout1.name=Raid\n"
                               "SpellLoadout1.slot1=100\nSpellLoadout1.slot2=5002\n"
                               "SpellLoadout1.slot3=9999\n");
  // The three read gems plus these eleven nulls fill 14 slots.
  const std::string nulls11 = "null,null,null,null,null,null,null,null,null,null,null";
  EXPECT_EQ(
      shown_reply(invoke("import_spellbook", vaz::format(R"({{"path":{}}})", quoted(file)))),
      vaz::format(
          R"({{"loadouts":[{{"name":"Raid","slots":[5,7,null,{}],"read_from":{{"file":)"
          R"("Bob_Qeynos_LO1.ini","last_set":1,"gems":[100,5002,9999]}}}}],"no_spell_list":null,)"
          R"("gems_left_empty":1,"lines_left_out":0,"empty_gems":[{{"set":1,"set_name":"Raid","gem":3,)"
          R"("client_number":9999,"why":"the spell list does not name that number","line":null}}]}})",
          nulls11));

  // Writing [5,7,null] back turns spell 7 into 5002 again through its own name, and turns the null
  // into -1.
  EXPECT_EQ(shown_reply(invoke(
                "export_spellbook_to_game",
                vaz::format(R"({{"path":{},"loadouts":[{{"name":"Raid","slots":[5,7,null]}}]}})",
                            quoted(file)))),
            vaz::format(
                R"({{"path":{},"backup":{},"sets_written":1,"slots_unresolved":0,"gems_chosen":0,)"
                R"("chosen_gems":[],"set_aside":[]}})",
                quoted(file), quoted(game_ / "Bob_Qeynos_LO1.ini.bak")));
  // This file used bare LF, so the rewrite keeps LF, and slots 3 to 14 are -1.
  std::string want =
      "[SpellLoadouts]\nSpellLoadout1.inuse=1\nSpellLoadout1.name=Raid\nSpellLoadout1.slot1=100\n"
      "SpellLoadout1.slot2=5002\n";
  for (int k = 3; k <= 14; ++k) want += vaz::format("SpellLoadout1.slot{}=-1\n", k);
  EXPECT_EQ(read_bytes(file), want);
}

// Some editors save a byte-order mark before the first line. It is no part of that line: the
// section it stands before is read, and a write replaces that section instead of appending a second
// one, the mark kept at the start of the file.
TEST_F(ClientFileCommands, AByteOrderMarkBeforeTheFirstSectionIsNoPartOfIt) {
  write_file(game_ / "spells_us.txt", "100^Courage\n");
  // One gem plus these thirteen nulls fill the 14 slots.
  const std::string nulls13 = "null,null,null,null,null,null,null,null,null,null,null,null,null";
  // The expected rewrite keeps the mark at the file's start and replaces the section with a full
  // 14-slot set, leaving [Keys] after it.
  std::string written_sets =
      "\xEF\xBB\xBF[SpellLoadouts]\r\nSpellLoadout1.inuse=1\r\nSpellLoadout1.name=Raid\r\n"
      "SpellLoadout1.slot1=100\r\n";
  for (int k = 2; k <= 14; ++k) written_sets += vaz::format("SpellLoadout1.slot{}=-1\r\n", k);
  written_sets += "[Keys]\r\nA=1\r\n";
  // Each case pairs a reader with the writer for the same section: the file to plant, the reader's
  // expected answer, and the file's bytes after the write.
  const struct {
    std::string_view read, write, write_args, kept_in;
    std::string text, read_answer, written;
  } cases[] = {
      {"import_spellbook", "export_spellbook_to_game",
       R"("loadouts":[{"name":"Raid","slots":[5]}])", "A_B_LO1.ini",
       "\xEF\xBB\xBF[SpellLoadouts]\r\nSpellLoadout1.inuse=1\r\nSpellLoadout1.slot1=100\r\n"
       "[Keys]\r\nA=1\r\n",
       vaz::format(R"({{"loadouts":[{{"name":"","slots":[5,{}],"read_from":{{"file":)"
                   R"("A_B_LO1.ini","last_set":1,"gems":[100]}}}}],"no_spell_list":null,)"
                   R"("gems_left_empty":0,"lines_left_out":0,"empty_gems":[]}})",
                   nulls13),
       written_sets},
      {"read_socials", "write_socials",
       R"("socials":[{"page":1,"button":2,"name":"Wave","color":0,"lines":["/wave"]}])",
       "C_D_LO1.ini", "\xEF\xBB\xBF[Socials]\r\nPage1Button1Name=Hi\r\n[Keys]\r\nA=1\r\n",
       R"([{"page":1,"button":1,"name":"Hi","color":0,"lines":[]}])",
       "\xEF\xBB\xBF[Socials]\r\nPage1Button2Name=Wave\r\nPage1Button2Color=0\r\n"
       "Page1Button2Line1=/wave\r\n[Keys]\r\nA=1\r\n"},
  };
  // Each case writes its own file name, so the two cases never share a file.
  for (const auto& c : cases) {
    const auto file = write_file(game_ / c.kept_in, c.text);
    EXPECT_EQ(shown_reply(invoke(c.read, vaz::format(R"({{"path":{}}})", quoted(file)))),
              c.read_answer)
        << c.read;
    // ASSERT rather than EXPECT, because the byte comparison after it means nothing if the write
    // was refused.
    ASSERT_TRUE(invoke(c.write, vaz::format(R"({{"path":{},{}}})", quoted(file), c.write_args)))
        << c.write;
    EXPECT_EQ(read_bytes(file), c.written) << c.write;
  }
}

TEST_F(ClientFileCommands, WritesNothingIntoAFileItCannotRead) {
  // The 0xFF byte makes the file invalid UTF-8.
  const auto bad = write_file(game_ / "Bad_X_LO1.ini", "[SpellLoadouts]\n\xFF\n");
  const std::string sets = R"([{"name":"A","slots":[5]}])";
  const std::string socials = R"([{"page":1,"button":1,"name":"N","color":0,"lines":[]}])";
  EXPECT_EQ(invoke("export_spellbook_to_game",
                   vaz::format(R"({{"path":{},"loadouts":{}}})", quoted(bad), sets)),
            fail("stream did not contain valid UTF-8"));
  EXPECT_EQ(
      invoke("write_socials", vaz::format(R"({{"path":{},"socials":{}}})", quoted(bad), socials)),
      fail("stream did not contain valid UTF-8"));
  // Both refusals leave the bytes as they were and make no backup.
  EXPECT_EQ(read_bytes(bad), "[SpellLoadouts]\n\xFF\n");
  EXPECT_FALSE(std::filesystem::exists(game_ / "Bad_X_LO1.ini.bak"));
  // Reading socials is lossy and never fails on bytes.
  EXPECT_EQ(invoke("read_socials", vaz::format(R"({{"path":{}}})", quoted(bad))), "[]");
  // A missing file and the game folder itself are both refused by each writer.
  for (const auto& path : {game_ / "Missing_LO1.ini", game_}) {
    EXPECT_FALSE(invoke("export_spellbook_to_game",
                        vaz::format(R"({{"path":{},"loadouts":{}}})", quoted(path), sets)));
    EXPECT_FALSE(invoke("write_socials",
                        vaz::format(R"({{"path":{},"socials":{}}})", quoted(path), socials)));
  }
  // A refused write does not create the file it was given.
  EXPECT_FALSE(std::filesystem::exists(game_ / "Missing_LO1.ini"));
}

// A file the page offered may be gone, or not a file, by the time it is read: every reader's
// refusal names the file it could not read.
TEST_F(ClientFileCommands, AFailedReadNamesTheFile) {
  // Using a plain file as a folder in the path makes the system report "Not a directory".
  const auto not_a_folder = write_file(game_ / "plain.txt", "x");
  const auto folder = game_ / "Folder_LO1.ini";
  std::filesystem::create_directory(folder);
  const auto fifo = game_ / "Pipe_LO1.ini";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // One byte over the 16 MiB limit named in the expected cause.
  const auto large = write_file(game_ / "Large_LO1.ini", std::string((16 << 20) + 1, 'a'));
  struct Fault {
    std::filesystem::path path;
    std::string_view cause;
  };
  // The first two causes are the system's own error texts. The other three are the command's own
  // checks, made after the path is found.
  const Fault faults[] = {
      {game_ / "Gone_LO1.ini", "No such file or directory"},
      {not_a_folder / "Bob_LO1.ini", "Not a directory"},
      {folder, "the path does not name a regular file"},
      {fifo, "the path does not name a regular file"},
      {large, "the file is larger than 16 MiB"},
  };
  // Every reader is tried against every fault.
  for (const auto& r : kPathReaders) {
    for (const auto& f : faults) {
      const auto reply =
          invoke(r.command, vaz::format(R"({{"path":{}{}}})", quoted(f.path), r.more_args));
      // An answer is turned into "answered ..." so that a reader that succeeded shows up as a
      // failed comparison, with its text.
      EXPECT_EQ(reply ? "answered " + *reply : reply.error(),
                vaz::format("could not read {} ({})", f.path.string(), f.cause))
          << r.command;
    }
  }
  // No reader creates the missing file.
  EXPECT_FALSE(std::filesystem::exists(game_ / "Gone_LO1.ini"));
}

TEST_F(ClientFileCommands, ListsTheCharactersSettingsFiles) {
  // The third argument sets the file's modification time in epoch seconds. This file holds two
  // sets, shown as set_count 2.
  write_file(game_ / "Bob_Qeynos_LO1.ini",
             "[SpellLoadouts]\nSpellLoadout1.inuse=1\nSpellLoadout2.inuse=1\n", 1'700'000'100);
  // The suffix matches in any case. The name splits at the first underscore, so "Al" is the name
  // and "North_Side" the city.
  write_file(game_ / "Al_North_Side_lo1.INI", "", 1'700'000'100);
  // Nothing before "_LO1", so name and city are both null.
  write_file(game_ / "_LO1.ini", "", 1'700'000'000);
  // A file that is not valid UTF-8 is still listed, with 0 sets. Its negative time is shown as 0.
  write_file(game_ / "Bad_X_LO1.ini", "[SpellLoadouts]\nSpellLoadout1.inuse=1\n\xFF", -5);
  // The "ui_" prefix, the "_BACKUP_" part and the ".bak" suffix each keep a file out of the list.
  write_file(game_ / "ui_Bob_Qeynos_LO1.ini", "");
  write_file(game_ / "Bob_BACKUP_LO1.ini", "");
  write_file(game_ / "Bob_Qeynos_LO1.ini.bak", "");
  // A folder named like a settings file is still listed, with 0 sets and the folder's own time.
  std::filesystem::create_directories(game_ / "Dir_City_LO1.ini");
  testing::set_mtime(game_ / "Dir_City_LO1.ini", 1'600'000'000);
  // Listed under a shown name that is not its own, but its sets are counted from the file itself.
  write_file(game_ / "Odd\xFF_X_LO1.ini", "[SpellLoadouts]\nSpellLoadout1.inuse=1\n",
             1'650'000'000);

  // The order is newest first, with equal times by name: Al and Bob at 1700000100, then _LO1, Odd,
  // Dir, and Bad at 0 last.
  auto list = invoke("list_loadout_files");
  ASSERT_TRUE(list) << list.error();
  EXPECT_EQ(
      *list,
      vaz::format(
          R"([{{"path":{},"name":"Al_North_Side_lo1.INI","duvazezoz":"Al","city":"North_Side","set_count":0,"modified_epoch":1700000100}},)"
          R"({{"path":{},"name":"Bob_Qeynos_LO1.ini","duvazezoz":"Bob","city":"Qeynos","set_count":2,"modified_epoch":1700000100}},)"
          R"({{"path":{},"name":"_LO1.ini","duvazezoz":null,"city":null,"set_count":0,"modified_epoch":1700000000}},)"
          "{{\"path\":{},\"name\":\"Odd\uFFFD_X_LO1.ini\",\"duvazezoz\":\"Odd\uFFFD\",\"city\":"
          "\"X\","
          R"("set_count":1,"modified_epoch":1650000000}},)"
          R"({{"path":{},"name":"Dir_City_LO1.ini","duvazezoz":"Dir","city":"City","set_count":0,"modified_epoch":1600000000}},)"
          R"({{"path":{},"name":"Bad_X_LO1.ini","duvazezoz":"Bad","city":"X","set_count":0,"modified_epoch":0}}])",
          quoted(game_ / "Al_North_Side_lo1.INI"), quoted(game_ / "Bob_Qeynos_LO1.ini"),
          quoted(game_ / "_LO1.ini"), quoted(game_ / "Odd\uFFFD_X_LO1.ini"),
          quoted(game_ / "Dir_City_LO1.ini"), quoted(game_ / "Bad_X_LO1.ini")));
  // With no game folder the list is empty, not an error.
  ScopedEnv no_game("VAZ_GAME_DIR", std::nullopt);
  EXPECT_EQ(invoke("list_loadout_files"), "[]");
}

TEST_F(ClientFileCommands, SocialsWrittenThenReadBack) {
  // The old button and the comment line inside [Socials] do not survive the write; [Keys] does.
  const std::string original = "[Socials]\nPage1Button1Name=Old\n; comment\n[Keys]\nA=1\n";
  const auto file = write_file(game_ / "Bob_Qeynos_LO1.ini", original);
  // Socials come as objects or as [page, button, name, color, lines] arrays. The last one, with an
  // empty name, is not written, giving "count":2.
  const std::string socials = R"([{"page":2,"button":1,"name":"Sit","color":4,"lines":["/sit"]},)"
                              R"([1,1,"Assist\n[Keys]",2,["/assist","","/attack on"]],)"
                              R"({"page":1,"button":2,"name":"","color":0,"lines":[""]}])";
  EXPECT_EQ(
      invoke("write_socials", vaz::format(R"({{"path":{},"socials":{}}})", quoted(file), socials)),
      vaz::format(R"({{"path":{},"backup":{},"count":2,"set_aside":[]}})", quoted(file),
                  quoted(game_ / "Bob_Qeynos_LO1.ini.bak")));
  EXPECT_EQ(
      read_bytes(file),
      "[Socials]\nPage1Button1Name=Assist [Keys]\nPage1Button1Color=2\nPage1Button1Line1=/assist\n"
      "Page1Button1Line3=/attack on\nPage2Button1Name=Sit\nPage2Button1Color=4\n"
      "Page2Button1Line1=/sit\n[Keys]\nA=1\n");
  EXPECT_EQ(
      invoke("read_socials", vaz::format(R"({{"path":{}}})", quoted(file))),
      R"([{"page":1,"button":1,"name":"Assist [Keys]","color":2,"lines":["/assist","","/attack on"]},)"
      R"({"page":2,"button":1,"name":"Sit","color":4,"lines":["/sit"]}])");

  // With an empty label the desktop file is named macros_macros.ini.
  auto exported =
      invoke("export_socials_desktop", vaz::format(R"({{"label":"","socials":{}}})", socials));
  const auto fragment = dir_ / "Desk" / "VAZVedovad Exports" / "macros_macros.ini";
  EXPECT_EQ(exported, quoted(fragment));
  // The desktop file holds only the [Socials] section.
  EXPECT_EQ(
      read_bytes(fragment),
      "[Socials]\nPage1Button1Name=Assist [Keys]\nPage1Button1Color=2\nPage1Button1Line1=/assist\n"
      "Page1Button1Line3=/attack "
      "on\nPage2Button1Name=Sit\nPage2Button1Color=4\nPage2Button1Line1=/sit\n");
}

TEST_F(ClientFileCommands, SpellbookOnTheDesktop) {
  write_file(game_ / "spells_us.txt", "100^Courage\n");
  // Each space, "/" and "#" in the build name becomes "_" in the file name. For example, "Tank /
  // Raid #2" becomes "Tank___Raid__2".
  auto path =
      invoke("export_spellbook",
             R"({"buildName":"Tank / Raid #2","loadouts":[{"name":"A\r\nB","slots":[5,6]}]})");
  const auto file = dir_ / "Desk" / "VAZVedovad Exports" / "Tank___Raid__2_spellbook.ini";
  EXPECT_EQ(path, quoted(file));
  std::string want =
      "[SpellLoadouts]\nSpellLoadout1.inuse=1\nSpellLoadout1.name=A  B\nSpellLoadout1.slot1=100\n";
  for (int k = 2; k <= 14; ++k) want += vaz::format("SpellLoadout1.slot{}=-1\n", k);
  EXPECT_EQ(read_bytes(file), want);
  // An empty build name gives "build", and no loadouts give just the section header.
  EXPECT_EQ(invoke("export_spellbook", R"({"buildName":"","loadouts":[]})"),
            quoted(dir_ / "Desk" / "VAZVedovad Exports" / "build_spellbook.ini"));
  EXPECT_EQ(read_bytes(dir_ / "Desk" / "VAZVedovad Exports" / "build_spellbook.ini"),
            "[SpellLoadouts]\n");
}

// Every desktop export treats what it finds at its path alike: a link is written through (the
// file it points to gets the export, the link stays); a folder or a FIFO is refused, untouched.
TEST_F(ClientFileCommands, DesktopExportsTreatOddTargetsAlike) {
  struct Export {
    std::string_view command, args, file_name;
  };
  const Export exports[] = {
      {"export_build", R"({"build":{"name":"Odd","level":1,"classes":[],"equipment":{}}})",
       "Odd.vazbuild.json"},
      {"export_spellbook", R"({"buildName":"Odd","loadouts":[]})", "Odd_spellbook.ini"},
      {"export_socials_desktop", R"({"label":"Odd","socials":[]})", "Odd_macros.ini"},
  };
  // The file a planted link points to; each link plant rewrites it to "old" first.
  const auto linked = dir_ / "linked.txt";
  struct Target {
    std::string_view what;
    std::function<void(const std::filesystem::path&)> plant;
    std::filesystem::file_type stays;
  };
  const Target targets[] = {
      {"link",
       [&](const auto& path) {
         write_file(linked, "old");
         std::filesystem::create_symlink(linked, path);
       },
       std::filesystem::file_type::symlink},
      {"folder", [](const auto& path) { std::filesystem::create_directory(path); },
       std::filesystem::file_type::directory},
      {"fifo", [](const auto& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); },
       std::filesystem::file_type::fifo},
  };
  for (const auto& e : exports) {
    const auto path = dir_ / "Desk" / "VAZVedovad Exports" / e.file_name;
    // A plain first export sets the path and the bytes every later export through a link must
    // reproduce.
    ASSERT_EQ(invoke(e.command, e.args), quoted(path)) << e.command;
    const std::string exported = read_bytes(path);
    for (const auto& t : targets) {
      // The previous target is removed so that each plant starts from an empty path.
      std::filesystem::remove(path);
      t.plant(path);
      const auto reply = invoke(e.command, e.args);
      // symlink_status does not follow a link, so this checks the entry at the path itself kept
      // its type.
      EXPECT_EQ(std::filesystem::symlink_status(path).type(), t.stays)
          << e.command << " " << t.what;
      if (t.stays == std::filesystem::file_type::symlink) {
        EXPECT_EQ(reply, quoted(path)) << e.command;
        // The link's target now holds the same bytes as the plain export.
        EXPECT_EQ(read_bytes(linked), exported) << e.command;
      } else {
        EXPECT_EQ(reply,
                  fail(vaz::format("{} is not a regular file; nothing was written", path.string())))
            << e.command << " " << t.what;
      }
    }
    // Removed so the export folder holds nothing left over from this export.
    std::filesystem::remove(path);
  }
}

TEST_F(ClientFileCommands, ImportRemembersTheDumpsFolder) {
  const auto elsewhere = dir_ / "Other";
  std::filesystem::create_directories(elsewhere);
  // The dump lives outside the game folder, is tab separated, and ends in an invalid byte, which
  // the import ignores. "+2" is read as a tier and "Primary-Slot7" as socket 7 of the primary
  // slot.
  const auto dump =
      write_file(elsewhere / "Bob_Qeynos-Inventory.txt",
                 "Location\tName\tID\nPrimary\tRusty Sword +2\t1\n"
                 "Primary-Slot7\tFocus Gem (Exaltation)\t2\nChest\tCloth Shirt\t3\n\xFF");
  // Before any import, the listing looks in the game folder, which holds no dumps.
  EXPECT_EQ(invoke("list_inventory_files"),
            vaz::format(R"({{"dir":{},"files":[]}})", quoted(game_)));
  auto imported = invoke("import_inventory", vaz::format(R"({{"path":{}}})", quoted(dump)));
  // The sword matches its base name at tier 2. The gem is taken as a FOCUS augment from page 102,
  // and the shirt, which is in no wiki row, is unmatched.
  EXPECT_EQ(
      imported,
      vaz::format(
          R"({{"duvazezoz":"Bob","equipment":{{"PRIMARY":101}},"equipment_tiers":{{"PRIMARY":2}},)"
          R"("augments":{{"PRIMARY":{{"FOCUS":102}}}},)"
          R"("matched":[{{"slot":"PRIMARY","pageid":101,"base_name":"Rusty Sword","tier":2,"game_name":"Rusty Sword +2"}}],)"
          R"("unmatched":[{{"slot":"CHEST","game_name":"Cloth Shirt","base_name":"Cloth Shirt","tier":0,"reason":"not in wiki data"}}],)"
          R"j("exaltations":[{{"slot":"PRIMARY","socket":"7","name":"Focus Gem (Exaltation)","socket_type":"FOCUS","source_pageid":102}}],)j"
          R"("source_file":{}}})",
          quoted(dump)));
  // After the import the listing shows the dump's folder, so the import remembered where it found
  // the file. The dump was written without a time and lists 1700000000.
  const std::string listed = vaz::format(
      R"({{"dir":{},"files":[{{"path":{},"name":"Bob_Qeynos-Inventory.txt","duvazezoz":"Bob","modified_epoch":1700000000}}]}})",
      quoted(elsewhere), quoted(dump));
  EXPECT_EQ(invoke("list_inventory_files"), listed);
  // A file is not a folder: nothing is stored and the answer lists the folder found before.
  EXPECT_EQ(invoke("set_vaz_dir", vaz::format(R"({{"path":{}}})", quoted(dump))), listed);
  // A NUL would cut the path short at an existing folder: refused with the reason, nothing stored.
  const std::string cut_short = game_.string() + std::string(1, '\0') + "/etc";
  EXPECT_EQ(invoke("set_vaz_dir", vaz::format(R"({{"path":{}}})", to_json(cut_short))),
            fail("the path contains a NUL character"));
  EXPECT_EQ(invoke("list_inventory_files"), listed);
  // Setting the game folder back moves the listing there, and it holds no dumps.
  EXPECT_EQ(invoke("set_vaz_dir", vaz::format(R"({{"path":{}}})", quoted(game_))),
            vaz::format(R"({{"dir":{},"files":[]}})", quoted(game_)));
  // An import of a file that does not exist fails.
  EXPECT_FALSE(
      invoke("import_inventory", vaz::format(R"({{"path":{}}})", quoted(dir_ / "none.txt"))));
}

// The set of file names in the folder, compared before and after to show no file was added or
// removed.
std::set<std::string> names_in(const std::filesystem::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

// The client's settings live in .ini files; a path naming anything else, typed relative to the
// working folder as a system file's may be, is refused before it is read, backed up or written.
TEST_F(ClientFileCommands, WritersRewriteOnlyTheGamesIniFiles) {
  const auto etc = dir_ / "etc";
  std::filesystem::create_directories(etc);
  // Relative names typed below are resolved against etc.
  testing::ScopedWorkingFolder here(etc);
  const std::string system_file = "127.0.0.1 localhost\n";
  // None of these names ends in ".ini", so each one stands for a file the writers must leave
  // alone.
  for (const auto* name : {"hosts", "Bob_LO1.ini.bak", "Bob.ini.txt", "ini"}) {
    write_file(etc / name, system_file);
  }
  struct Writer {
    std::string_view command, more_args;
  };
  const Writer writers[] = {
      {"write_socials", R"(,"socials":[{"page":1,"button":1,"name":"N","color":0,"lines":[]}])"},
      {"export_spellbook_to_game", R"(,"loadouts":[{"name":"A","slots":[5]}])"},
  };
  const auto before = names_in(etc);
  for (const auto& w : writers) {
    // Bare, dotted and absolute forms of the same refused names.
    for (const std::string& typed :
         {std::string("hosts"), std::string("Bob_LO1.ini.bak"), std::string("./Bob.ini.txt"),
          std::string("ini"), (etc / "hosts").string()}) {
      // The error shows the typed path joined to the working folder without tidying it, so
      // "./Bob.ini.txt" appears as etc/./Bob.ini.txt.
      const auto path = typed.starts_with('/') ? typed : (etc / typed).string();
      EXPECT_EQ(shown_reply(invoke(w.command,
                                   vaz::format(R"({{"path":{}{}}})", to_json(typed), w.more_args))),
                vaz::format("error: {} is not a game client .ini file; nothing was written", path))
          << w.command << " " << typed;
    }
  }
  // Nothing was added, removed, backed up or changed.
  EXPECT_EQ(names_in(etc), before);
  for (const auto& name : before) EXPECT_EQ(read_bytes(etc / name), system_file) << name;

  // The name's ".ini" may be in any case.
  for (const auto& w : writers) {
    for (const auto* name : {"Bob_LO1.INI", "Al_lo1.Ini"}) {
      // Written empty, so a non-empty result shows that the writer filled the file.
      write_file(etc / name, "");
      const auto reply = invoke(w.command, vaz::format(R"({{"path":"{}"{}}})", name, w.more_args));
      ASSERT_TRUE(reply) << w.command << " " << name << ": " << reply.error();
      EXPECT_NE(read_bytes(etc / name), "") << w.command << " " << name;
    }
  }
}

// A relative path names a file under the working folder, and every command that takes one says
// which file it tried by its full path.
TEST_F(ClientFileCommands, RelativePathsAreTakenAgainstTheWorkingFolder) {
  const auto work = dir_ / "work";
  std::filesystem::create_directories(work);
  testing::ScopedWorkingFolder here(work);
  for (const auto& r : kPathReaders) {
    // A relative path is shown joined to the working folder as typed, so "../work/./Gone_LO1.ini"
    // stays unnormalised in the message.
    for (const std::string_view typed : {"Gone_LO1.ini", "../work/./Gone_LO1.ini"}) {
      const auto reply = invoke(r.command, vaz::format(R"({{"path":"{}"{}}})", typed, r.more_args));
      EXPECT_EQ(
          reply ? "answered " + *reply : reply.error(),
          vaz::format("could not read {}/{} (No such file or directory)", work.string(), typed))
          << r.command;
    }
  }
  // Found files answer with their full path too.
  const auto filter = write_file(work / "LF_Bob_X.ini", "1^1^0^A\n");
  // The filter file is found through a relative name, but its answer starts with the full path.
  EXPECT_TRUE(invoke("lf_read", R"({"path":"LF_Bob_X.ini"})")
                  ->starts_with(vaz::format(R"({{"path":{},)", quoted(filter))));
}

// A game folder set or found through a relative path is remembered by its full, plain path, so
// another working folder finds the same one, and so does a working folder that is gone: a folder
// typed with ".." from a subfolder stays found once that subfolder is removed. Links stay as
// typed, apart from a ".." that steps out of one, which leads where the system takes it.
TEST_F(ClientFileCommands, GameFoldersAreRememberedByTheirFullPath) {
  namespace fs = std::filesystem;
  for (const auto* folder :
       {"mygame", "Other", "elsewhere/sub", "game", "deep/inner", "deep/Other"}) {
    fs::create_directories(dir_ / folder);
  }
  // "link" points at mygame; "inner_link" points into deep, for the case where ".." steps out of a
  // link.
  fs::create_symlink(dir_ / "mygame", dir_ / "link");
  fs::create_symlink(dir_ / "deep/inner", dir_ / "inner_link");
  write_file(dir_ / "Other" / "Bob_Qeynos-Inventory.txt", "Location\tName\tID\n");
  // Reads the remembered game folder from the builds database, or "(none)" when nothing is stored.
  const auto stored = [] {
    auto db = open_builds_db();
    EXPECT_TRUE(db) << db.error();
    auto value = read_game_dir_setting(*db);
    return value && *value ? **value : std::string("(none)");
  };
  // Only the start of a listing answer is compared: the folder it lists from.
  const auto listed_dir = [](const fs::path& folder) {
    return vaz::format(R"({{"dir":{},"files":[)", quoted(folder));
  };
  const struct {
    std::string_view typed;
    fs::path remembered;
  } set_cases[] = {
      {"mygame", dir_ / "mygame"},
      {"./mygame/", dir_ / "mygame"},
      {"elsewhere/sub/../..//game/.", dir_ / "game"},
      {"link/.", dir_ / "link"},
      {"inner_link/../Other", dir_ / "deep/Other"},
  };
  {
    testing::ScopedWorkingFolder here(dir_.path());
    for (const auto& c : set_cases) {
      EXPECT_TRUE(invoke("set_vaz_dir", vaz::format(R"({{"path":"{}"}})", c.typed))
                      ->starts_with(listed_dir(c.remembered)))
          << c.typed;
      EXPECT_EQ(stored(), c.remembered.string()) << c.typed;
    }
  }
  {
    // From another working folder, the last folder remembered, deep/Other, is still found.
    testing::ScopedWorkingFolder here(dir_ / "elsewhere/sub");
    EXPECT_TRUE(invoke("list_inventory_files")->starts_with(listed_dir(dir_ / "deep/Other")));
    ASSERT_TRUE(invoke("set_vaz_dir", R"({"path":"../../game"})"));
    const struct {
      std::string_view command;
      std::string_view answer_has;
    } imports[] = {{"import_inventory", R"("source_file":)"}, {"lf_import_inventory", ""}};
    for (const auto& i : imports) {
      // Each import starts from mygame, so the stored value can only become Other through the
      // import itself.
      ASSERT_TRUE(invoke("set_vaz_dir", vaz::format(R"({{"path":{}}})", quoted(dir_ / "mygame"))));
      const auto reply = invoke(i.command, R"({"path":"../../Other/Bob_Qeynos-Inventory.txt"})");
      ASSERT_TRUE(reply) << i.command << ": " << reply.error();
      // The answer's source_file keeps the path as typed, joined to the working folder, while the
      // stored folder below is the tidied one.
      const auto typed_dump = dir_ / "elsewhere/sub" / "../../Other/Bob_Qeynos-Inventory.txt";
      if (!i.answer_has.empty()) {
        EXPECT_NE(reply->find(vaz::format("{}{}", i.answer_has, quoted(typed_dump))),
                  std::string::npos)
            << *reply;
      }
      // Importing a dump remembers its folder in full, plain form.
      EXPECT_EQ(stored(), (dir_ / "Other").string()) << i.command;
    }
    ASSERT_TRUE(invoke("set_vaz_dir", R"({"path":"../../game"})"));
    // Run from elsewhere/sub, "../../game" resolves to dir_/game.
    EXPECT_EQ(stored(), (dir_ / "game").string());
  }
  // The subfolder it was typed from is gone, the game folder is not.
  fs::remove_all(dir_ / "elsewhere");
  testing::ScopedWorkingFolder back(dir_ / "mygame");
  EXPECT_TRUE(invoke("list_inventory_files")->starts_with(listed_dir(dir_ / "game")));
}

// Without the client's spell list the numbers in a settings file name no spell, so the gems are
// left empty; the answer says so and where the list was looked for, instead of reading as a
// clean import.
TEST_F(ClientFileCommands, ImportWithoutASpellListSaysWhyTheGemsAreEmpty) {
  // The file sits outside the game folder; only spells_us.txt in the game folder can name its
  // numbers.
  const auto file = write_file(dir_ / "Bob_Qeynos_LO1.ini",
                               "[SpellLoadouts]\nSpellLoadout1.name=Raid\nSpellLoadout1.slot1=100\n"
                               "SpellLoadout1.slot2=200\nSpellLoadout1.slot3=-1\n"
                               "SpellLoadout1.slot4=100\nSpellLoadout2.slot1=200\n"
                               "SpellLoadout2.slot2=100\nSpellLoadout2.slot3=200\n");
  // Builds n comma-separated nulls. For example, 3 gives "null,null,null".
  const auto nulls = [](int n) {
    std::string text;
    for (int i = 0; i < n; ++i) text += i ? ",null" : "null";
    return text;
  };
  // The numbers read stay with the sets whether or not a spell list names them.
  const auto sets = [](std::string_view raid, std::string_view second) {
    return vaz::format(
        R"([{{"name":"Raid","slots":[{}],"read_from":{{"file":"Bob_Qeynos_LO1.ini","last_set":2,)"
        R"("gems":[100,200,null,100]}}}},{{"name":"","slots":[{}],"read_from":{{"file":)"
        R"("Bob_Qeynos_LO1.ini","last_set":2,"gems":[200,100,200]}}}}])",
        raid, second);
  };
  // With no spell list, every slot of both sets is null, 14 each.
  const std::string empty_sets = sets(nulls(14), nulls(14));
  // The six gems that name a client spell, each left empty for want of the list.
  std::string no_list_gems = R"("gems_left_empty":6,"lines_left_out":0,"empty_gems":[)";
  // Each entry pairs a set name with a gem and its client number. The -1 in slot 3 of the first
  // set is not counted, which leaves six.
  const std::pair<std::string_view, std::pair<int, int>> gems[] = {
      {"Raid", {1, 100}}, {"Raid", {2, 200}}, {"Raid", {4, 100}},
      {"", {1, 200}},     {"", {2, 100}},     {"", {3, 200}}};
  for (std::size_t i = 0; i < std::size(gems); ++i) {
    const auto& [set_name, gem] = gems[i];
    // The set number is 2 for the unnamed second set and 1 for "Raid".
    no_list_gems += vaz::format(
        R"({}{{"set":{},"set_name":"{}","gem":{},"client_number":{},"why":"no spell list was found","line":null}})",
        i ? "," : "", set_name.empty() ? 2 : 1, set_name, gem.first, gem.second);
  }
  no_list_gems += "]";
  const std::string spells_us = (game_ / "spells_us.txt").string();
  struct Case {
    std::string_view what;
    std::function<void()> prepare;
    std::string sets;
    std::string no_spell_list;
    std::string gems = R"("gems_left_empty":0,"lines_left_out":0,"empty_gems":[])";
  };
  // The cases run in order against one game folder: the first two rely on no spells_us.txt being
  // there yet, and each later case overwrites the file the previous one wrote.
  const Case cases[] = {
      {"no game folder", [] {}, empty_sets,
       to_json(std::string("6 gem(s) were left empty because no spell list was found: "
                           "spells_us.txt is read from the game folder, and no game folder is "
                           "set")),
       no_list_gems},
      {"no spells_us.txt", [] {}, empty_sets,
       to_json(vaz::format("6 gem(s) were left empty because no spell list was found: could not "
                           "read {} (No such file or directory)",
                           spells_us)),
       no_list_gems},
      {"spells_us.txt not UTF-8", [&] { write_file(game_ / "spells_us.txt", "100^\xFF\n"); },
       empty_sets,
       to_json(vaz::format("6 gem(s) were left empty because no spell list was found: could not "
                           "read {} (stream did not contain valid UTF-8)",
                           spells_us)),
       no_list_gems},
      {"spells_us.txt without spells", [&] { write_file(game_ / "spells_us.txt", "\n"); },
       empty_sets,
       to_json(vaz::format(
           "6 gem(s) were left empty because no spell list was found: {} lists no spells",
           spells_us)),
       no_list_gems},
      {"a spell list",
       [&] { write_file(game_ / "spells_us.txt", "100^Courage\n200^Minor Healing\n"); },
       sets("5,6,null,5," + nulls(10), "6,5,6," + nulls(11)), "null"},
  };
  for (const auto& c : cases) {
    std::optional<ScopedEnv> no_game;
    // Only the first case unsets the game folder. The optional drops the override at the end of
    // that iteration, so VAZ_GAME_DIR is restored for the rest.
    if (c.what == "no game folder") no_game.emplace("VAZ_GAME_DIR", std::nullopt);
    c.prepare();
    EXPECT_EQ(
        shown_reply(invoke("import_spellbook", vaz::format(R"({{"path":{}}})", quoted(file)))),
        vaz::format(R"({{"loadouts":{},"no_spell_list":{},{}}})", c.sets, c.no_spell_list, c.gems))
        << c.what;
  }
}

}  // namespace
}  // namespace vaz
