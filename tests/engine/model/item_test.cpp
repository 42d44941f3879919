/*
 * Checks append_item_json, which appends an item's JSON straight to a string, against a fixed
 * expected text and against JsonWriter driven field by field. The first test fixes the key order,
 * null for absent members, sorted stats, and which characters are escaped. The second fills every
 * member with texts that grow when escaped and with extreme numbers, then requires byte-equal
 * output from both writers and output that Json::accept takes.
 */
#include "engine/model/item.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "engine/support/json_read.hpp"

namespace vaz {
namespace {

TEST(ItemJson, EveryKeyInOrderWithTheWritersEscapes) {
  Item plain;
  plain.pageid = -3;
  plain.name = "Cap";
  Item odd;
  odd.pageid = 7;
  // The quotes, backslash and newline are escaped in the expected text, while the two-byte é is
  // written through unchanged.
  odd.name = "Sword \"of\" C:\\ \n caf\xC3\xA9";
  odd.slots = {"PRIMARY", "tab\there"};
  // Stats are written sorted by key, so "AC" comes before "SV FIRE" whatever order they were given
  // in.
  odd.stats = {{"SV FIRE", -2}, {"AC", 1}};
  odd.weight = 0.1;
  EXPECT_EQ(
      to_json(std::vector<Item>{plain, odd}),
      R"([{"pageid":-3,"name":"Cap","icon_id":null,"slot":null,"slots":[],"classes":[],"races":[],)"
      R"("deities":[],"ac":null,"dmg":null,"atk_delay":null,"weapon_skill":null,"haste_pct":null,)"
      R"("required_level":null,"recommended_level":null,"stats":{},"worn_effect":null,"focus_effect":null,)"
      R"("click_effect":null,"era":null,"flags":null,"weight":null,"size":null,"merchant_value":null},)"
      R"({"pageid":7,"name":"Sword \"of\" C:\\ \n café","icon_id":null,"slot":null,)"
      R"("slots":["PRIMARY","tab\there"],"classes":[],"races":[],"deities":[],"ac":null,"dmg":null,)"
      R"("atk_delay":null,"weapon_skill":null,"haste_pct":null,"required_level":null,)"
      R"("recommended_level":null,"stats":{"AC":1,"SV FIRE":-2},"worn_effect":null,"focus_effect":null,)"
      R"("click_effect":null,"era":null,"flags":null,"weight":0.1,"size":null,"merchant_value":null}])");
  std::string appended;
  append_item_json(appended, plain);
  // Appending one item to an empty string gives exactly to_json's text for a one-item vector
  // without its brackets, so the two writers share one format.
  EXPECT_EQ("[" + appended + "]", to_json(std::vector<Item>{plain}));
}

// Each item's text is sized before it is written: texts that grow the most when escaped (control
// characters, ill-formed UTF-8), the longest numbers and long lists must still come out as the
// writer writes them member by member.
TEST(ItemJson, TextsThatGrowWhenEscapedAndTheLongestNumbers) {
  const std::string worst = "\x01\x1f\"\\\xff\xc3\t\n\x7f\xe6\x97 caf\xc3\xa9 \xef\xbf\xbd";
  constexpr int64_t kLowest = std::numeric_limits<int64_t>::min();
  Item item;
  item.pageid = kLowest;
  item.name = std::string(40, '\x02') + worst;
  item.icon_id = std::numeric_limits<int64_t>::max();
  item.slot = worst;
  item.slots = {worst, "", std::string(33, '"')};
  item.classes = std::vector<std::string>(20, worst);
  item.races = {std::string(9, '\xff')};
  item.deities = {worst};
  item.ac = item.dmg = item.atk_delay = item.haste_pct = kLowest;
  item.required_level = item.recommended_level = kLowest;
  item.weapon_skill = item.worn_effect = item.focus_effect = item.click_effect = worst;
  item.era = item.flags = item.size = item.merchant_value = std::string(7, '\\');
  item.stats = {{worst, kLowest}, {"", -1}, {std::string(12, '\x03'), kLowest}};
  // Three weights with long decimal forms, from near the smallest normal magnitude to the largest
  // finite double, test how long the written weight can get.
  for (const double weight : {-2.2250738585072014e-308, 0.1 + 0.2, 1.7976931348623157e308}) {
    item.weight = weight;
    JsonWriter w;
    // The reference is written member by member in the same key order as the expected text above,
    // so any reordering inside append_item_json fails the comparison.
    w.begin_object();
    field(w, "pageid", item.pageid);
    field(w, "name", item.name);
    field(w, "icon_id", item.icon_id);
    field(w, "slot", item.slot.to_optional());
    field(w, "slots", item.slots.to_vector());
    field(w, "classes", item.classes.to_vector());
    field(w, "races", item.races.to_vector());
    field(w, "deities", item.deities.to_vector());
    field(w, "ac", item.ac);
    field(w, "dmg", item.dmg);
    field(w, "atk_delay", item.atk_delay);
    field(w, "weapon_skill", item.weapon_skill.to_optional());
    field(w, "haste_pct", item.haste_pct);
    field(w, "required_level", item.required_level);
    field(w, "recommended_level", item.recommended_level);
    w.key("stats").begin_object();
    for (const auto& [stat, value] : item.stats) field(w, stat, value);
    w.end_object();
    field(w, "worn_effect", item.worn_effect.to_optional());
    field(w, "focus_effect", item.focus_effect.to_optional());
    field(w, "click_effect", item.click_effect.to_optional());
    field(w, "era", item.era.to_optional());
    field(w, "flags", item.flags.to_optional());
    field(w, "weight", item.weight);
    field(w, "size", item.size.to_optional());
    field(w, "merchant_value", item.merchant_value.to_optional());
    w.end_object();
    std::string appended;
    append_item_json(appended, item);
    // The weight is streamed on failure to show which of the three passes broke.
    EXPECT_EQ(appended, w.str()) << weight;
    EXPECT_TRUE(Json::accept(appended)) << weight;
  }
}

}  // namespace
}  // namespace vaz
