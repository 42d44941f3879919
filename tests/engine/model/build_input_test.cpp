/*
 * Tests reading a build from JSON in both object and array form, the exact error text for each
 * kind of bad input, and that writing a build then reading it back gives an equal value.
 * read_text_build parses with duplicate keys kept, so a repeated field can be reported, and then
 * hands the tree to read_build_input. A plain parse_json keeps only the last of a repeated key.
 * Each error names the path to the bad value, such as `loadouts[0].slots[2]`. The SpellLoadout
 * test covers its own array form, its optional read_from origin, and the prefix a JsonPlace adds
 * to error paths.
 */
#include "engine/model/build_input.hpp"

#include <gtest/gtest.h>

namespace vaz {
namespace {

// The smallest accepted build holds only the four required fields: name, level, classes and
// equipment. Every other field takes its default.
constexpr std::string_view kMinimal = R"({"name":"x","level":50,"classes":["CLR"],"equipment":{}})";

// A parse error is passed through unchanged. Only well-formed JSON reaches the field checks.
Result<BuildInput> read_text_build(std::string_view text) {
  auto json = parse_json_keeping_duplicates(text);
  if (!json) return fail(json.error());
  return read_build_input(*json);
}

TEST(BuildInput, ObjectFormErrors) {
  // Each pair is an input text and its exact error. Field names are case-sensitive, so "Level"
  // leaves level missing. level must be an integer that fits u32. A null is refused for a plain
  // number field. spell_tiers keys must read as numbers. A key that is empty or holds a space is
  // written as ["..."] instead of after a dot.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {R"({"name":"x","equipment":{}})", "missing field `level`"},
      {R"({"name":"x","Level":5,"classes":[],"equipment":{}})", "missing field `level`"},
      {R"({"level":1,"classes":[],"equipment":{}})", "missing field `name`"},
      {R"({"name":"x","level":1,"classes":[]})", "missing field `equipment`"},
      {R"({"name":"x","level":50.0,"classes":[],"equipment":{}})",
       "`level`: invalid type: floating point `50.0`, expected u32"},
      {R"({"name":"x","level":-1,"classes":[],"equipment":{}})",
       "`level`: invalid value: integer `-1`, expected u32"},
      {R"({"name":"x","level":1,"classes":[],"equipment":{},"pet_summon_tier":null})",
       "`pet_summon_tier`: invalid type: null, expected u32"},
      {R"({"name":"x","level":1,"classes":[],"equipment":{},"spell_tiers":{"1203a":1}})",
       "`spell_tiers.1203a`: invalid value: expected key to be a number in quotes"},
      {R"({"name":"x","level":1,"classes":[],"equipment":{},"spell_tiers":{"":1}})",
       "`spell_tiers[\"\"]`: invalid value: expected key to be a number in quotes"},
      {R"({"name":"x","level":1,"name":"y","classes":[],"equipment":{}})",
       "duplicate field `name`"},
      {R"({"name":"x","level":1,"classes":[],"equipment":{},"loadouts":[{"name":"a","slots":[],"name":"b"}]})",
       "`loadouts[0]`: duplicate field `name`"},
      {R"({"name":"x","level":1,"classes":[],"equipment":{},"loadouts":[{"name":"a"}]})",
       "`loadouts[0]`: missing field `slots`"},
      {R"({"name":"x","level":1,"classes":"CLR","equipment":{}})",
       "`classes`: invalid type: string \"CLR\", expected a sequence"},
      // Every value below a field is named by its place in the build.
      {R"({"name":"x","level":"50","classes":[],"equipment":{}})",
       "`level`: invalid type: string \"50\", expected u32"},
      {R"({"name":"x","level":1,"classes":[],"equipment":{},"equipment_tiers":{"HEAD":"5"}})",
       "`equipment_tiers.HEAD`: invalid type: string \"5\", expected u32"},
      {R"({"name":"x","level":1,"classes":["WAR",7],"equipment":{}})",
       "`classes[1]`: invalid type: integer `7`, expected a string"},
      {R"({"name":"x","level":1,"classes":[],"equipment":{},"augments":{"HEAD":{"WORN":"9"}}})",
       "`augments.HEAD.WORN`: invalid type: string \"9\", expected i64"},
      {R"({"name":"x","level":1,"classes":[],"equipment":{},"aa_ranks":{"12":-1}})",
       "`aa_ranks.12`: invalid value: integer `-1`, expected u32"},
      {R"({"name":"x","level":1,"classes":[],"equipment":{"my head":1.5}})",
       "`equipment[\"my head\"]`: invalid type: floating point `1.5`, expected i64"},
      {R"({"name":"x","level":1,"classes":[],"equipment":{},"loadouts":[{"name":"a","slots":[1,null,"x"]}]})",
       "`loadouts[0].slots[2]`: invalid type: string \"x\", expected i64"},
      {R"({"name":"x","level":1,"classes":[],"equipment":{},"loadouts":[["a",[]],[5,[]]]})",
       "`loadouts[1][0]`: invalid type: integer `5`, expected a string"},
      {R"("build")", "invalid type: string \"build\", expected struct BuildInput"},
      {R"(null)", "invalid type: null, expected struct BuildInput"},
  };
  // ASSERT_FALSE ends the test at the first input that parses, so error() is only read from a
  // failed result.
  for (const auto& [text, want] : cases) {
    const auto got = read_text_build(text);
    ASSERT_FALSE(got) << text;
    EXPECT_EQ(got.error(), want) << text;
  }
}

TEST(BuildInput, DefaultsAndUnknownKeys) {
  // The unknown "Level" key and the null pet_summon_spell_id are not what gets reported. The error
  // names the second equipment key.
  const auto got = read_text_build(
      R"({"name":"x","level":50,"classes":["CLR"],"equipment":{"HEAD":7},"Level":"ignored","pet_summon_spell_id":null,"spell_tiers":{"1203":2,"99":1},"equipment":{"HEAD":9}})");
  // A repeated field is reported, even one whose value would be valid.
  ASSERT_FALSE(got);
  EXPECT_EQ(got.error(), "duplicate field `equipment`");

  // The minimal build must equal a default BuildInput with only name, level and classes set. This
  // pins the default of every other field, including an empty equipment map.
  const auto ok = read_text_build(kMinimal);
  ASSERT_TRUE(ok);
  BuildInput want;
  want.name = "x";
  want.level = 50;
  want.classes = {"CLR"};
  EXPECT_EQ(*ok, want);
}

TEST(BuildInput, ParsedPayloadKeepsLastOfRepeatedKey) {
  // Without duplicate tracking the later "name" replaces the earlier one, so the build reads as
  // "b" instead of failing.
  const auto json = parse_json(R"({"name":"a","level":1,"classes":[],"equipment":{},"name":"b"})");
  const auto got = read_build_input(*json);
  ASSERT_TRUE(got);
  EXPECT_EQ(got->name, "b");
}

TEST(BuildInput, ArrayForm) {
  // In array form, position follows to_json's field order: name, level, classes, race, and so on
  // up to pet_summon_spell_id at index 16. Seventeen elements are accepted, and the later fields
  // keep their defaults.
  std::string seventeen = R"(["x",5,["WAR"],null,{},[],{},{},{},{},[],0,{},0,[],false,null])";
  const auto got = read_text_build(seventeen);
  ASSERT_TRUE(got) << got.error();
  EXPECT_EQ(got->level, 5u);
  EXPECT_FALSE(got->pet_summon_spell_id);

  const auto short_array =
      read_text_build(R"(["x",5,["WAR"],null,{},[],{},{},{},{},[],0,{},0,[],false])");
  ASSERT_FALSE(short_array);
  // Sixteen elements are refused. The message quotes the full count of 28 fields.
  EXPECT_EQ(short_array.error(), "invalid length 16, expected struct BuildInput with 28 elements");

  std::string long_array = seventeen;
  long_array.pop_back();
  // Dropping the closing bracket and adding twelve values gives 29 elements, one more than the 28
  // fields.
  long_array += ",0,false,null,{},null,null,[],[],[],false,[],1]";
  const auto too_long = read_text_build(long_array);
  ASSERT_FALSE(too_long);
  EXPECT_EQ(too_long.error(), "invalid length 29, expected fewer elements in array");

  // An element is named by the field it holds.
  const auto bad_tier = read_text_build(
      R"(["x",5,["WAR"],null,{},[],{},{"HEAD":true},{},{},[],0,{},0,[],false,null])");
  ASSERT_FALSE(bad_tier);
  EXPECT_EQ(bad_tier.error(), "`equipment_tiers.HEAD`: invalid type: boolean `true`, expected u32");
}

TEST(BuildInput, WriteThenReadGivesTheSameBuild) {
  BuildInput b;
  // Quotes and non-ASCII letters in the name check that escaping survives the round trip. The
  // unnamed, empty loadout checks that empty values are kept.
  b.name = "Ærø \"quoted\"";
  b.level = 60;
  b.classes = {"CLR", "DRU", "SHM"};
  b.race = "Dark Elf";
  b.equipment = {{"HEAD", 12}, {"EAR1", -3}};
  b.enabled_eras = {"Classic", "Velious"};
  b.pet_equipment = {{"PET_HEAD", 5}};
  b.equipment_tiers = {{"HEAD", 3}, {"PET_HEAD", 1}};
  b.spell_tiers = {{1203, 2}, {99, 4}};
  b.spellbook = {{0, 1203}, {17, 99}};
  b.loadouts = {{"Heals", {1203, std::nullopt, 99}}, {"", {}}};
  b.aa_mnemonic_retention = 2;
  b.aa_ranks = {{-1, 4}, {77, 1}};
  b.aa_points_available = 30;
  b.disabled_buffs = {"Aegis"};
  b.strict_buffs = true;
  b.pet_summon_spell_id = 555;
  b.pet_summon_tier = 3;
  b.bard_in_group = true;
  b.pet_slot_override = 4;
  b.augments = {{"HEAD", {{"WORN", 9}, {"CLICK", 10}}}};
  b.stance = "Calm";
  b.invocation = "Fury";
  b.external_buffs = {1, 2};
  b.manual_buffs = {3};
  b.other_buffs = {"Potion"};
  b.allow_over_cap = true;
  b.disabled_lines = {"Line"};

  const std::string text = to_json(b);
  // spell_tiers keys are written in numeric order, so 99 comes before 1203 even though "1203"
  // sorts first as text.
  EXPECT_TRUE(text.find(R"("spell_tiers":{"99":4,"1203":2})") != std::string::npos) << text;
  EXPECT_TRUE(
      text.find(R"("loadouts":[{"name":"Heals","slots":[1203,null,99]},{"name":"","slots":[]}])") !=
      std::string::npos);
  const auto back = read_text_build(text);
  ASSERT_TRUE(back) << back.error();
  EXPECT_EQ(*back, b);

  // to_json always writes all 28 fields in a fixed order. Empty optionals come out as null, and
  // numbers, flags and collections as 0, false or empty.
  EXPECT_EQ(
      to_json(*read_text_build(kMinimal)),
      R"({"name":"x","level":50,"classes":["CLR"],"race":null,"equipment":{},"enabled_eras":[],)"
      R"("pet_equipment":{},"equipment_tiers":{},"spell_tiers":{},"spellbook":{},"loadouts":[],)"
      R"("aa_mnemonic_retention":0,"aa_ranks":{},"aa_points_available":0,"disabled_buffs":[],)"
      R"("strict_buffs":false,"pet_summon_spell_id":null,"pet_summon_tier":0,"bard_in_group":false,)"
      R"("pet_slot_override":null,"augments":{},"stance":null,"invocation":null,"external_buffs":[],)"
      R"("manual_buffs":[],"other_buffs":[],"allow_over_cap":false,"disabled_lines":[]})");
}

TEST(SpellLoadout, ArrayFormAndErrors) {
  // A loadout reads as a two-element [name, slots] array. In object form, key order does not
  // matter and the unknown "extra" key is ignored.
  EXPECT_EQ(read_spell_loadout(*parse_json(R"(["a",[1,null]])")),
            (SpellLoadout{"a", {1, std::nullopt}}));
  EXPECT_EQ(read_spell_loadout(*parse_json(R"({"slots":[],"name":"b","extra":1})")),
            (SpellLoadout{"b", {}}));
  EXPECT_EQ(read_spell_loadout(*parse_json(R"(["a"])")).error(),
            "invalid length 1, expected struct SpellLoadout with 2 elements");
  EXPECT_EQ(read_spell_loadout(*parse_json(R"({"name":"a","slots":[1.5]})")).error(),
            "`slots[0]`: invalid type: floating point `1.5`, expected i64");
  // Where a set was read from is its own member: without it (a set made in the planner, a build
  // stored before) the set reads and writes as it always did.
  const std::string read_from =
      R"({"name":"a","slots":[8],"read_from":{"file":"Bob_Qeynos_LO1.ini","last_set":3,"gems":[5001,null]}})";
  // A present read_from is read and written back unchanged. A null read_from is read as absent and
  // left out when writing, so the output matches a loadout that never had one.
  const auto origin = read_spell_loadout(*parse_json(read_from));
  ASSERT_TRUE(origin) << origin.error();
  EXPECT_EQ(origin->read_from, (SpellSetOrigin{"Bob_Qeynos_LO1.ini", 3, {5001, std::nullopt}}));
  EXPECT_EQ(to_json(*origin), read_from);
  EXPECT_EQ(
      to_json(*read_spell_loadout(*parse_json(R"({"name":"a","slots":[],"read_from":null})"))),
      R"({"name":"a","slots":[]})");
  EXPECT_EQ(read_spell_loadout(
                *parse_json(R"({"name":"a","slots":[],"read_from":{"file":"x","gems":[]}})"))
                .error(),
            "`read_from`: missing field `last_set`");
  EXPECT_EQ(read_spell_loadout(
                *parse_json(
                    R"({"name":"a","slots":[],"read_from":{"file":"x","last_set":-1,"gems":[]}})"))
                .error(),
            "`read_from.last_set`: invalid value: integer `-1`, expected u32");
  // Under a command argument the places begin with its key.
  EXPECT_EQ(read_spell_loadouts(*parse_json(R"([{"name":"a","slots":[]},{"name":2,"slots":[]}])"),
                                JsonPlace("loadouts"))
                .error(),
            "`loadouts[1].name`: invalid type: integer `2`, expected a string");
}

}  // namespace
}  // namespace vaz
