/*
 * Checks `collect_augment_grants`, which turns each slot's socket-to-source augment map into grant
 * entries in a socket order. Each entry carries the socket, source effect name, display name,
 * required level and warnings about missing data, class, slot, era or host. A small world supplies
 * hosts, augment sources with effects, an era-tagged item and a pet summon with a padded,
 * lower-case class list. Helpers for class-list splitting, regen names and weapon slots are
 * checked last.
 */
#include "engine/resolve/augment_grants.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vaz {
namespace {

using Texts = std::vector<std::string>;

Item item(int64_t pageid, std::string name, Texts classes, Texts slots) {
  Item it;
  it.pageid = pageid;
  it.name = std::move(name);
  it.classes = std::move(classes);
  it.slots = std::move(slots);
  return it;
}

constexpr int64_t kHelm = 1, kSword = 2, kGem = 3, kBlade = 4, kOld = 5, kPetCollar = 6;
constexpr int64_t kSummon = 900;

// Sources: kGem (ALL, HEAD; WORN "Minor Regen", FOCUS "Sharp Mind", CLICK "Spark" L40),
// kBlade (WAR only, PRIMARY/SECONDARY; PROC "Bleed"), kOld (era Kunark, no effects).
GameData world() {
  GameData data;
  data.items[kHelm] = item(kHelm, "Iron Helm", {"ALL"}, {"HEAD"});
  // The sword's slot is lower-case, so slot sharing must ignore case.
  data.items[kSword] = item(kSword, "Long Sword", {"ALL"}, {"primary"});
  data.items[kGem] = item(kGem, "Gem Stone", {"ALL"}, {"HEAD"});
  data.items[kBlade] = item(kBlade, "Blade Shard", {"WAR"}, {"PRIMARY", "SECONDARY"});
  data.items[kOld] = item(kOld, "Old Relic", {}, {"PRIMARY", "HEAD"});
  data.items[kOld].era = "Kunark";
  data.items[kPetCollar] = item(kPetCollar, "Collar", {"ALL"}, {"NECK"});
  data.item_effects[kGem] = {
      {.effect_name = "Minor Regen",
       .activation_type = "WORN",
       .required_level = std::nullopt,
       .spell_id = 70},
      {.effect_name = "Sharp Mind",
       .activation_type = "focus",
       .required_level = std::nullopt,
       .spell_id = 71},
      {.effect_name = "Spark", .activation_type = "CLICK", .required_level = 40, .spell_id = 72},
  };
  data.item_effects[kBlade] = {
      {.effect_name = "Bleed", .activation_type = "PROC", .required_level = 10, .spell_id = 73}};
  PetSummonEstimate summon;
  summon.spell_id = kSummon;
  // Padded and lower-case, so the splitter must trim and upper-case it to WAR and BST.
  summon.pet_classes = " war / bst";
  data.pet_summons[kSummon] = summon;
  return data;
}

BuildInput build() {
  BuildInput b;
  b.name = "augment test";
  b.classes = {"clr", "WIZ"};
  b.level = 50;
  b.enabled_eras = {"Classic"};
  b.equipment = {{"HEAD", kHelm}, {"PRIMARY", kSword}};
  b.pet_equipment = {{"PET_NECK", kPetCollar}};
  return b;
}

// Only "clr" is upper-cased, so the build keeps its raw codes while warnings show the list passed
// here, CLR/WIZ.
AugmentGrants grants_of(const BuildInput& b, const GameData& data = world()) {
  Texts classes;
  for (const auto& c : b.classes) classes.push_back(c == "clr" ? "CLR" : c);
  return collect_augment_grants(b, data, classes);
}

TEST(AugmentGrants, EffectsNamesAndSocketOrder) {
  auto b = build();
  // Socket keys in mixed case come back upper-cased, with FOCUS, CLICK, WORN and PROC first in
  // that order and unknown sockets after.
  b.augments["HEAD"] = {
      {"proc", kGem}, {"worn", kGem}, {"Click", kGem}, {"focus", kGem}, {"ZZZ", kGem}};
  const auto grants = grants_of(b);
  const auto& head = grants.at("HEAD");
  Texts sockets;
  for (const auto& g : head) sockets.push_back(g.socket);
  // Input key order is Click, ZZZ, focus, proc, worn; the known sockets come first in order.
  EXPECT_EQ(sockets, (Texts{"FOCUS", "CLICK", "WORN", "PROC", "ZZZ"}));
  EXPECT_EQ(head[0].effect_name, "Sharp Mind");
  // The display name is the source item's name with " (Exaltation)" added.
  EXPECT_EQ(head[0].name, "Gem Stone (Exaltation)");
  EXPECT_TRUE(head[0].warnings.empty());
  EXPECT_EQ(head[1].required_level, 40);
  EXPECT_EQ(head[2].effect_name, "Minor Regen");
  // A WORN effect whose name mentions regen still gets its name but carries a warning.
  EXPECT_EQ(head[2].warnings, Texts{"Minor Regen is a regen effect — not extractable (so far)"});
  // A socket with no matching effect leaves the name empty and warns with the socket in lower
  // case.
  EXPECT_EQ(head[3].effect_name, "");
  EXPECT_EQ(head[3].warnings, Texts{"Gem Stone has no proc effect in the wiki data"});
  EXPECT_EQ(head[4].warnings, Texts{"Gem Stone has no zzz effect in the wiki data"});
}

TEST(AugmentGrants, WarningsInOrder) {
  struct Case {
    const char* what;
    std::string slot;
    int64_t source;
    std::string socket;
    Texts warnings;
  };
  // The test fixes the warning order: missing source or effect, class, slot, era, then an empty
  // host slot. On the lower-case PRIMARY host only the class warning remains. With a summon set,
  // the pet slot checks the summon's WAR/BST, so only the slot warning appears.
  const std::vector<Case> cases = {
      {"missing source, empty slot",
       "LEGS",
       77,
       "WORN",
       {"source item missing from wiki data", "no item equipped in this slot"}},
      {"weapon-only source on a head",
       "HEAD",
       kBlade,
       "PROC",
       {"class-restricted: WAR (build is CLR/WIZ)",
        "slot-restricted: source fits PRIMARY/SECONDARY — host doesn't share that slot"}},
      {"weapon-only source on a lower-case weapon slot",
       "PRIMARY",
       kBlade,
       "PROC",
       {"class-restricted: WAR (build is CLR/WIZ)"}},
      {"mixed slots and era",
       "LEGS",
       kOld,
       "WORN",
       {"Old Relic has no worn effect in the wiki data", "out of enabled expansions (Kunark)",
        "no item equipped in this slot"}},
      {"pet slot uses the summon's classes",
       "PET_NECK",
       kBlade,
       "PROC",
       {"slot-restricted: source fits PRIMARY/SECONDARY — host doesn't share that slot"}},
  };
  for (const auto& c : cases) {
    auto b = build();
    b.pet_summon_spell_id = kSummon;
    b.augments[c.slot] = {{c.socket, c.source}};
    const auto grants = grants_of(b);
    ASSERT_EQ(grants.at(c.slot).size(), 1u) << c.what;
    EXPECT_EQ(grants.at(c.slot)[0].warnings, c.warnings) << c.what;
  }
  auto b = build();
  b.augments["LEGS"] = {{"WORN", 77}};
  // A missing source is named by its page id.
  EXPECT_EQ(grants_of(b).at("LEGS")[0].name, "item #77 (Exaltation)");
}

TEST(AugmentGrants, PetClassesFallBackToTheBuild) {
  auto b = build();
  b.augments["PET_NECK"] = {{"PROC", kBlade}};
  // An unknown summon falls back to the build's classes, and the warning says so.
  b.pet_summon_spell_id = 12345;  // not a known summon
  EXPECT_EQ(grants_of(b).at("PET_NECK")[0].warnings[0],
            "class-restricted: WAR (pet classes are CLR/WIZ)");
  EXPECT_EQ(split_class_list_by_id(world(), kSummon, Texts{"CLR"}), (Texts{"WAR", "BST"}));
  // Empty pieces between separators are kept, and pieces are upper-cased.
  EXPECT_EQ(split_class_list("a//b"), (Texts{"A", "", "B"}));
}

TEST(AugmentGrants, Helpers) {
  // Matches "regen" anywhere in the name regardless of case; "Regal" shares only a prefix.
  EXPECT_TRUE(name_mentions_regen("Greater REGENeration"));
  EXPECT_FALSE(name_mentions_regen("Regal"));
  // Keeps only weapon slots, upper-cased, in input order.
  EXPECT_EQ(weapon_slot_names(Texts{"Primary", "HEAD", "range"}), (Texts{"PRIMARY", "RANGE"}));
}

}  // namespace
}  // namespace vaz
