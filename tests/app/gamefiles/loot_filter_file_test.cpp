/*
 * Covers the client's caret-separated loot filter files. parse_lf_file reads entries and splits a
 * +N tier off each name, and lf_file_text writes them back. parse_lf_file_name and lf_file_name
 * map between a file name and its character and city, and read_lf_entry takes one entry from page
 * JSON. The last test checks dump_item_ids on an inventory dump.
 */
#include "app/gamefiles/loot_filter_file.hpp"

#include <gtest/gtest.h>

#include "app/gamefiles/inventory_item_ids.hpp"

namespace vaz {
namespace {

// Builds an entry with no pageid; the fields run item, filter, icon, name, base, tier.
LfEntry entry(int64_t item, int64_t filter, int64_t icon, std::string name, std::string base,
              uint32_t tier) {
  return {item, filter, icon, std::move(name), std::move(base), tier, std::nullopt};
}

TEST(LootFilterFile, ReadsTheClientsLinesAndSkipsTheRest) {
  // Traced: the header, blank and comment lines are skipped, and each line is trimmed before it is
  // split. A bad item id drops the line, while a bad or empty filter or icon reads as 0. The name
  // keeps any further carets, and three fields are too few. Signs are accepted, and an id one past
  // the int64 range drops the line.
  const std::string text =
      "#ITEM_ID^FILTER_ID^ICON_ID^ITEM_NAME\r\n"
      "\n"
      "   1001^1^500^Alpha Cap +3   \r\n"
      "abc^1^2^X\n"
      "1002^x^^Blade^of^Dawn\n"
      "7^1^2\n"
      "-5^ +4 ^-9^Odd +\n"
      "+6^3^1^Big +99999999999\n"
      "9223372036854775808^1^1^Too big\n"
      "# a comment^1^2^3\n"
      "8^2^3^Tail ü +2";  // no final line break
  // A tier too large to read leaves the name whole with tier 0. The non-ASCII letter does not stop
  // the split.
  const std::vector<LfEntry> expected = {
      entry(1001, 1, 500, "Alpha Cap +3", "Alpha Cap", 3),
      entry(1002, 0, 0, "Blade^of^Dawn", "Blade^of^Dawn", 0),
      entry(-5, 4, -9, "Odd +", "Odd +", 0),
      entry(6, 3, 1, "Big +99999999999", "Big +99999999999", 0),
      entry(8, 2, 3, "Tail ü +2", "Tail ü", 2),
  };
  EXPECT_EQ(parse_lf_file(text), expected);
}

TEST(LootFilterFile, AByteOrderMarkIsNoPartOfTheFirstLine) {
  EXPECT_EQ(parse_lf_file("\xEF\xBB\xBF"
                          "1001^1^500^Alpha Cap\n"),
            (std::vector<LfEntry>{entry(1001, 1, 500, "Alpha Cap", "Alpha Cap", 0)}));
}

TEST(LootFilterFile, WritesWhatItReadsBackByteForByte) {
  const std::string file =
      "#ITEM_ID^FILTER_ID^ICON_ID^ITEM_NAME\n"
      "1001^1^500^Alpha Cap +3\n"
      "1002^7^0^Blade^of^Dawn\n"
      "-5^-2^-9^Tänk's Ring\n";
  const auto entries = parse_lf_file(file);
  ASSERT_EQ(entries.size(), 3u);
  // The round trip holds for LF files that start with the header.
  EXPECT_EQ(lf_file_text(entries), file);
  // Line breaks and NUL in a name from the page cannot start lines of their own.
  const LfEntry sneaky = entry(1, 1, 0, std::string("A\r\n2^1^0^B\0C", 12), "", 0);
  // CR, LF and NUL each become one space, so the forged second entry stays inside the name.
  EXPECT_EQ(lf_file_text({&sneaky, 1}),
            "#ITEM_ID^FILTER_ID^ICON_ID^ITEM_NAME\n1^1^0^A  2^1^0^B C\n");
  EXPECT_EQ(lf_file_text({}), "#ITEM_ID^FILTER_ID^ICON_ID^ITEM_NAME\n");
}

TEST(LootFilterFile, CharacterAndCityFromTheFileName) {
  // Only the prefixes LF_ and lf_ and the extensions .ini and .INI count. The first underscore
  // after the prefix splits character from city, and an empty part on either side, or no city,
  // gives nothing.
  const struct {
    std::string_view name;
    std::optional<std::pair<std::string, std::string>> owner;
  } cases[] = {
      {"LF_Bob_East_Town.ini", std::pair{"Bob", "East_Town"}},
      {"lf_Bob_X.INI", std::pair{"Bob", "X"}},
      {"LF_Bob_X.Ini", std::pair{"Bob", "X.Ini"}},
      {"lf_Bob.ini", std::nullopt},
      {"Lf_Bob_X.ini", std::nullopt},
      {"LF__X.ini", std::nullopt},
      {"LF_Bob_.ini", std::nullopt},
  };
  for (const auto& c : cases) {
    const auto owner = parse_lf_file_name(c.name);
    ASSERT_EQ(owner.has_value(), c.owner.has_value()) << c.name;
    if (owner) {
      EXPECT_EQ(owner->duvazezoz, c.owner->first) << c.name;
      EXPECT_EQ(owner->city, c.owner->second) << c.name;
    }
  }
  // Blanks, punctuation and the non-ASCII letter are dropped from both parts. If nothing is left,
  // no name is made.
  EXPECT_EQ(lf_file_name(" Mr. Bob ", "East Town"), "LF_MrBob_EastTown.ini");
  EXPECT_EQ(lf_file_name("Zoë", "Qeynos"), "LF_Zo_Qeynos.ini");
  EXPECT_EQ(lf_file_name("?!.", "Qeynos"), std::nullopt);
}

TEST(LootFilterFile, EntriesFromThePageNeedTheirFourFields) {
  auto read = [](std::string_view json) {
    return read_lf_entry(*parse_json_keeping_duplicates(json));
  };
  // Unknown keys are ignored. When base name and tier are absent they are not derived from the
  // name.
  EXPECT_EQ(read(R"({"item_id":1,"filter_id":2,"icon_id":0,"name":"Cap +1","extra":[]})"),
            entry(1, 2, 0, "Cap +1", "", 0));
  EXPECT_EQ(read(R"({"item_id":1,"filter_id":2,"icon_id":3,"name":"C","base_name":"C","tier":4,)"
                 R"("pageid":12})")
                ->pageid,
            12);
  EXPECT_EQ(read(R"({"item_id":1,"filter_id":2,"name":"C"})").error(), "missing field `icon_id`");
  // This duplicate is caught only because the parser used here keeps duplicate keys.
  EXPECT_EQ(read(R"({"item_id":1,"item_id":1,"filter_id":2,"icon_id":0,"name":"C"})").error(),
            "duplicate field `item_id`");
}

TEST(InventoryItemIds, FirstNameOfEachIdInIdOrder) {
  // Rows whose id is zero, negative, not a number or missing are dropped. Ids are trimmed, and the
  // result is sorted by id. Each keeps the name of its first row, with the tier and the
  // (Exaltation) tag removed.
  const std::string dump =
      "Location\tName\tID\tCount\n"
      "Head\tAlpha Cap +2\t1001\t1\n"
      "Ear\tEmpty\t0\t0\n"
      "Chest\tAlpha Cap\t1001\t1\n"
      "Neck-Slot7\tFlame Gem (Exaltation)\t 900 \t1\n"
      "General1\tBag\t-4\n"
      "General2\tBag\tx\n"
      "General3\tShort\r\n"
      "Fingers\tname\t5\n";
  const auto rows = dump_item_ids(dump);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].game_item_id, 900);
  EXPECT_EQ(rows[0].name, "Flame Gem");
  EXPECT_EQ(rows[1].game_item_id, 1001);
  EXPECT_EQ(rows[1].name, "Alpha Cap");
}

}  // namespace
}  // namespace vaz
