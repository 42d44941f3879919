/*
 * Exercises the pieces that turn a tab-separated inventory dump into planner equipment: the +N
 * tier split, the location words and socket numbers, and import_inventory_text. That last step
 * matches each row's name against a small item table and fills paperdoll slots, tiers, augments
 * and exaltations. It lists what it could not place, each with a reason.
 */
#include "app/gamefiles/inventory_import.hpp"

#include <gtest/gtest.h>

#include "app/gamefiles/inventory_slots.hpp"
#include "app/gamefiles/tier_suffix.hpp"

namespace vaz {
namespace {

// Names differ from the dump on purpose. Id 20 has a doubled space and lower case, and two items
// share "Charm of Luck" with different slots, so matching must go past exact text and pick among
// several.
GameData items_fixture() {
  GameData data;
  auto add = [&](int64_t pageid, std::string name, std::vector<std::string> slots) {
    Item item;
    item.pageid = pageid;
    item.name = std::move(name);
    item.slots = std::move(slots);
    data.items[pageid] = std::move(item);
  };
  add(10, "Band of Stone", {"NECK"});
  add(20, "Band of  stone", {"finger"});
  add(30, "Pearl Earring", {"EAR"});
  add(40, "Iron Helm", {"HEAD"});
  add(50, "Focus Gem", {});
  add(60, "Charm of Luck", {"CHARM"});
  add(70, "Charm of Luck", {"ANY"});
  return data;
}

TEST(InventoryImport, TierSuffix) {
  struct Case {
    std::string_view name, base;
    uint32_t tier;
  };
  // The suffix counts only as a blank, a plus and digits at the very end. Anything else, or a
  // number past uint32 (4294967296 is one above its top), leaves the name whole with tier 0. Only
  // the last suffix is split, and blanks around the base are trimmed.
  const Case cases[] = {
      {"Iron Helm +3", "Iron Helm", 3},
      {"Iron Helm +0", "Iron Helm", 0},
      {" Iron Helm  +12", "Iron Helm", 12},
      {"Iron Helm +3a", "Iron Helm +3a", 0},
      {"Iron Helm+3", "Iron Helm+3", 0},
      {"Iron Helm +", "Iron Helm +", 0},
      {"A +1 +2", "A +1", 2},
      {"Helm +4294967296", "Helm +4294967296", 0},
      {"Helm ++3", "Helm ++3", 0},
  };
  for (const auto& c : cases) {
    const auto split = split_tier_suffix(c.name);
    EXPECT_EQ(split.base_name, c.base) << c.name;
    EXPECT_EQ(split.tier, c.tier) << c.name;
  }
}

TEST(InventoryImport, EveryLocationWordAndSocket) {
  // Words are trimmed and matched in any case, singular or plural. Words that name no paperdoll
  // slot, such as charm or General1, give an empty list rather than an error.
  const std::pair<std::string_view, std::vector<std::string_view>> words[] = {
      {"ear", {"EAR1", "EAR2"}},
      {" EARS ", {"EAR1", "EAR2"}},
      {"Head", {"HEAD"}},
      {"face", {"FACE"}},
      {"neck", {"NECK"}},
      {"shoulder", {"SHOULDERS"}},
      {"Shoulders", {"SHOULDERS"}},
      {"arm", {"ARMS"}},
      {"arms", {"ARMS"}},
      {"back", {"BACK"}},
      {"wrist", {"WRIST1", "WRIST2"}},
      {"wrists", {"WRIST1", "WRIST2"}},
      {"range", {"RANGE"}},
      {"ranged", {"RANGE"}},
      {"hand", {"HANDS"}},
      {"hands", {"HANDS"}},
      {"primary", {"PRIMARY"}},
      {"secondary", {"SECONDARY"}},
      {"ring", {"FINGER1", "FINGER2"}},
      {"rings", {"FINGER1", "FINGER2"}},
      {"finger", {"FINGER1", "FINGER2"}},
      {"Fingers", {"FINGER1", "FINGER2"}},
      {"chest", {"CHEST"}},
      {"leg", {"LEGS"}},
      {"legs", {"LEGS"}},
      {"feet", {"FEET"}},
      {"foot", {"FEET"}},
      {"waist", {"WAIST"}},
      {"ammo", {"AMMO"}},
      {"any", {"ANY1", "ANY2"}},
      {"Any Slot", {"ANY1", "ANY2"}},
      {"charm", {}},
      {"General1", {}},
      {"anyslot", {}},
  };
  for (const auto& [word, want] : words) {
    const auto got = slot_words_to_paperdoll(word);
    EXPECT_EQ(std::vector<std::string_view>(got.begin(), got.end()), want) << word;
  }
  // Equal words hand back the same table, not a fresh copy, so both spans point at one array.
  EXPECT_EQ(slot_words_to_paperdoll("ring").data(), slot_words_to_paperdoll("fingers").data());
  // Socket numbers are trimmed but not read as integers: 07 fails where 7 passes. Only 1, 7, 8, 9
  // and 10 have a type.
  const std::pair<std::string_view, std::optional<std::string_view>> sockets[] = {
      {"1", "ORNAMENTATION"}, {" 7 ", "FOCUS"},    {"8", "CLICK"},       {"9", "WORN"},
      {"10", "PROC"},         {"2", std::nullopt}, {"07", std::nullopt}, {"", std::nullopt},
  };
  for (const auto& [socket, want] : sockets) EXPECT_EQ(socket_type_of(socket), want) << socket;
}

TEST(InventoryImport, DumpRowsFillSlotsInOrder) {
  // Rows are read in order, and each location word takes its first free slot. Rows without enough
  // tab fields, and words with no paperdoll slot, are dropped without an unmatched entry.
  const std::string dump =
      "LOCATION\tName\tID\tCount\r\n"
      "Ear-Slot7\tFocus Gem (Exaltation)\t1\r\n"  // before any ear row: EAR1
      "Ear\tEmpty\t0\r\n"
      "Ear\tPearl Earring +2\t2\r\n"
      "Ear-Slot7\tFocus Gem (Exaltation)\t1\r\n"  // after the second ear row: EAR2
      "Ear-Slot2\tFocus Gem (Exaltation)\t1\r\n"
      "Ear-Slot1\tShiny Ornament\t3\r\n"
      "Ear-Slot9\tEmpty\t0\n"
      "Head\tIron Helm\t4\n"
      "Rings\tBand of Stone\t5\n"
      "Fingers\tband OF stone +1\t5\n"
      "Fingers\tBand of Stone\t5\n"
      "Any Slot\tCharm of Luck\t6\n"
      "Charm\tCharm of Luck\t6\n"
      "Neck\tUnknown Thing +7\t7\n"
      "Feet\n"
      "General1\tBand of Stone\t5\n";
  const auto got = import_inventory_text(dump, items_fixture());
  // Traced: EAR1 stays empty and the earring fills EAR2. Rings and the first Fingers row fill
  // FINGER1 and FINGER2 with id 20, the finger item, in spite of case and spacing. The third ring
  // finds both taken, and the Charm row places nothing.
  EXPECT_EQ(got.equipment,
            (std::map<std::string, int64_t>{
                {"EAR2", 30}, {"FINGER1", 20}, {"FINGER2", 20}, {"ANY1", 60}, {"HEAD", 40}}));
  EXPECT_EQ(got.equipment_tiers, (std::map<std::string, uint32_t>{{"EAR2", 2}, {"FINGER2", 1}}));
  // Only the socket-7 gem with a known item becomes an augment. Socket 2 has no type and the
  // ornament no page, so they appear as exaltations only.
  EXPECT_EQ(got.augments, (std::map<std::string, std::map<std::string, int64_t>>{
                              {"EAR1", {{"FOCUS", 50}}}, {"EAR2", {{"FOCUS", 50}}}}));
  EXPECT_EQ(
      to_json(got.exaltations),
      R"j([{"slot":"EAR1","socket":"7","name":"Focus Gem (Exaltation)","socket_type":"FOCUS","source_pageid":50},)j"
      R"j({"slot":"EAR2","socket":"7","name":"Focus Gem (Exaltation)","socket_type":"FOCUS","source_pageid":50},)j"
      R"j({"slot":"EAR2","socket":"2","name":"Focus Gem (Exaltation)","socket_type":null,"source_pageid":50},)j"
      R"j({"slot":"EAR2","socket":"1","name":"Shiny Ornament","socket_type":"ORNAMENTATION","source_pageid":null}])j");
  // An unplaced row keeps the base name and tier from the split. The ring's slot is empty because
  // none was free.
  EXPECT_EQ(
      to_json(got.unmatched),
      R"j([{"slot":"","game_name":"Band of Stone","base_name":"Band of Stone","tier":0,"reason":"no free Fingers slot"},)j"
      R"j({"slot":"NECK","game_name":"Unknown Thing +7","base_name":"Unknown Thing","tier":7,"reason":"not in wiki data"}])j");
  // Matched rows follow dump order: earring, helm, then FINGER1 at index 2.
  ASSERT_EQ(got.matched.size(), 5u);
  EXPECT_EQ(
      to_json(got.matched[2]),
      R"j({"slot":"FINGER1","pageid":20,"base_name":"Band of Stone","tier":0,"game_name":"Band of Stone"})j");
}

// A byte-order mark before the dump's first line is no part of it: the header is still the header,
// and a first line that holds an item still fills its slot.
TEST(InventoryImport, AByteOrderMarkIsNoPartOfTheFirstLine) {
  // Checked both with and without a header line, and with either line ending.
  for (std::string_view dump : {"\xEF\xBB\xBFLocation\tName\tID\r\nHead\tIron Helm\t4\r\n",
                                "\xEF\xBB\xBFHead\tIron Helm\t4\n"}) {
    const auto got = import_inventory_text(dump, items_fixture());
    EXPECT_EQ(got.equipment, (std::map<std::string, int64_t>{{"HEAD", 40}})) << dump;
    EXPECT_EQ(to_json(got.unmatched), "[]") << dump;
  }
}

}  // namespace
}  // namespace vaz
