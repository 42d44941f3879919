/*
 * Drives the loot filter commands through invoke against a command home seeded with two wiki
 * items, checking the exact JSON or error text each one answers. LootFilterCommands only seeds
 * that data. LootFilterFiles adds a game folder under the test directory, points VAZ_GAME_DIR at
 * it and creates its userdata folder, where the filter files live. Tests write filter files, then
 * list, read, save and back them up through the commands; a read matches entries to the wiki items
 * and fills a catalog that later searches answer from. Scoped overrides of VAZ_BUILDS_DB or
 * VAZ_WIKI_DB to missing paths show which commands still answer without that store.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "app/gamefiles/client_file_version.hpp"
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

// Pageid 12 "Alpha Cap" carries slot HEAD and icon 120, which reads and imports below lend to game
// item 1001; pageid 40 "Cap" has neither, so searches show nulls for it.
constexpr std::string_view kWiki = R"sql(
INSERT INTO items (pageid, name, slot, icon_id) VALUES (12, 'Alpha Cap', 'HEAD', 120), (40, 'Cap', NULL, NULL);
)sql";

// The answer, or the error text marked as one, so a failed comparison shows what came back.
std::string shown(const Result<std::string>& reply) {
  return reply ? *reply : "error: " + reply.error();
}

class LootFilterCommands : public testing::CommandHome {
 protected:
  // Every test of both fixtures starts from the kWiki items.
  LootFilterCommands() : CommandHome(kWiki) {}
};

// A game folder whose userdata holds filter files as the client names and writes them.
class LootFilterFiles : public LootFilterCommands {
 protected:
  // Tests that need the folder gone remove it themselves.
  void SetUp() override {
    std::filesystem::create_directories(userdata_);
    LootFilterCommands::SetUp();
  }
  // Encodes the path as a JSON string so it can be spliced into command arguments and compared
  // with the path a reply carries.
  std::string quoted(const std::filesystem::path& path) { return to_json(path.string()); }

  // Members initialize in declaration order, so game_ and userdata_ are set before game_env_ reads
  // game_, and VAZ_GAME_DIR points here for the fixture's whole life.
  std::filesystem::path game_ = dir_ / "VAZ";
  std::filesystem::path userdata_ = game_ / "userdata";
  ScopedEnv game_env_{"VAZ_GAME_DIR", game_.string()};
};

// With an empty catalog the count is 0 and a search finds nothing, while the wiki search ignores
// the case and leading space of " CAP", treats a null limit as no limit given and finds both
// items, "Cap" before "Alpha Cap".
TEST_F(LootFilterCommands, SearchesAnswerWithTheirDefaultsAndWithoutTheCatalog) {
  EXPECT_EQ(invoke("lf_catalog_count"), "0");
  EXPECT_EQ(invoke("lf_catalog_search", R"({"query":"cap"})"), "[]");
  EXPECT_EQ(invoke("lf_wiki_search", R"({"query":" CAP","limit":null})"),
            R"([{"pageid":40,"name":"Cap","icon_id":null,"slot":null,"game_item_id":null},)"
            R"({"pageid":12,"name":"Alpha Cap","icon_id":120,"slot":"HEAD","game_item_id":null}])");
  // Without a usable store the game-data search still answers; the catalog commands fail.
  ScopedEnv gone{"VAZ_BUILDS_DB", (dir_ / "missing" / "builds.db").string()};
  EXPECT_EQ(
      invoke("lf_wiki_search", R"({"query":"alpha","limit":5})"),
      R"([{"pageid":12,"name":"Alpha Cap","icon_id":120,"slot":"HEAD","game_item_id":null}])");
  // A query of only spaces answers an empty list rather than every item.
  EXPECT_EQ(invoke("lf_wiki_search", R"({"query":"   "})"), "[]");
  // The catalog count needs the builds store, so it fails once VAZ_BUILDS_DB points at a missing
  // file.
  EXPECT_FALSE(invoke("lf_catalog_count"));
  // The first 14 characters are exactly "invalid args `": a negative limit is refused as an
  // argument error, and the rest of the message is left unchecked.
  EXPECT_EQ(invoke("lf_catalog_search", R"({"query":"cap","limit":-1})").error().substr(0, 14),
            "invalid args `");
}

// An empty list answers [] even with the wiki database missing, while a single name needs the game
// data and fails.
TEST_F(LootFilterCommands, FarmListOfNoNamesNeedsNoGameData) {
  ScopedEnv gone{"VAZ_WIKI_DB", (dir_ / "missing.db").string()};
  EXPECT_EQ(invoke("farm_list", R"({"itemNames":[]})"), "[]");
  EXPECT_FALSE(invoke("farm_list", R"({"itemNames":["Cap"]})"));
}

// Newest first: 1,700,000,100, then the two files written without a time (shown as 1,700,000,000),
// then 1,699,500,000 and 1,699,000,000. The header line is not an entry, so each full filter
// counts 2 and the headerless one 1. LF_Bob_East_Town.ini keeps "East_Town" whole as its city and
// LF_Bob_X.Ini keeps "X.Ini", while Lf_Bob_X.ini is listed with null names.
TEST_F(LootFilterFiles, ListsTheFilterFilesNewestFirst) {
  const std::string filter = "#ITEM_ID^FILTER_ID^ICON_ID^ITEM_NAME\n1^1^0^A\n2^1^0^B\n";
  write_file(userdata_ / "LF_Bob_East_Town.ini", filter, 1'700'000'100);
  write_file(userdata_ / "lf_Bob.ini", filter);
  write_file(userdata_ / "Lf_Bob_X.ini", "1^1^0^A\n");
  write_file(userdata_ / "LF_Bob_X.Ini", "1^1^0^\xff\n", 1'699'000'000);  // not UTF-8: no count
  write_file(userdata_ / "LF_Odd\xFF_Y.ini", filter, 1'699'500'000);  // counted from its own name
  // A .ini.bak backup is not listed, nor is a filter lying in the game folder outside userdata.
  write_file(userdata_ / "LF_Bob_Y.ini.bak", filter);
  write_file(game_ / "LF_Bob_Z.ini", filter);
  const std::string dir = userdata_.string();
  EXPECT_EQ(
      invoke("lf_list_files"),
      vaz::format(
          R"({{"dir":"{0}","files":[)"
          R"({{"path":"{0}/LF_Bob_East_Town.ini","name":"LF_Bob_East_Town.ini","duvazezoz":"Bob",)"
          R"("city":"East_Town","entry_count":2,"modified_epoch":1700000100}},)"
          R"({{"path":"{0}/Lf_Bob_X.ini","name":"Lf_Bob_X.ini","duvazezoz":null,"city":null,)"
          R"("entry_count":1,"modified_epoch":1700000000}},)"
          R"({{"path":"{0}/lf_Bob.ini","name":"lf_Bob.ini","duvazezoz":null,"city":null,)"
          R"("entry_count":2,"modified_epoch":1700000000}},)"
          "{{\"path\":\"{0}/"
          "LF_Odd\uFFFD_Y.ini\",\"name\":\"LF_Odd\uFFFD_Y.ini\",\"duvazezoz\":\"Odd\uFFFD\","
          R"("city":"Y","entry_count":2,"modified_epoch":1699500000}},)"
          R"({{"path":"{0}/LF_Bob_X.Ini","name":"LF_Bob_X.Ini","duvazezoz":"Bob","city":"X.Ini",)"
          R"("entry_count":0,"modified_epoch":1699000000}}]}})",
          dir));
  // Once userdata is gone the listing answers a null dir and no files rather than an error.
  std::filesystem::remove_all(userdata_);
  EXPECT_EQ(invoke("lf_list_files"), R"({"dir":null,"files":[]})");
}

TEST_F(LootFilterFiles, ReadingMatchesGameDataAndTeachesTheCatalog) {
  const auto file = write_file(userdata_ / "LF_Bob_Qeynos.ini",
                               "#ITEM_ID^FILTER_ID^ICON_ID^ITEM_NAME\n"
                               "1001^3^77^alpha  CAP +2\n1002^1^66^Nowhere\n0^1^5^Pending\n");
  // This first read only has to succeed; it teaches the catalog item 1001's match despite the
  // "+2", odd case and double space, and item 1002's stored icon 66, which the search below shows.
  ASSERT_TRUE(invoke("lf_read", vaz::format(R"({{"path":{}}})", quoted(file))));
  // A file without icons: the matched item lends its own, an unmatched name keeps the stored one.
  write_file(file, "1001^4^0^Alpha Cap\n1002^2^0^Nowhere\n");
  // Entries keep the file's own icon 0, and the version is client_file_version of the path and the
  // bytes now in the file, so it matches only this content.
  EXPECT_EQ(shown(invoke("lf_read", vaz::format(R"({{"path":{}}})", quoted(file)))),
            vaz::format(R"({{"path":{},"duvazezoz":"Bob","city":"Qeynos","entries":[)"
                        R"({{"item_id":1001,"filter_id":4,"icon_id":0,"name":"Alpha Cap",)"
                        R"("base_name":"Alpha Cap","tier":0,"pageid":12}},)"
                        R"({{"item_id":1002,"filter_id":2,"icon_id":0,"name":"Nowhere",)"
                        R"("base_name":"Nowhere","tier":0,"pageid":null}}],"version":{}}})",
                        quoted(file), to_json(client_file_version(file, read_bytes(file)))));
  // An empty query lists the whole catalog: item 0 ("Pending") was never added, 1001 shows the
  // wiki icon 120 though the files gave 77 and 0, and 1002 keeps 66 from the first read though the
  // second gave 0.
  EXPECT_EQ(shown(invoke("lf_catalog_search", R"({"query":""})")),
            R"([{"game_item_id":1001,"name":"Alpha Cap","icon_id":120,"pageid":12},)"
            R"({"game_item_id":1002,"name":"Nowhere","icon_id":66,"pageid":null}])");
  // Without a usable catalog the read still answers.
  ScopedEnv gone{"VAZ_BUILDS_DB", (dir_ / "missing" / "builds.db").string()};
  // Reading needs no builds store, but a path with no file behind it fails.
  EXPECT_TRUE(invoke("lf_read", vaz::format(R"({{"path":{}}})", quoted(file))));
  EXPECT_FALSE(invoke("lf_read", vaz::format(R"({{"path":{}}})", quoted(userdata_ / "none.ini"))));
}

TEST_F(LootFilterFiles, WritesTheNamedFileAndBacksUpTheOldOne) {
  const std::string entries =
      R"([{"item_id":1001,"filter_id":7,"icon_id":500,"name":"Alpha Cap +3"},)"
      R"({"item_id":-1,"filter_id":1,"icon_id":0,"name":"Beta\nGamma"}])";
  const auto target = userdata_ / "LF_MrBob_EastTown.ini";
  const std::string args =
      vaz::format(R"({{"duvazezoz":" Mr. Bob","city":"East Town","entries":{}}})", entries);
  // Compares only the path part of the reply, since the version differs with each write.
  const auto written_to_target = [&](const Result<std::string>& reply) {
    return reply && reply->starts_with(vaz::format(R"({{"path":{},"version":)", quoted(target)));
  };
  // The file name keeps only ASCII letters and digits, so " Mr. Bob" and "East Town" become MrBob
  // and EastTown.
  EXPECT_TRUE(written_to_target(invoke("lf_write", args)));
  const std::string first = read_bytes(target);
  // The newline inside "Beta\nGamma" is written as a space, keeping each entry on one line.
  EXPECT_EQ(first,
            "#ITEM_ID^FILTER_ID^ICON_ID^ITEM_NAME\n1001^7^500^Alpha Cap +3\n-1^1^0^Beta Gamma\n");
  // No file stood at the target before the first write, so there was nothing to back up.
  EXPECT_FALSE(std::filesystem::exists(userdata_ / "LF_MrBob_EastTown.ini.bak"));
  // These names are already clean and reach the same file; an empty list writes only the header,
  // and the previous content moves to the .ini.bak beside it.
  EXPECT_TRUE(written_to_target(
      invoke("lf_write", R"({"duvazezoz":"MrBob","city":"EastTown","entries":[]})")));
  EXPECT_EQ(read_bytes(target), "#ITEM_ID^FILTER_ID^ICON_ID^ITEM_NAME\n");
  EXPECT_EQ(read_bytes(userdata_ / "LF_MrBob_EastTown.ini.bak"), first);

  // "?!" keeps no letter or digit, leaving no name to write under.
  EXPECT_EQ(invoke("lf_write", R"({"duvazezoz":"?!","city":"EastTown","entries":[]})").error(),
            "duvazezoz and city are required for the file name");
  // A directory standing at the target path makes the write fail and is left in place.
  std::filesystem::create_directory(userdata_ / "LF_Dir_X.ini");
  EXPECT_FALSE(invoke("lf_write", R"({"duvazezoz":"Dir","city":"X","entries":[]})"));
  EXPECT_TRUE(std::filesystem::is_directory(userdata_ / "LF_Dir_X.ini"));
  // Entries are parsed strictly: one without filter_id fails the whole call, naming the field.
  EXPECT_EQ(
      invoke("lf_write", R"({"duvazezoz":"Bob","city":"X","entries":[{"item_id":1}]})").error(),
      "invalid args `entries` for command `lf_write`: missing field `filter_id`");
  // With userdata gone the folder error comes first, since these empty names would otherwise fail
  // the names check.
  std::filesystem::remove_all(userdata_);
  EXPECT_EQ(invoke("lf_write", R"({"duvazezoz":"","city":"","entries":[]})").error(),
            "VAZ userdata folder not found — set the game folder first");
}

// A filter read from a file and saved with the character and city its name gave goes back to that
// file, whatever the client put in the name; only names that no file bears make a name of their
// ASCII letters and digits.
TEST_F(LootFilterFiles, ASaveUnderTheNamesOfAFileWritesThatFile) {
  const std::string_view kEntries = R"([{"item_id":7,"filter_id":3,"icon_id":0,"name":"Cap"}])";
  const std::string kWritten = "#ITEM_ID^FILTER_ID^ICON_ID^ITEM_NAME\n7^3^0^Cap\n";
  const auto names_in = [&] {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(userdata_))
      names.push_back(entry.path().filename().string());
    // Sorted so the comparison does not depend on directory order; the expected pair is already
    // sorted, as "lf_Bob_X.INI" sorts before "lf_Bob_X.ini.bak" ('I' before 'i').
    std::sort(names.begin(), names.end());
    return names;
  };
  // Each name is one the letters-and-digits rule would change: an underscore in the city,
  // non-ASCII bytes with a hyphen and a space, and a lowercase prefix with an uppercase extension.
  for (const std::string_view name :
       {"LF_Bob_East_Town.ini", "LF_\xc3\x86lf-Wyn_Grey Hollow.ini", "lf_Bob_X.INI"}) {
    // Each round starts from an empty folder so the previous round's file and backup do not show
    // in names_in.
    std::filesystem::remove_all(userdata_);
    std::filesystem::create_directories(userdata_);
    const auto file = write_file(userdata_ / name, "1^1^0^Old\n");
    auto read = invoke("lf_read", vaz::format(R"({{"path":{}}})", quoted(file)));
    ASSERT_TRUE(read) << read.error();
    const Json content = *parse_json(*read);
    // The save hands back the read's own duvazezoz, city and version, as the client would.
    const Json save = {{"duvazezoz", content["duvazezoz"]},
                       {"city", content["city"]},
                       {"entries", *parse_json(kEntries)},
                       {"version", content["version"]}};
    auto saved = invoke("lf_write", save.dump());
    ASSERT_TRUE(saved) << name << ": " << saved.error();
    EXPECT_EQ((*parse_json(*saved))["path"], file.string()) << name;
    EXPECT_EQ(read_bytes(file), kWritten) << name;
    // The backup's extension is always ".ini.bak".
    EXPECT_EQ(names_in(), (std::vector<std::string>{file.filename().string(),
                                                    file.stem().string() + ".ini.bak"}))
        << name;
  }
  // Two files whose names differ only in the underscore: each name finds its own.
  const auto spaced = write_file(userdata_ / "LF_Bob_East_Town.ini", "1^1^0^Old\n");
  const auto joined = write_file(userdata_ / "LF_Bob_EastTown.ini", "1^1^0^Old\n");
  // The city's underscore alone picks the file; neither save carries a version key, yet each
  // replaces the file that is there.
  for (const auto& [city, file] : {std::pair{"East_Town", spaced}, std::pair{"EastTown", joined}}) {
    const Json save = {{"duvazezoz", "Bob"}, {"city", city}, {"entries", *parse_json(kEntries)}};
    auto saved = invoke("lf_write", save.dump());
    ASSERT_TRUE(saved) << city << ": " << saved.error();
    EXPECT_EQ((*parse_json(*saved))["path"], file.string()) << city;
    EXPECT_EQ(read_bytes(file), kWritten) << city;
  }
}

TEST_F(LootFilterFiles, ImportingADumpFillsTheCatalogAndRemembersItsFolder) {
  const auto elsewhere = dir_ / "Other";
  std::filesystem::create_directories(elsewhere / "userdata");
  // The two rows of item 1001 count once and the "Empty" row of id 0 not at all, so the import
  // answers 1.
  const auto dump = write_file(elsewhere / "Bob_Qeynos-Inventory.txt",
                               "Location\tName\tID\nHead\tAlpha Cap +2\t1001\n"
                               "Ear\tEmpty\t0\nChest\tAlpha Cap\t1001\n");
  EXPECT_EQ(invoke("lf_import_inventory", vaz::format(R"({{"path":{}}})", quoted(dump))), "1");
  // Item 1001 enters the catalog matched to the wiki's Alpha Cap, with its pageid 12 and icon 120.
  EXPECT_EQ(invoke("lf_catalog_search", R"({"query":"alpha"})"),
            R"([{"game_item_id":1001,"name":"Alpha Cap","icon_id":120,"pageid":12}])");
  // The listing now answers the dump's folder, though VAZ_GAME_DIR still names game_; its userdata
  // holds no filters.
  EXPECT_EQ(invoke("lf_list_files"),
            vaz::format(R"({{"dir":"{}","files":[]}})", (elsewhere / "userdata").string()));
  // A dump path with no file behind it fails.
  EXPECT_FALSE(invoke("lf_import_inventory", R"({"path":"/nonexistent/x.txt"})"));
}

// The tab writes a filter back whole, so a save replaces only the version the tab read: lines the
// game wrote since (even an edit that keeps the file's size and time), a file put where the tab
// started a new one, and another character's file the names now point to all stay as they are.
TEST_F(LootFilterFiles, ASaveReplacesOnlyTheVersionTheTabRead) {
  constexpr std::string_view kHeader = "#ITEM_ID^FILTER_ID^ICON_ID^ITEM_NAME\n";
  const auto file =
      write_file(userdata_ / "LF_Bob_Qeynos.ini", std::string(kHeader) + "1001^1^0^Cap\n");
  // Returns the reply's version, or else the error or the whole reply, so a failed comparison
  // shows what came back.
  const auto version_in = [](const Result<std::string>& reply) -> std::string {
    if (!reply) return "error: " + reply.error();
    auto answer = parse_json(*reply);
    return answer && answer->contains("version") ? (*answer)["version"].get<std::string>() : *reply;
  };
  const auto read = [&](const std::filesystem::path& path) {
    return version_in(invoke("lf_read", vaz::format(R"({{"path":{}}})", quoted(path))));
  };
  // The version is spliced in raw, so callers pass JSON text: to_json of a read version, null, or
  // a quoted string.
  const auto save = [&](std::string_view who, std::string_view version) {
    return invoke("lf_write",
                  vaz::format(R"({{"duvazezoz":"{}","city":"Qeynos","entries":)"
                              R"([{{"item_id":1001,"filter_id":2,"icon_id":0,"name":"Cap"}}],)"
                              R"("version":{}}})",
                              who, version));
  };
  const std::string ours = std::string(kHeader) + "1001^2^0^Cap\n";
  const auto changed = [&](const std::filesystem::path& path) {
    return vaz::format("error: {} changed since the Loot Filter tab read it; nothing was written",
                       path.string());
  };
  const auto not_read = [&](const std::filesystem::path& path) {
    return vaz::format(
        "error: {} already exists and the Loot Filter tab has not read it; nothing was written",
        path.string());
  };

  const std::string first = read(file);
  const std::string by_game = std::string(kHeader) + "1001^1^0^Cap\n2002^4^0^Blade\n";
  // The game adds a line after the read, so a save with the version read before is refused, the
  // game's lines stay and no backup is made.
  write_file(file, by_game);
  EXPECT_EQ(shown(save("Bob", to_json(first))), changed(file));
  EXPECT_EQ(read_bytes(file), by_game);
  EXPECT_FALSE(std::filesystem::exists(userdata_ / "LF_Bob_Qeynos.ini.bak"));

  // Read again, the save goes through and answers the version it wrote, which saves again.
  auto saved = save("Bob", to_json(read(file)));
  // With a fresh read's version the save goes through, and the replaced content moves to the
  // backup.
  ASSERT_TRUE(saved) << saved.error();
  EXPECT_EQ(read_bytes(file), ours);
  EXPECT_EQ(read_bytes(userdata_ / "LF_Bob_Qeynos.ini.bak"), by_game);
  EXPECT_TRUE(saved->starts_with(vaz::format(R"({{"path":{},"version":)", quoted(file))));
  const std::string written = version_in(saved);
  // The version a save answers is what a new read answers, so the tab can save again without
  // rereading.
  EXPECT_EQ(written, read(file));
  ASSERT_TRUE(save("Bob", to_json(written)));

  // An edit of the same size at the same time is still another version.
  const std::string same_size = std::string(kHeader) + "1001^3^0^Cap\n";
  // This line has the same length as the one the tab wrote and is written without a time like it,
  // yet the version differs, so versions follow content, not size and time alone.
  write_file(file, same_size);
  EXPECT_EQ(shown(save("Bob", to_json(written))), changed(file));
  EXPECT_EQ(read_bytes(file), same_size);

  // A new filter (no version), or this version saved under names that point at another file,
  // never replaces a file that is there; where nothing is, it is written.
  const auto other = write_file(userdata_ / "LF_Al_Qeynos.ini", by_game);
  // A null version stands for a new filter, which never replaces Bob's existing file.
  EXPECT_EQ(shown(save("Bob", "null")), not_read(file));
  // Bob's current version does not cover Al's file, and "garbage" matches no file either, so both
  // are refused alike.
  EXPECT_EQ(shown(save("Al", to_json(read(file)))), not_read(other));
  EXPECT_EQ(shown(save("Al", R"("garbage")")), not_read(other));
  EXPECT_EQ(read_bytes(file), same_size);
  EXPECT_EQ(read_bytes(other), by_game);
  // Where no file bears the names, a save writes whether its version is null or was read from
  // another file.
  EXPECT_TRUE(save("Cy", "null"));
  EXPECT_EQ(read_bytes(userdata_ / "LF_Cy_Qeynos.ini"), ours);
  EXPECT_TRUE(save("Di", to_json(read(file))));
  EXPECT_EQ(read_bytes(userdata_ / "LF_Di_Qeynos.ini"), ours);
}

}  // namespace
}  // namespace vaz
