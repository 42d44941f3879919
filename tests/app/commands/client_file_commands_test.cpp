#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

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

constexpr std::string_view kWiki = R"sql(
INSERT INTO items (pageid, name) VALUES (101, 'Rusty Sword'), (102, 'Focus Gem');
INSERT INTO item_slots VALUES (101, 'PRIMARY');
CREATE TABLE spell(id, name, page_title, duration_raw);
INSERT INTO spell VALUES (5, 'courage', 'Courage', NULL), (6, 'Minor Healing', NULL, NULL);
)sql";

std::string quoted(const std::filesystem::path& path) {
  return to_json(path.string());
}

class ClientFileCommands : public testing::ExportHome {
 protected:
  ClientFileCommands() : ExportHome(kWiki) {}
  void SetUp() override {
    std::filesystem::create_directories(game_);
    ExportHome::SetUp();
  }

  std::filesystem::path game_ = dir_ / "VAZ";
  ScopedEnv game_env_{"VAZ_GAME_DIR", game_.string()};
};

TEST_F(ClientFileCommands, SpellSetsWrittenIntoTheGameAndReadBack) {
  write_file(game_ / "spells_us.txt", "100^Courage\n200^minor healing^x\n");
  const std::string original =
      "[Keys]\r\nA=1\r\n[SpellLoadouts]\r\nSpellLoadout1.inuse=1\r\nSpellLoadout1.name=Old\r\n"
      "SpellLoadout4.inuse=1\r\n[Socials]\r\nPage1Button1Name=Hi\r\n";
  const auto file = write_file(game_ / "Bob_Qeynos_LO1.ini", original);
  const std::string sets = R"([{"name":"Raid","slots":[5,null,77,6]},{"name":"","slots":[]}])";

  auto written = invoke("export_spellbook_to_game",
                        vaz::format(R"({{"path":{},"loadouts":{}}})", quoted(file), sets));
  EXPECT_EQ(written,
            vaz::format(R"({{"path":{},"backup":{},"sets_written":2,"slots_unresolved":1}})",
                        quoted(file), quoted(game_ / "Bob_Qeynos_LO1.ini.bak")));
  EXPECT_EQ(read_bytes(game_ / "Bob_Qeynos_LO1.ini.bak"), original);
  std::string want =
      "[Keys]\r\nA=1\r\n[SpellLoadouts]\r\nSpellLoadout1.inuse=1\r\nSpellLoadout1.name=Raid\r\n"
      "SpellLoadout1.slot1=100\r\nSpellLoadout1.slot2=-1\r\nSpellLoadout1.slot3=-1\r\n"
      "SpellLoadout1.slot4=200\r\n";
  for (int k = 5; k <= 14; ++k) want += vaz::format("SpellLoadout1.slot{}=-1\r\n", k);
  want += "SpellLoadout2.inuse=1\r\n";
  for (int k = 1; k <= 14; ++k) want += vaz::format("SpellLoadout2.slot{}=-1\r\n", k);
  want += "SpellLoadout4.inuse=1\r\n[Socials]\r\nPage1Button1Name=Hi\r\n";
  EXPECT_EQ(read_bytes(file), want);

  const std::string nulls10 = "null,null,null,null,null,null,null,null,null,null";
  EXPECT_EQ(
      invoke("import_spellbook", vaz::format(R"({{"path":{}}})", quoted(file))),
      vaz::format(
          R"([{{"name":"Raid","slots":[5,null,null,6,{}]}},{{"name":"","slots":[null,null,null,null,{}]}}])",
          nulls10, nulls10));
}

TEST_F(ClientFileCommands, WritesNothingIntoAFileItCannotRead) {
  const auto bad = write_file(game_ / "Bad_X_LO1.ini", "[SpellLoadouts]\n\xFF\n");
  const std::string sets = R"([{"name":"A","slots":[5]}])";
  const std::string socials = R"([{"page":1,"button":1,"name":"N","color":0,"lines":[]}])";
  EXPECT_EQ(invoke("export_spellbook_to_game",
                   vaz::format(R"({{"path":{},"loadouts":{}}})", quoted(bad), sets)),
            fail("stream did not contain valid UTF-8"));
  EXPECT_EQ(
      invoke("write_socials", vaz::format(R"({{"path":{},"socials":{}}})", quoted(bad), socials)),
      fail("stream did not contain valid UTF-8"));
  EXPECT_EQ(read_bytes(bad), "[SpellLoadouts]\n\xFF\n");
  EXPECT_FALSE(std::filesystem::exists(game_ / "Bad_X_LO1.ini.bak"));
  // Reading socials is lossy and never fails on bytes.
  EXPECT_EQ(invoke("read_socials", vaz::format(R"({{"path":{}}})", quoted(bad))), "[]");
  for (const auto& path : {game_ / "Missing_LO1.ini", game_}) {
    EXPECT_FALSE(invoke("export_spellbook_to_game",
                        vaz::format(R"({{"path":{},"loadouts":{}}})", quoted(path), sets)));
    EXPECT_FALSE(invoke("write_socials",
                        vaz::format(R"({{"path":{},"socials":{}}})", quoted(path), socials)));
  }
  EXPECT_FALSE(std::filesystem::exists(game_ / "Missing_LO1.ini"));
}

// A file the page offered may be gone, or not a file, by the time it is read: every reader's
// refusal names the file it could not read.
TEST_F(ClientFileCommands, AFailedReadNamesTheFile) {
  const auto not_a_folder = write_file(game_ / "plain.txt", "x");
  const auto folder = game_ / "Folder_LO1.ini";
  std::filesystem::create_directory(folder);
  const auto fifo = game_ / "Pipe_LO1.ini";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const auto large = write_file(game_ / "Large_LO1.ini", std::string((16 << 20) + 1, 'a'));
  struct Fault {
    std::filesystem::path path;
    std::string_view cause;
  };
  const Fault faults[] = {
      {game_ / "Gone_LO1.ini", "No such file or directory"},
      {not_a_folder / "Bob_LO1.ini", "Not a directory"},
      {folder, "the path does not name a regular file"},
      {fifo, "the path does not name a regular file"},
      {large, "the file is larger than 16 MiB"},
  };
  struct Reader {
    std::string_view command;
    std::string_view more_args;
  };
  const Reader readers[] = {
      {"read_socials", ""},        {"write_socials", R"(,"socials":[])"},
      {"import_spellbook", ""},    {"export_spellbook_to_game", R"(,"loadouts":[])"},
      {"import_inventory", ""},    {"lf_read", ""},
      {"lf_import_inventory", ""}, {"import_build", ""},
  };
  for (const auto& r : readers) {
    for (const auto& f : faults) {
      const auto reply =
          invoke(r.command, vaz::format(R"({{"path":{}{}}})", quoted(f.path), r.more_args));
      EXPECT_EQ(reply ? "answered " + *reply : reply.error(),
                vaz::format("could not read {} ({})", f.path.string(), f.cause))
          << r.command;
    }
  }
  EXPECT_FALSE(std::filesystem::exists(game_ / "Gone_LO1.ini"));
}

TEST_F(ClientFileCommands, ListsTheCharactersSettingsFiles) {
  write_file(game_ / "Bob_Qeynos_LO1.ini",
             "[SpellLoadouts]\nSpellLoadout1.inuse=1\nSpellLoadout2.inuse=1\n", 1'700'000'100);
  write_file(game_ / "Al_North_Side_lo1.INI", "", 1'700'000'100);
  write_file(game_ / "_LO1.ini", "", 1'700'000'000);
  write_file(game_ / "Bad_X_LO1.ini", "[SpellLoadouts]\nSpellLoadout1.inuse=1\n\xFF", -5);
  write_file(game_ / "ui_Bob_Qeynos_LO1.ini", "");
  write_file(game_ / "Bob_BACKUP_LO1.ini", "");
  write_file(game_ / "Bob_Qeynos_LO1.ini.bak", "");
  std::filesystem::create_directories(game_ / "Dir_City_LO1.ini");
  testing::set_mtime(game_ / "Dir_City_LO1.ini", 1'600'000'000);
  // Listed under a shown name that is not its own, but its sets are counted from the file itself.
  write_file(game_ / "Odd\xFF_X_LO1.ini", "[SpellLoadouts]\nSpellLoadout1.inuse=1\n",
             1'650'000'000);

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
  ScopedEnv no_game("VAZ_GAME_DIR", std::nullopt);
  EXPECT_EQ(invoke("list_loadout_files"), "[]");
}

TEST_F(ClientFileCommands, SocialsWrittenThenReadBack) {
  const std::string original = "[Socials]\nPage1Button1Name=Old\n; comment\n[Keys]\nA=1\n";
  const auto file = write_file(game_ / "Bob_Qeynos_LO1.ini", original);
  const std::string socials = R"([{"page":2,"button":1,"name":"Sit","color":4,"lines":["/sit"]},)"
                              R"([1,1,"Assist\n[Keys]",2,["/assist","","/attack on"]],)"
                              R"({"page":1,"button":2,"name":"","color":0,"lines":[""]}])";
  EXPECT_EQ(
      invoke("write_socials", vaz::format(R"({{"path":{},"socials":{}}})", quoted(file), socials)),
      vaz::format(R"({{"path":{},"backup":{},"count":2}})", quoted(file),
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

  auto exported =
      invoke("export_socials_desktop", vaz::format(R"({{"label":"","socials":{}}})", socials));
  const auto fragment = dir_ / "Desk" / "VAZVedovad Exports" / "macros_macros.ini";
  EXPECT_EQ(exported, quoted(fragment));
  EXPECT_EQ(
      read_bytes(fragment),
      "[Socials]\nPage1Button1Name=Assist [Keys]\nPage1Button1Color=2\nPage1Button1Line1=/assist\n"
      "Page1Button1Line3=/attack "
      "on\nPage2Button1Name=Sit\nPage2Button1Color=4\nPage2Button1Line1=/sit\n");
}

TEST_F(ClientFileCommands, SpellbookOnTheDesktop) {
  write_file(game_ / "spells_us.txt", "100^Courage\n");
  auto path =
      invoke("export_spellbook",
             R"({"buildName":"Tank / Raid #2","loadouts":[{"name":"A\r\nB","slots":[5,6]}]})");
  const auto file = dir_ / "Desk" / "VAZVedovad Exports" / "Tank___Raid__2_spellbook.ini";
  EXPECT_EQ(path, quoted(file));
  std::string want =
      "[SpellLoadouts]\nSpellLoadout1.inuse=1\nSpellLoadout1.name=A  B\nSpellLoadout1.slot1=100\n";
  for (int k = 2; k <= 14; ++k) want += vaz::format("SpellLoadout1.slot{}=-1\n", k);
  EXPECT_EQ(read_bytes(file), want);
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
    ASSERT_EQ(invoke(e.command, e.args), quoted(path)) << e.command;
    const std::string exported = read_bytes(path);
    for (const auto& t : targets) {
      std::filesystem::remove(path);
      t.plant(path);
      const auto reply = invoke(e.command, e.args);
      EXPECT_EQ(std::filesystem::symlink_status(path).type(), t.stays)
          << e.command << " " << t.what;
      if (t.stays == std::filesystem::file_type::symlink) {
        EXPECT_EQ(reply, quoted(path)) << e.command;
        EXPECT_EQ(read_bytes(linked), exported) << e.command;
      } else {
        EXPECT_EQ(reply,
                  fail(vaz::format("{} is not a regular file; nothing was written", path.string())))
            << e.command << " " << t.what;
      }
    }
    std::filesystem::remove(path);
  }
}

TEST_F(ClientFileCommands, ImportRemembersTheDumpsFolder) {
  const auto elsewhere = dir_ / "Other";
  std::filesystem::create_directories(elsewhere);
  const auto dump =
      write_file(elsewhere / "Bob_Qeynos-Inventory.txt",
                 "Location\tName\tID\nPrimary\tRusty Sword +2\t1\n"
                 "Primary-Slot7\tFocus Gem (Exaltation)\t2\nChest\tCloth Shirt\t3\n\xFF");
  EXPECT_EQ(invoke("list_inventory_files"),
            vaz::format(R"({{"dir":{},"files":[]}})", quoted(game_)));
  auto imported = invoke("import_inventory", vaz::format(R"({{"path":{}}})", quoted(dump)));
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
  EXPECT_EQ(invoke("set_vaz_dir", vaz::format(R"({{"path":{}}})", quoted(game_))),
            vaz::format(R"({{"dir":{},"files":[]}})", quoted(game_)));
  EXPECT_FALSE(
      invoke("import_inventory", vaz::format(R"({{"path":{}}})", quoted(dir_ / "none.txt"))));
}

}  // namespace
}  // namespace vaz
