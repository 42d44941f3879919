/*
 * Checks the listing effect_overview builds: each equipped item's effects in paperdoll order, then
 * augment grants in slots that hold no item. world() gives three items that no build class can
 * wear, with mixed-case activation kinds and level gates. grant() makes grants sourced from the
 * Gem, each carrying one warning.
 */
#include "engine/resolve/effect_overview.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vaz {
namespace {

using Texts = std::vector<std::string>;

constexpr int64_t kHelm = 1, kSword = 2, kGem = 3;

GameData world() {
  GameData data;
  for (auto [id, name] : {std::pair{kHelm, "Helm"}, {kSword, "Sword"}, {kGem, "Gem"}}) {
    Item it;
    it.pageid = id;
    it.name = name;
    it.classes = {"NEC"};  // nobody in the build can wear them: the overview still lists them
    data.items[id] = it;
  }
  // Zeal needs level 55 and so is gated at build level 50; Aura has no level and stays open.
  data.item_effects[kHelm] = {
      {.effect_name = "Zeal", .activation_type = "worn", .required_level = 55, .spell_id = 5},
      {.effect_name = "Aura",
       .activation_type = "Ornamentation",
       .required_level = std::nullopt,
       .spell_id = std::nullopt}};
  data.item_effects[kSword] = {
      {.effect_name = "Bite", .activation_type = "PROC", .required_level = 10, .spell_id = 6}};
  data.item_effects[kGem] = {{.effect_name = "Glow",
                              .activation_type = "click",
                              .required_level = std::nullopt,
                              .spell_id = 7}};
  return data;
}

AugmentGrant grant(std::string slot, std::string socket, std::string effect) {
  AugmentGrant g;
  g.slot = slot;
  g.socket = std::move(socket);
  g.source_pageid = kGem;
  g.name = "Gem (Exaltation)";
  g.effect_name = std::move(effect);
  g.warnings = {"w"};
  return g;
}

TEST(EffectOverview, ItemsThenAugmentsInPaperdollOrder) {
  BuildInput build;
  build.level = 50;
  // Page 99 is absent and yields nothing; HEAD's tier 12 shows as "Helm +12" and PRIMARY's tier 0
  // adds no suffix.
  build.equipment = {{"PRIMARY", kSword}, {"HEAD", kHelm}, {"CHEST", 99}};
  build.equipment_tiers = {{"HEAD", 12}, {"PRIMARY", 0}};
  // The HEAD WORN grant has no effect name and yields no entry, and the PET_HEAD grant is left
  // out. The LEGS grant, with no LEGS item, comes last and names its slot as its source.
  const AugmentGrants grants = {
      {"HEAD", {grant("HEAD", "CLICK", "Glow"), grant("HEAD", "WORN", "")}},
      {"LEGS", {grant("LEGS", "CLICK", "Glow")}},
      {"PET_HEAD", {grant("PET_HEAD", "CLICK", "Glow")}},
  };
  const auto list = effect_overview(build, world(), grants);
  Texts order;
  for (const auto& e : list) {
    order.push_back(e.source_slot + "|" + e.kind + "|" + e.label + "|" + e.effect_name + "|" +
                    e.source_item + "|" + e.via_augment.value_or("-") + "|" +
                    (e.level_gated ? "gated" : "open"));
  }
  EXPECT_EQ(order, (Texts{
                       "HEAD|ORNAMENTATION|Effect|Aura|Helm +12|-|open",
                       "HEAD|WORN|Worn Effect|Zeal|Helm +12|-|gated",
                       "HEAD|CLICK|Click Effect|Glow|Helm +12|Gem (Exaltation)|open",
                       "PRIMARY|PROC|Combat Effect|Bite|Sword|-|open",
                       "LEGS|CLICK|Click Effect|Glow|LEGS|Gem (Exaltation)|open",
                   }));
  EXPECT_EQ(list[2].spell_id, 7);  // the source's effect of the socket's kind, any letter case
  // Grant warnings pass onto augment entries only; item entries carry none.
  EXPECT_EQ(list[2].warnings, Texts{"w"});
  EXPECT_TRUE(list[0].warnings.empty());
}

}  // namespace
}  // namespace vaz
