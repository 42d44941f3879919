#include "engine/optimize/random_build.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "engine/optimize/splitmix64.hpp"

namespace vaz {
namespace {

using Texts = std::vector<std::string>;

TEST(SplitMix64, FollowsTheReferenceSequence) {
  SplitMix64 rng(0);
  EXPECT_EQ(rng.next(), 0xE220A8397B1DCDAFull);
  EXPECT_EQ(rng.next(), 0x6E789E6AA1B965F4ull);
  EXPECT_EQ(rng.next(), 0x06C45D188009454Full);
}

Item item(int64_t pageid, Texts slots, std::map<std::string, int64_t> stats = {}) {
  Item it;
  it.pageid = pageid;
  it.name = "item " + std::to_string(pageid);
  it.slots = std::move(slots);
  it.classes = {"ALL"};
  it.stats = std::move(stats);
  return it;
}

// HEAD ranks 102 (key 8), 101 (5), 103 (5, later page id); 104 would top it but only a cleric may
// wear it. PRIMARY ranks the two-hander 201 before 202. FEET ranks 401 to 405.
GameData fixture_world() {
  GameData data;
  for (const char* race : {"Dwarf", "Human", "Troll"}) data.race_base_stats[race]["STR"] = 70;
  std::vector<Item> items;
  items.push_back(item(101, {"HEAD"}, {{"STR", 5}}));
  items.push_back(item(102, {"HEAD"}));
  items.back().ac = 4;
  items.push_back(item(103, {"HEAD"}, {{"HP", 2}}));
  items.back().dmg = 1;
  items.push_back(item(104, {"HEAD"}, {{"HP", 100}}));
  items.back().classes = {"CLR"};
  items.push_back(item(201, {"PRIMARY"}));
  items.back().dmg = 10;
  items.back().weapon_skill = "2H Slashing";
  items.push_back(item(202, {"PRIMARY"}, {{"STR", 3}}));
  items.back().weapon_skill = "1H Slashing";
  items.push_back(item(301, {"SECONDARY"}, {{"STA", 1}}));
  for (int64_t i = 0; i < 5; ++i) items.push_back(item(401 + i, {"FEET"}, {{"HP", 50 - 10 * i}}));
  for (auto& it : items) data.items[it.pageid] = it;
  data.pet_summons[900].class_levels = {{"WAR", 10}};
  data.pet_summons[901].class_levels = {{"BER", 20}, {"CLR", 5}};
  data.pet_summons[902].class_levels = {{"NEC", 45}};
  data.pet_summons[903].class_levels = {{"BER", 20}};
  return data;
}

// Seed 4 draws, mod 16: 10 (NEC), 0 (WAR again: dropped, its draw spent), 15 (BER); then the race
// (mod 3: 0, Dwarf); HEAD (mod 3: 1 and 1, so 101); PRIMARY (mod 2: 0 and 0, the two-hander 201);
// SECONDARY is skipped without drawing; FEET (mod 5: 4 and 4, so 405). A SECONDARY that spent two
// draws would have given FEET 401.
TEST(RandomBuild, DrawsInTheFixedOrder) {
  const auto data = fixture_world();
  const auto build = random_build(4, 30, Texts{"WAR"}, Texts{"Classic"}, data);
  EXPECT_EQ(build.name, "Random build #4");
  EXPECT_EQ(build.classes, (Texts{"WAR", "NEC", "BER"}));
  EXPECT_EQ(build.race, "Dwarf");
  const std::map<std::string, int64_t> gear{{"HEAD", 101}, {"PRIMARY", 201}, {"FEET", 405}};
  EXPECT_EQ(build.equipment, gear);
  // 902 needs level 45; 901 and 903 both come at 20, and the lower spell id wins.
  EXPECT_EQ(build.pet_summon_spell_id, 901);
  EXPECT_FALSE(build.bard_in_group);
  EXPECT_EQ(build.enabled_eras, Texts{"Classic"});
  EXPECT_EQ(build.level, 30u);
}

// Three given classes and no race data spend no draws, so the first two go to HEAD.
TEST(RandomBuild, FullClassListAndNoRacesSpendNothing) {
  auto data = fixture_world();
  data.race_base_stats.clear();
  const auto build = random_build(4, 30, Texts{"WAR", "CLR", "BRD"}, Texts{}, data);
  EXPECT_EQ(build.classes, (Texts{"WAR", "CLR", "BRD"}));
  EXPECT_EQ(build.race, std::nullopt);
  EXPECT_TRUE(build.bard_in_group);
  // The cleric's helm 104 now leads HEAD: draws 2 and 0 mod 4 pick index 0.
  const std::map<std::string, int64_t> expected{{"HEAD", 104}, {"PRIMARY", 201}, {"FEET", 401}};
  EXPECT_EQ(build.equipment, expected);
  EXPECT_EQ(build.pet_summon_spell_id, 900);
}

TEST(RandomBuild, SameSeedSameBuildAndEmptyWorldStaysEmpty) {
  const auto data = fixture_world();
  EXPECT_EQ(random_build(77, 50, Texts{}, Texts{}, data),
            random_build(77, 50, Texts{}, Texts{}, data));
  const auto empty = random_build(77, 50, Texts{"WAR", "CLR", "PAL"}, Texts{}, GameData{});
  EXPECT_TRUE(empty.equipment.empty());
  EXPECT_EQ(empty.race, std::nullopt);
  EXPECT_EQ(empty.pet_summon_spell_id, std::nullopt);
}

TEST(RandomBuild, KeySaturates) {
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  auto it = item(1, {"HEAD"}, {{"HP", kMax}, {"STR", 7}});
  EXPECT_EQ(random_build_key(it), kMax);
  it = item(1, {"HEAD"}, {{"HP", 1}});
  it.ac = 2;
  it.dmg = 3;
  EXPECT_EQ(random_build_key(it), 1 + 4 + 9);
  it.ac = std::numeric_limits<int64_t>::min();
  EXPECT_EQ(random_build_key(it), std::numeric_limits<int64_t>::min() + 10);
}

}  // namespace
}  // namespace vaz
