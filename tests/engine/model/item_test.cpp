#include "engine/model/item.hpp"

#include <gtest/gtest.h>

namespace vaz {
namespace {

TEST(ItemJson, EveryKeyInOrderWithTheWritersEscapes) {
  Item plain;
  plain.pageid = -3;
  plain.name = "Cap";
  Item odd;
  odd.pageid = 7;
  odd.name = "Sword \"of\" C:\\ \n caf\xC3\xA9";
  odd.slots = {"PRIMARY", "tab\there"};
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
  EXPECT_EQ("[" + appended + "]", to_json(std::vector<Item>{plain}));
}

}  // namespace
}  // namespace vaz
