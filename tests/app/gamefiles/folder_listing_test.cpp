/*
 * Builds a scratch folder of dump files, decoys and a subfolder, lists it with
 * list_inventory_files, and checks which names are kept, their order, their times and the
 * duvazezoz read from each name. A second table feeds names straight to duvazezoz_from_dump_name.
 */
#include "app/gamefiles/folder_listing.hpp"

#include <gtest/gtest.h>

#include "app/gamefiles/dump_name.hpp"
#include "app/gamefiles/inventory_listing.hpp"
#include "tests/app/db/db_fixture.hpp"
#include "tests/app/gamefiles/client_files_fixture.hpp"

namespace vaz {
namespace {

using testing::set_mtime;
using testing::TempDir;
using testing::write_file;

TEST(FolderListing, InventoryDumpsNewestFirstThenByName) {
  TempDir dir;
  write_file(dir / "Bob_Qeynos-Inventory.txt", "", 1'700'000'500);
  write_file(dir / "Bob_Qeynos-Inventory.TXT", "", 1'700'000'000);
  write_file(dir / "Al_Qeynos-Inventory.txt", "", 1'700'000'000);
  write_file(dir / "-inventory.txt", "", 1'700'000'000);
  // A time before 1970 is reported as 0, so this file sorts last.
  write_file(dir / "Old-inventory.txt", "", -86'400);  // before 1970
  write_file(dir / "Bob-Inventory.txt.bak", "", 1'800'000'000);
  write_file(dir / "Bob_Qeynos_LO1.ini", "", 1'800'000'000);
  write_file(dir / std::string("Bad\xFF-inventory.txt"), "", 1'600'000'000);
  // A directory whose name fits is listed like a file, with the time set on it. Files inside sub
  // are not reached.
  std::filesystem::create_directories(dir / "Dir-Inventory.txt");
  set_mtime(dir / "Dir-Inventory.txt", 1'650'000'000);
  std::filesystem::create_directories(dir / "sub");
  write_file(dir / "sub" / "Deep-Inventory.txt", "");

  const auto list = list_inventory_files(dir.path());
  ASSERT_EQ(list.dir, dir.path().string());
  std::vector<std::string> names;
  for (const auto& file : list.files) names.push_back(file.name);
  // Traced order: 1'700'000'500 comes first. The three at 1'700'000'000 follow in byte order, '-'
  // before 'A' before 'B'. Then come the folder, the invalid name with its byte replaced, and the
  // pre-1970 file. The .bak, .ini and nested files are left out.
  const std::vector<std::string> want = {
      "Bob_Qeynos-Inventory.txt", "-inventory.txt",    "Al_Qeynos-Inventory.txt",
      "Bob_Qeynos-Inventory.TXT", "Dir-Inventory.txt", "Bad\xEF\xBF\xBD-inventory.txt",
      "Old-inventory.txt"};
  EXPECT_EQ(names, want);
  EXPECT_EQ(list.files.back().modified_epoch, 0u);
  EXPECT_EQ(list.files[0].modified_epoch, 1'700'000'500u);
  EXPECT_EQ(list.files[0].path, (dir / "Bob_Qeynos-Inventory.txt").string());
  EXPECT_EQ(list.files[0].duvazezoz, "Bob");
  EXPECT_EQ(list.files[1].duvazezoz, std::nullopt);

  // No folder gives no dir and no files rather than an error. A missing folder also lists nothing,
  // even when every name is accepted.
  const auto empty = list_inventory_files(std::nullopt);
  EXPECT_EQ(empty.dir, std::nullopt);
  EXPECT_TRUE(empty.files.empty());
  EXPECT_TRUE(list_game_folder(dir / "missing", [](std::string_view) { return true; }).empty());
}

TEST(FolderListing, CharacterFromDumpName) {
  struct Case {
    std::string_view name;
    std::optional<std::string> want;
  };
  // Only the last path part is read, so folder_x does not cut the name. An upper-case extension
  // leaves the name whole, while the -inventory word matches in any case. Blanks around the name
  // are trimmed, and an empty name gives nothing.
  const Case cases[] = {
      {"Bob_Qeynos-Inventory.txt", "Bob"},
      {"Bob-Inventory.txt", "Bob"},
      {"/game/folder_x/Bob-inventory-Inventory.txt", "Bob"},
      {"_x-inventory.txt", std::nullopt},
      {"Bob_Qeynos-INVENTORY.txt", "Bob"},
      {"Bob-Inventory.TXT", "Bob-Inventory.TXT"},
      {"  Bob  _city-Inventory.txt", "Bob"},
      {"-Inventory.txt", std::nullopt},
      {"/game/", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(duvazezoz_from_dump_name(c.name), c.want) << c.name;
}

}  // namespace
}  // namespace vaz
