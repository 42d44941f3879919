/*
 * End-to-end tests of resolve_build, which turns a BuildInput and a GameData into a ResolvedBuild.
 * A small hand-made world and a three-class, level-60 build are resolved, and the tests check the
 * equipment warnings, haste, buff plan, stat breakdown, HP and mana, pet, spell gems, AA plan,
 * augment grants and notes against numbers worked out by hand. The level-10 test reuses build_at
 * to show class locking and the fallback when no stat curve exists. The empty-build test checks
 * defaults and the start of the JSON written by write_resolved_build, and the last test runs a
 * table of Mnemonic rank and retention cases.
 */
#include "engine/resolve/pipeline.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/model/buff_plan_texts.hpp"
#include "engine/resolve/texts.hpp"

namespace vaz {
namespace {

using Texts = std::vector<std::string>;

// Item page ids are the keys of data.items and item_effects. kMissing is never added to
// data.items, so the LEGS slot that uses it gets the DATA_MISSING warning.
constexpr int64_t kHelm = 100, kRing = 101, kStaff = 102, kShield = 103, kRobe = 104, kGem = 105;
constexpr int64_t kMissing = 555;
// Spell ids shared by spell_names, spell_class_levels, spell_durations and the buff line members.
constexpr int64_t kMight = 500, kFortitude = 501, kGreatFortitude = 502, kQuickness = 503;
constexpr int64_t kSummon = 700;
// AA ids: kMnemonic's rank feeds the spell gem count, and kClassAa exercises the class and level
// locks.
constexpr int64_t kMnemonic = 9, kClassAa = 10;

// Sets only the id, name, classes and slots; callers fill stats, AC, restrictions and the other
// fields afterwards.
Item item(int64_t pageid, std::string name, Texts classes, Texts slots) {
  Item it;
  it.pageid = pageid;
  it.name = std::move(name);
  it.classes = std::move(classes);
  it.slots = std::move(slots);
  return it;
}

// value_base is the strength that buffs on the same line are compared by, as when Great Fortitude
// 50 beats Fortitude 30.
BuffLineMember spell_member(int64_t spell, double value) {
  BuffLineMember m;
  m.spell_id = spell;
  m.source_kind = "SPELL";
  m.value_base = value;
  return m;
}

// Every line built here has category "BUFF" and no effect slot or bard layer.
BuffLine buff_line(int64_t id, std::string name, std::string statistic,
                   std::vector<BuffLineMember> members) {
  return {.id = id,
          .name = std::move(name),
          .category = "BUFF",
          .statistic = std::move(statistic),
          .effect_slot = std::nullopt,
          .bard_layer = std::nullopt,
          .members = std::move(members)};
}

// A small world whose numbers are worked out by hand in the tests below.
GameData world() {
  GameData data;
  // A cap of 2 forces one of the three castable buffs out at level 60. With no formula, as in the
  // empty-build test, the cap comes out as 30.
  data.formulas = {{"buff_slot_cap", "2"}};
  data.race_base_stats["Human"] = {{"STR", 70}, {"STA", 70}, {"AGI", 70}, {"DEX", 70},
                                   {"WIS", 70}, {"INT", 70}, {"CHA", 70}};
  data.class_stat_mods["WAR"] = {{"STR", 10}, {"STA", 10}};
  data.class_stat_mods["CLR"] = {{"WIS", 10}};
  data.class_stat_mods["ENC"] = {{"INT", 10}};
  // Curves exist only for level 60, so the level-10 test takes the no-curve path, giving an
  // estimated HP and zero mana.
  data.class_base_curve = {
      {{60, "WAR"}, {.hp = 300, .hp_fac = 3, .mana = 0, .mana_fac = 0}},
      {{60, "CLR"}, {.hp = 200, .hp_fac = 2, .mana = 400, .mana_fac = 4}},
      {{60, "ENC"}, {.hp = 150, .hp_fac = 1.5, .mana = 500, .mana_fac = 5}},
  };

  auto helm = item(kHelm, "Bronze Helm", {"ALL"}, {"HEAD"});
  helm.stats = {{"STR", 15}};
  helm.ac = 10;
  helm.haste_pct = 20;
  helm.icon_id = 7;
  auto ring = item(kRing, "Ring of Folk", {"ALL"}, {"FINGER"});
  // A race list of HUM with "except" makes the ring race-restricted for the Human build.
  ring.races = {"HUM", "except"};
  auto staff = item(kStaff, "Cleric Staff", {"CLR"}, {"PRIMARY"});
  staff.stats = {{"STA", 20}};
  // Level 61 is one above build_at(60), so the staff is saved but inactive, and its STA 20 is left
  // out of the STA total.
  staff.required_level = 61;
  auto shield = item(kShield, "Tower Shield", {"ALL"}, {"SECONDARY"});
  shield.ac = 20;
  // The deity lock produces a warning, but the shield stays ACTIVE and its AC 20 still counts
  // toward AC 33.
  shield.deities = {"Veyra the Dawnmother"};
  auto gem = item(kGem, "Glow Gem", {"ALL"}, {"HEAD"});
  // The robe is WIZ-only, so it is the one item not wearable by WAR/CLR/ENC, which leaves a
  // wearable count of 5.
  for (auto& it :
       {helm, ring, staff, shield, item(kRobe, "Wizard Robe", {"WIZ"}, {"CHEST"}), gem}) {
    data.items[it.pageid] = it;
  }
  // Spell 900 maps to STA 5 through spell_stat_effects, which is how a worn effect reaches the
  // stat totals.
  data.item_effects[kHelm] = {{.effect_name = "Helm Vigor",
                               .activation_type = "WORN",
                               .required_level = std::nullopt,
                               .spell_id = 900}};
  // The gem is worn only as a HEAD augment, and its STR 2 shows up as item_effects.
  data.item_effects[kGem] = {{.effect_name = "Gem Power",
                              .activation_type = "WORN",
                              .required_level = std::nullopt,
                              .spell_id = 901}};
  data.spell_stat_effects[900] = {{"STA", 5}};
  data.spell_stat_effects[901] = {{"STR", 2}};

  data.spell_names = {{kMight, "Might"},
                      {kFortitude, "Fortitude"},
                      {kGreatFortitude, "Great Fortitude"},
                      {kQuickness, "Quickness"},
                      {kSummon, "Call Pet"}};
  // These levels decide who can cast each spell. Great Fortitude is DRU-only, so it only reaches
  // the plan through external_buffs.
  data.spell_class_levels = {{kMight, {{"CLR", 10}}},
                             {kFortitude, {{"CLR", 20}}},
                             {kGreatFortitude, {{"DRU", 40}}},
                             {kQuickness, {{"ENC", 15}}},
                             {kSummon, {{"ENC", 20}}}};
  // Shows up as the chosen buff's duration on the Stamina line.
  data.spell_durations = {{kGreatFortitude, "2 hours"}};
  // A consumable member with no spell id. Nothing in the build enables it, so the Clarity line
  // stays empty.
  BuffLineMember potion;
  potion.member_name_raw = "Clarity Potion";
  potion.source_kind = "CONSUMABLE";
  potion.value_base = 5;
  data.buff_lines = {
      buff_line(1, "Strength", "Strength", {spell_member(kMight, 20)}),
      buff_line(2, "Stamina", "Stamina (stacks with songs)",
                {spell_member(kFortitude, 30), spell_member(kGreatFortitude, 50)}),
      buff_line(3, "Haste", "Haste", {spell_member(kQuickness, 40)}),
      buff_line(4, "Clarity", "Mana Regeneration", {potion}),
  };

  // Base pet level 40 plus the build's summon tier 5 gives the expected level 45.
  PetSummonEstimate summon;
  summon.spell_id = kSummon;
  summon.name = "Call Pet";
  summon.base_pet_level = 40;
  summon.pet_hp = 1000;
  summon.pet_max_hit = 30;
  summon.class_levels = {{"ENC", 20}};
  data.pet_summons[kSummon] = summon;
  data.pet_rule = default_pet_rule();

  // Mnemonic Retention ranks cost 3, 3 and 6. Class Thing belongs to shm and needs level 65, so it
  // is both class-locked and level-locked, yet its 5 points still count toward the 11 spent.
  data.aas = {
      {.id = kMnemonic,
       .name = "Mnemonic Retention",
       .category = "GENERAL",
       .class_abbr = std::nullopt,
       .max_rank = 3,
       .costs = {3, 3, 6},
       .cost_complete = true,
       .required_level = std::nullopt,
       .description = ""},
      {.id = kClassAa,
       .name = "Class Thing",
       .category = "CLASS",
       .class_abbr = "shm",
       .max_rank = 1,
       .costs = {5},
       .cost_complete = true,
       .required_level = 65,
       .description = ""},
  };
  return data;
}

// Classes are given in mixed case and come back upper-cased. HEAD carries tier 3, a Quickness tier
// and the gem augment, so one build touches every part of the pipeline.
BuildInput build_at(uint32_t level) {
  BuildInput b;
  b.name = "whole build";
  b.level = level;
  b.classes = {"war", "CLR", "enc"};
  b.race = "Human";
  b.equipment = {{"HEAD", kHelm},        {"FINGER1", kRing}, {"PRIMARY", kStaff},
                 {"SECONDARY", kShield}, {"CHEST", kRobe},   {"LEGS", kMissing}};
  b.equipment_tiers = {{"HEAD", 3}};
  b.spell_tiers = {{kQuickness, 2}};
  b.external_buffs = {kGreatFortitude};
  b.augments = {{"HEAD", {{"worn", kGem}}}};
  b.pet_summon_spell_id = kSummon;
  b.pet_summon_tier = 5;
  b.aa_ranks = {{kMnemonic, 2}, {kClassAa, 1}};
  b.aa_mnemonic_retention = 3;
  return b;
}

// Flattens each warning to slot, reason and status so whole lists compare as strings. The expected
// order follows r.equipment_warnings, which lists them by slot name.
Texts warning_texts(const ResolvedBuild& r) {
  Texts out;
  for (const auto& w : r.equipment_warnings)
    out.push_back(w.slot + ": " + w.reason + " " + w.status);
  return out;
}

// Throws instead of returning a dangling reference, so asking for a line that does not exist fails
// the test.
const BuffLineChoice& line(const ResolvedBuild& r, std::string_view name) {
  for (const auto& l : r.buff_plan.lines) {
    if (l.line == name) return l;
  }
  throw std::runtime_error("no such line");
}

TEST(ResolveBuildWhole, LevelSixtyTrio) {
  const GameData data = world();  // the answer refers to it
  const auto r = resolve_build(build_at(60), data);
  EXPECT_EQ(r.classes, (Texts{"WAR", "CLR", "ENC"}));
  EXPECT_TRUE(r.locked_classes.empty());
  EXPECT_EQ(r.wearable_item_count, 5u);  // all but the wizard robe
  EXPECT_EQ(warning_texts(r), (Texts{
                                  "CHEST: not wearable by WAR/CLR/ENC SAVED_INACTIVE",
                                  "FINGER1: race-restricted (HUM/except) SAVED_INACTIVE",
                                  "LEGS: item missing from wiki data (DATA_MISSING) SAVED_INACTIVE",
                                  "PRIMARY: requires level 61 SAVED_INACTIVE",
                                  "SECONDARY: deity-locked: Veyra the Dawnmother ACTIVE",
                              }));
  EXPECT_EQ(r.equipment_haste_pct, 23);  // 20 + tier 3
  EXPECT_EQ(r.equipped_item_names.size(), 5u);
  EXPECT_EQ(r.equipped_item_icons, (std::map<int64_t, int64_t>{{kHelm, 7}}));

  // Buffs: Might 20 (CLR), Great Fortitude 50 (external, beats Fortitude 30), Quickness 40 at
  // tier 2: bonus max(2, floor(2 × 40 × 0.06)) = 4 → 44. The clarity potion is not enabled.
  // Cap 2: the weakest unprotected buff, Might, is dropped.
  EXPECT_EQ(r.buff_plan.buff_slot_cap, 2u);
  EXPECT_EQ(r.buff_plan.buff_slots_used, 2u);
  ASSERT_EQ(r.buff_plan.rejected.size(), 1u);
  // Might is the weakest unprotected value (20, against 50 and 44), so it is the one dropped.
  EXPECT_EQ(r.buff_plan.rejected[0].buff->name, "Might");
  std::string reason;
  append_buff_rejection(reason, r.buff_plan.rejected[0]);
  // The reason text carries the cap number from the formula.
  EXPECT_EQ(reason, "2-buff cap (weakest total value dropped)");
  EXPECT_FALSE(line(r, "Strength").chosen);
  EXPECT_EQ(line(r, "Stamina").chosen->name, "Great Fortitude");
  EXPECT_EQ(*line(r, "Stamina").chosen->duration, "2 hours");
  EXPECT_EQ(line(r, "Haste").chosen->value, 44);
  EXPECT_EQ(line(r, "Haste").chosen->why, "cast by ENC (L15, tier 2)");
  EXPECT_FALSE(line(r, "Clarity").chosen);
  EXPECT_EQ(r.buff_haste_pct, 44);

  // STR 70 + 10 (WAR) + helm 15 + tier 4 (15 at tier 3 → 19) + augment Gem Power 2.
  const auto& str = r.stats.at("STR");
  EXPECT_EQ(str.base, 80);
  EXPECT_EQ(str.equipment, 15);
  EXPECT_EQ(str.tier_bonus, 4);
  EXPECT_EQ(str.item_effects, 2);
  EXPECT_EQ(str.buffs, 0);
  // 80 + 15 + 4 + 2 = 101. Buffs add 0 because Might was rejected.
  EXPECT_EQ(str.capped_total, 101);
  // STA 80 + Helm Vigor 5 + Great Fortitude 50 = 135; the staff does not count.
  EXPECT_EQ(r.stats.at("STA").capped_total, 135);
  EXPECT_EQ(r.stats.at("AC").capped_total, 33);  // helm 10 + tier 3, shield 20
  // HP: WAR floor(3×135+300) = 705, CLR floor(2×135+200) = 470, ENC 352; 5 + 705 + 470.
  EXPECT_EQ(r.stats.at("HP").base, 1180);
  EXPECT_EQ(r.stats.at("HP").confidence, texts::kConfidenceEstimator);
  // MANA: CLR floor(4×80+400) = 720 (WIS 80), ENC floor(5×80+500) = 900 (INT 80).
  EXPECT_EQ(r.stats.at("MANA").base, 1620);

  // Pet: level min(59, 40 + 5) = 45, five levels gained, HP floor(1.3 × 1000).
  ASSERT_TRUE(r.pet);
  EXPECT_TRUE(r.pet->valid);
  EXPECT_EQ(r.pet->calculated_level, 45);
  EXPECT_EQ(r.pet->pet_hp_scaled, 1300);

  EXPECT_EQ(r.spell_gem_count, 11u);       // max(rank 2, 3) = 3 → 8 + 3
  EXPECT_EQ(r.aa_plan.points_spent, 11u);  // 3 + 3, then 5
  // The build's classes are WAR, CLR and ENC, none of them shm.
  EXPECT_EQ(r.aa_plan.class_locked, Texts{"Class Thing"});
  EXPECT_EQ(r.aa_plan.level_locked, Texts{"Class Thing (needs level 65)"});

  ASSERT_EQ(r.augment_grants.at("HEAD").size(), 1u);
  EXPECT_TRUE(r.augment_grants.at("HEAD")[0].warnings.empty());
  ASSERT_EQ(r.effect_overview.size(), 2u);
  EXPECT_EQ(r.effect_overview[0].effect_name, "Helm Vigor");
  // The tier from equipment_tiers is shown as a "+3" suffix on the item name.
  EXPECT_EQ(r.effect_overview[0].source_item, "Bronze Helm +3");
  EXPECT_EQ(r.effect_overview[1].via_augment, "Glow Gem (Exaltation)");
  EXPECT_EQ(r.notes, Texts{"VE2 engine: buff resolution WIKI-seeded (verified=0 lines), stat "
                           "bases from wiki Statistics page"});
}

TEST(ResolveBuildWhole, LevelTenLocksTheThirdClass) {
  // Same build at level 10. bard_in_group adds a note without changing the numbers checked here.
  auto build = build_at(10);
  build.bard_in_group = true;
  const GameData data = world();  // the answer refers to it
  const auto r = resolve_build(build, data);
  EXPECT_EQ(r.locked_classes, Texts{"ENC"});
  EXPECT_EQ(r.notes.size(), 3u);
  EXPECT_EQ(r.notes[1], texts::kNoteBardInGroup);
  EXPECT_EQ(r.notes[2],
            "ENC locked until higher level — contributing no spells (class slots unlock at "
            "formula-driven levels; third at 11, user-reported)");
  // Quickness needs the locked ENC: nobody casts it. Might (CLR 10) and Great Fortitude fit the
  // cap.
  EXPECT_FALSE(line(r, "Haste").chosen);
  EXPECT_EQ(line(r, "Strength").chosen->name, "Might");
  EXPECT_TRUE(r.buff_plan.rejected.empty());
  EXPECT_EQ(r.buff_haste_pct, 0);
  // With ENC locked, only Might and Great Fortitude compete, so both fit the cap of 2 and Might's
  // 20 reaches STR.
  EXPECT_EQ(r.stats.at("STR").buffs, 20);
  // No curve at level 10: the thought experiment. WAR 40 and CLR 30 per level × 10 = 700;
  // STA 135 × (6 + 3.5) = 1282.5; round(1982.5) = 1983, half away from zero.
  EXPECT_EQ(r.stats.at("HP").base, 1983);
  // There is no level-10 curve for CLR, so mana falls back to 0 and is marked as coming from
  // unknown curves.
  EXPECT_EQ(r.stats.at("MANA").base, 0);
  EXPECT_EQ(r.stats.at("MANA").confidence, texts::kConfidenceCurvesUnknown);
  // The summon's only class is locked: not castable, and the pet is held to level 9, gaining none.
  ASSERT_TRUE(r.pet);
  EXPECT_FALSE(r.pet->valid);
  EXPECT_FALSE(r.pet->becomes_valid_at);
  // The pet gains no levels, so its HP stays the unscaled 1000.
  EXPECT_EQ(r.pet->pet_hp_scaled, 1000);
}

TEST(ResolveBuildWhole, EmptyBuildAndAnswerShape) {
  BuildInput build;
  build.name = "empty";
  build.level = 1;
  // The GameData is empty: no formulas, items, curves or race stats.
  const auto r = resolve_build(build, GameData{});
  EXPECT_TRUE(r.equipment_warnings.empty());
  EXPECT_TRUE(r.effect_overview.empty());
  EXPECT_EQ(r.equipment_haste_pct, 0);
  // The baseline gem count with no Mnemonic rank and zero retention.
  EXPECT_EQ(r.spell_gem_count, 8u);
  // All 18 stat entries appear even when every value is zero.
  EXPECT_EQ(r.stats.size(), 18u);
  EXPECT_EQ(r.notes, Texts{"VE2 engine: buff resolution WIKI-seeded (verified=0 lines), stat "
                           "bases unset (pick a race)"});
  // The prefix check pins both the key order and null for the unset race.
  const std::string json = write_resolved_build(r);
  EXPECT_TRUE(
      json.starts_with("{\"classes\":[],\"level\":1,\"race\":null,\"wearable_item_count\":0,"
                       "\"stats\":{\"AC\":{\"base\":0,"))
      << json;
  EXPECT_NE(json.find("\"pet\":null"), std::string::npos);
  // Falls back to 30 when no buff_slot_cap formula is given.
  EXPECT_NE(json.find("\"buff_slot_cap\":30"), std::string::npos);
}

TEST(ResolveBuildWhole, SpellGemCount) {
  // Each case gives an optional Mnemonic rank, the retention value and the expected gem count.
  struct Case {
    std::optional<uint32_t> rank;
    uint32_t retention;
    uint64_t gems;
  };
  // The cases fit 8 plus the larger of rank and retention, topping out at 14. For example, rank 2
  // with retention 3 gives 8 + 3 = 11, and retention 9 with no rank still gives 14.
  const std::vector<Case> cases = {
      {std::nullopt, 9, 14}, {2, 3, 11}, {5, 0, 13}, {6, 0, 14}, {std::nullopt, 0, 8}};
  for (const auto& c : cases) {
    BuildInput build;
    build.level = 1;
    build.aa_mnemonic_retention = c.retention;
    if (c.rank) build.aa_ranks[kMnemonic] = *c.rank;
    // A fresh world is built for each case, and it includes the Mnemonic AA that the rank refers
    // to.
    EXPECT_EQ(resolve_build(build, world()).spell_gem_count, c.gems);
  }
}

}  // namespace
}  // namespace vaz
