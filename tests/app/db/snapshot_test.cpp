/*
 * Tests loading the game snapshot, where a wiki database is read into GameData and formulas and
 * the pet rule come from the builds database beside it. Most tests write a wiki.db whose columns
 * have no declared types, so rows can hold nulls, text or out-of-range numbers. They then check
 * which rows the loader keeps, whether a bad row drops one row or a whole part, and what each
 * missing table empties. Further tests cover parse_pet_rule, stat_of_spell_effect and when
 * store_rules_changed reports new rules. The last test shows how SnapshotStore holds, reuses and
 * replaces snapshots through a scripted loader and change check.
 */
#include "app/db/snapshot.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "app/db/builds_db.hpp"
#include "app/db/snapshot_parts.hpp"
#include "engine/support/format.hpp"
#include "tests/app/db/db_fixture.hpp"

namespace vaz {
namespace {

using testing::TempDir;

// Every table the snapshot reads, with the loosest column types so rows can break the rules.
constexpr std::string_view kWikiSchema = R"sql(
CREATE TABLE spell(id, name, page_title, duration_raw);
CREATE TABLE class(id, abbr);
CREATE TABLE spell_class_level(spell_id, class_id, required_class_level);
CREATE TABLE items(pageid, name, slot, ac, dmg, atk_delay, weapon_skill, haste_pct, worn_effect, focus_effect,
  click_effect, era, required_level, recommended_level, icon_id, flags, weight, size, merchant_value);
CREATE TABLE item_classes(pageid, class);
CREATE TABLE item_stats(pageid, stat, value);
CREATE TABLE item_races(pageid, race);
CREATE TABLE buff_line(id, name, category, statistic, effect_slot, bard_layer);
CREATE TABLE buff_line_member(id, buff_line_id, spell_id, member_name_raw, source_kind, value_base,
  value_max_instrument, source_items, is_group, is_self_only);
CREATE TABLE spell_pet_summon(spell_id, pet_classes, base_pet_level, pet_hp_numeric, pet_max_hit);
CREATE TABLE pet_summon_estimate(spell_id, base_pet_level, hp_est, max_hit_est, pet_classes, confidence);
CREATE TABLE spell_buff_line(spell_id, buff_line_id);
CREATE TABLE race(id, name);
CREATE TABLE race_base_stats(race_id, stat, value);
CREATE TABLE class_stat_mod(class_id, str, sta, agi, dex, wis, intel, cha);
CREATE TABLE item_effect(id, pageid, effect_name, activation_type, required_level, spell_id);
CREATE TABLE aa(id, name, category, class_abbr, max_rank, cost_json, cost_complete, required_level, description);
CREATE TABLE spell_effect(spell_id, slot_number, opcode, base_amount, raw_text, stat, is_percent);
CREATE TABLE class_base_curve(level, class, hp, hp_fac, mana, mana_fac);
INSERT INTO class VALUES (1, 'WAR'), (2, 'CLR'), (3, 'MAG');
)sql";

// Keeps the temporary directory alive for as long as the load result that came from it.
struct Loaded {
  TempDir dir;
  Result<GameData> data;
};

// Loads a snapshot from a wiki.db made of the schema plus `rows`, with a fresh builds.db beside it.
std::unique_ptr<Loaded> load(std::string_view rows, std::string_view schema = kWikiSchema) {
  auto out = std::make_unique<Loaded>();
  testing::write_db(out->dir / "wiki.db", std::string(schema) + std::string(rows));
  // builds.db does not exist yet at this point; the tests then find the store's default formulas
  // and pet rule in the result.
  out->data = load_snapshot(out->dir / "wiki.db", out->dir / "builds.db");
  return out;
}

TEST(Snapshot, SpellNamesAndClassLevels) {
  // Spell 6's page title wins over its name, spell 7's null name drops the spell, and of the two
  // id 8 rows the later one wins. Only the text duration '27 min' is kept, while '' and the number
  // 3 are not.
  auto ok = load(R"sql(
INSERT INTO spell VALUES (5, 'Courage', NULL, '27 min'), (6, 'Ward', 'Ward of Light', ''), (7, NULL, NULL, NULL),
  (8, 'Old', NULL, NULL), (8, 'New', NULL, 3), (9, 'Same', 'Same', NULL);
INSERT INTO spell_class_level VALUES (5, 1, 12), (5, 1, 9), (5, 2, 1), (6, 3, 4294967295), (9, 4, 3);
)sql");
  ASSERT_TRUE(ok->data) << ok->data.error();
  const GameData& data = *ok->data;
  EXPECT_EQ(data.spell_names, (std::map<int64_t, std::string>{
                                  {5, "Courage"}, {6, "Ward of Light"}, {8, "New"}, {9, "Same"}}));
  // The own name is kept only where the page title is another.
  EXPECT_EQ(data.spell_own_names, (std::map<int64_t, std::string>{{6, "Ward"}}));
  // The two WAR rows for spell 5 keep the lower level, 9.
  EXPECT_EQ(data.spell_class_levels.at(5),
            (std::map<std::string, uint32_t>{{"CLR", 1}, {"WAR", 9}}));
  // The top of the unsigned 32-bit range is still accepted.
  EXPECT_EQ(data.spell_class_levels.at(6).at("MAG"), 4294967295u);
  EXPECT_EQ(data.spell_durations, (std::map<int64_t, std::string>{{5, "27 min"}}));

  // One bad level, whether null, negative, beyond 32 bits or text, empties every spell's class
  // levels. Pet summons then get none either, while the summon itself still loads.
  for (std::string_view bad : {"NULL", "-1", "5000000000", "'3'"}) {
    auto broken = load(
        "INSERT INTO spell_pet_summon VALUES (5, NULL, 1, 2, 3);"
        "INSERT INTO spell_class_level VALUES (5, 1, 12), (6, 2, " +
        std::string(bad) + ");");
    ASSERT_TRUE(broken->data);
    EXPECT_TRUE(broken->data->spell_class_levels.empty()) << bad;
    EXPECT_TRUE(broken->data->pet_summons.at(5).class_levels.empty()) << bad;
  }
}

// Lines load in id order (Strength, Armor, Haste), and members in member id order, so Polish (10)
// comes before the spell member (11).
TEST(Snapshot, BuffLinesAreAllOrNothingPerLine) {
  constexpr std::string_view kLines = R"sql(
INSERT INTO buff_line VALUES (2, 'Armor', 'STAT', 'AC', 1, NULL), (1, 'Strength', 'STAT', NULL, NULL, 2),
  (3, 'Haste', 'STAT', 'Haste', NULL, NULL);
INSERT INTO buff_line_member VALUES
  (11, 1, 5, NULL, 'SPELL', 10, 12.5, NULL, 1, NULL),
  (10, 1, NULL, 'Polish', 'CLICK', NULL, NULL, 'Shiny Ring', NULL, 0),
  (12, 1, NULL, NULL, NULL, 1, NULL, NULL, NULL, NULL),
  (13, 2, 5, NULL, 'SPELL', 3, NULL, NULL, 0, 7);
INSERT INTO spell_buff_line VALUES (5, 3), (5, 1), (5, 2), (6, 1);
)sql";
  auto ok = load(kLines);
  ASSERT_TRUE(ok->data);
  const auto& lines = ok->data->buff_lines;
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].name, "Strength");
  ASSERT_EQ(lines[0].members.size(), 2u) << "the member without a source kind is left out";
  // Null flags read as false, and the integer value_base 10 reads as 10.0.
  EXPECT_EQ(lines[0].members[0], (BuffLineMember{std::nullopt, "Polish", "CLICK", std::nullopt,
                                                 std::nullopt, "Shiny Ring", false, false}));
  EXPECT_EQ(lines[0].members[1],
            (BuffLineMember{5, std::nullopt, "SPELL", 10.0, 12.5, std::nullopt, true, false}));
  // A nonzero is_self_only such as 7 counts as true.
  EXPECT_TRUE(lines[1].members[0].is_self_only);
  EXPECT_EQ(lines[1].effect_slot, 1);
  EXPECT_TRUE(lines[2].members.empty());
  // Spell 5's lines come back in line id order, not in the order spell_buff_line lists them.
  EXPECT_EQ(ok->data->spell_buff_lines,
            (std::map<int64_t, std::vector<std::string>>{{5, {"Strength", "Armor", "Haste"}}}));

  // One line with a null name, or a missing member table, leaves no buff lines at all.
  auto bad_line = load(std::string(kLines) +
                       "INSERT INTO buff_line VALUES (4, NULL, 'STAT', NULL, NULL, NULL);");
  EXPECT_TRUE(bad_line->data->buff_lines.empty());
  auto no_members = load(std::string(kLines) + "DROP TABLE buff_line_member;");
  EXPECT_TRUE(no_members->data->buff_lines.empty());
}

TEST(Snapshot, PetSummonsTakeEstimatesOnlyForWhatTheyLack) {
  // Spell 812 has no spell row, and estimate 999 has no summon row.
  auto loaded = load(R"sql(
INSERT INTO spell VALUES (700, 'Call Familiar', NULL, NULL), (701, 'Bind Wolf', NULL, NULL),
  (702, 'Stone Guard', NULL, NULL);
INSERT INTO spell_class_level VALUES (700, 3, 4);
INSERT INTO spell_pet_summon VALUES (700, NULL, NULL, NULL, NULL), (701, 'WAR', 10, NULL, 40),
  (702, 'WAR/CLR', 20, 800, 60), (812, NULL, 5, 100, 10);
INSERT INTO pet_summon_estimate VALUES (700, NULL, NULL, NULL, 'MAG', 'high'),
  (701, NULL, 300, NULL, 'CLR', NULL), (702, 25, 900, 70, 'MAG', 'low'), (999, 1, 1, 1, NULL, 'x');
)sql");
  ASSERT_TRUE(loaded->data);
  const auto& pets = loaded->data->pet_summons;
  // There are four summons, because estimate 999 adds none; estimates only fill in summons that
  // exist.
  ASSERT_EQ(pets.size(), 4u);
  // Spell 700 lacks everything but takes only MAG, the one value its estimate has, and its 'high'
  // confidence is not carried over. Its class levels come from spell_class_level.
  EXPECT_EQ(pets.at(700), (PetSummonEstimate{700,
                                             "Call Familiar",
                                             std::nullopt,
                                             "MAG",
                                             std::nullopt,
                                             std::nullopt,
                                             {{"MAG", 4}},
                                             std::nullopt}));
  // Spell 701 lacks HP and takes 300 from its estimate, which sets the confidence to "estimate".
  // Its own classes and max hit win over the estimate's.
  EXPECT_EQ(pets.at(701),
            (PetSummonEstimate{701, "Bind Wolf", 10, "WAR", 300, 40, {}, "estimate"}));
  // Spell 702 lacks nothing, so none of its estimate is used.
  EXPECT_EQ(pets.at(702),
            (PetSummonEstimate{702, "Stone Guard", 20, "WAR/CLR", 800, 60, {}, std::nullopt}));
  // With no spell name, the summon is called spell# followed by its id.
  EXPECT_EQ(pets.at(812).name, "spell#812");
  EXPECT_EQ(
      to_json(pets.at(701)),
      R"({"spell_id":701,"name":"Bind Wolf","base_pet_level":10,"pet_classes":"WAR","pet_hp":300,)"
      R"("pet_max_hit":40,"class_levels":{},"estimate_confidence":"estimate"})");
}

TEST(Snapshot, PetRuleFromStoredJson) {
  // The default rule has 4 base slots and 7 class bonuses.
  const PetRule fallback = default_pet_rule();
  EXPECT_EQ(fallback.slots_base, 4u);
  EXPECT_EQ(fallback.bonus.size(), 7u);
  struct Case {
    std::string_view json;
    uint64_t slots_base;
    std::map<std::string, uint64_t> bonus;
  };
  // A key that is missing or of the wrong type falls back to its own default, and a bonus object
  // keeps only non-negative integer values, so NEC, ENC and SHD drop out. Text that is not a JSON
  // object gives the whole default.
  const Case cases[] = {
      {R"({"slots_base":6})", 6, fallback.bonus},
      {R"({"bonus":{}})", 4, {}},
      {R"({"slots_base":-1,"bonus":{"MAG":2,"NEC":"3","ENC":1.5,"SHD":-1}})", 4, {{"MAG", 2}}},
      {R"({"slots_base":5.0,"bonus":[1]})", 4, fallback.bonus},
      {R"(not json)", 4, fallback.bonus},
      {R"([1,2])", 4, fallback.bonus},
  };
  for (const auto& c : cases) {
    const PetRule rule = parse_pet_rule(c.json);
    EXPECT_EQ(rule.slots_base, c.slots_base) << c.json;
    EXPECT_EQ(rule.bonus, c.bonus) << c.json;
  }

  TempDir dir;
  testing::write_db(dir / "wiki.db", kWikiSchema);
  {
    auto store = open_builds_db(dir / "builds.db");
    // A stored rule row replaces the default once the snapshot loads.
    ASSERT_TRUE(store->exec(
        R"(INSERT INTO pet_equipment_rule (id, rule_json) VALUES (2, '{"slots_base":9}'))"));
  }
  EXPECT_EQ(load_snapshot(dir / "wiki.db", dir / "builds.db")->pet_rule.slots_base, 9u);
}

TEST(Snapshot, SpellEffectOpcodesMapToStats) {
  struct Case {
    std::string_view opcode, text, stat;
  };
  // HP and MANA become regen stats when the text says per tick in any case, but the opcode must be
  // upper case. Other stats ignore per tick, resist opcodes become SV stats, and HASTE maps to no
  // stat.
  const Case cases[] = {
      {"HP", "Increase Hitpoints by 5 Per Tick", "HP REGEN"},
      {"HP", "Increase Hitpoints by 50", "HP"},
      {"MANA", "", "MANA"},
      {"MANA", "mana PER TICK", "MANA REGEN"},
      {"hp", "per tick", ""},
      {"STR", "per tick", "STR"},
      {"ATK", "", "ATK"},
      {"RESIST_FIRE", "", "SV FIRE"},
      {"RESIST_DISEASE", "", "SV DISEASE"},
      {"HASTE", "", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(stat_of_spell_effect(c.opcode, c.text), c.stat) << c.opcode << c.text;

  // Only spell 5's HP and AC rows are kept, and the HP row's per-tick text makes it HP REGEN. The
  // others have a null stat, a nonzero is_percent, a null or text amount, or an opcode with no
  // stat.
  auto loaded = load(R"sql(
INSERT INTO spell_effect VALUES (5, 1, 'HP', 10, 'Increase HP by 10 per tick', 'HP', NULL),
  (5, 2, 'AC', 7, NULL, 'AC', 0), (5, 3, 'STR', 5, NULL, NULL, 0), (5, 4, 'STA', 5, NULL, 'STA', 1),
  (5, 5, 'AGI', NULL, NULL, 'AGI', 0), (5, 6, 'HASTE', 30, NULL, 'HASTE', 0), (6, 1, 'WIS', 'x', NULL, 'WIS', 0);
)sql");
  ASSERT_TRUE(loaded->data);
  EXPECT_EQ(
      loaded->data->spell_stat_effects,
      (std::map<int64_t, std::vector<SpellStatEffect>>{{5, {{"HP REGEN", 10.0}, {"AC", 7.0}}}}));
}

TEST(Snapshot, CharacterTablesEffectsAndAas) {
  auto loaded = load(R"sql(
INSERT INTO race VALUES (1, 'Dark Elf'), (2, 'Troll');
INSERT INTO race_base_stats VALUES (1, 'STR', 60), (1, 'STR', 65), (2, 'STA', 'high'), (2, 'AGI', 70);
INSERT INTO class_stat_mod VALUES (1, 10, 10, 5, 0, 0, 0, 0), (2, 0, 0, 0, 0, 10, 0, NULL);
INSERT INTO class_base_curve VALUES (4294967297, 'WAR', 20, 1.5, 0, 0), (1, 'WAR', 21, 1, 0, 0), (2, 'CLR', 1, 1, 1, 1);
INSERT INTO item_effect VALUES (2, 30, 'Ember', 'PROC', NULL, 9), (1, 30, 'Glow', 'CLICK', 5, NULL),
  (3, 999, 'Lost', 'WORN', NULL, NULL), (4, 30, NULL, 'WORN', NULL, NULL);
INSERT INTO aa VALUES (1, 'Toughness', 'General', NULL, 3, '[3,3,null]', 1, 10, 'More HP'),
  (2, 'Arcana', 'Class', 'MAG', 2, 'oops', 0, NULL, 'Spells'), (3, 'Lost', 'General', NULL, 1, NULL, 0, NULL, ''),
  (4, 'Alpha', 'Class', 'MAG', 1, '[1,-1]', 0, NULL, ''), (5, 'Big', 'Class', 'MAG', 1, '[5000000000]', 0, NULL, '');
)sql");
  ASSERT_TRUE(loaded->data);
  const GameData& data = *loaded->data;
  // Bad values drop single rows: the later STR row wins for Dark Elf, and Troll loses only its
  // text STA.
  EXPECT_EQ(data.race_base_stats, (std::map<std::string, std::map<std::string, int64_t>>{
                                      {"Dark Elf", {{"STR", 65}}}, {"Troll", {{"AGI", 70}}}}));
  // The CLR row has a null CHA, so that whole class is dropped; the intel column is reported as
  // INT.
  EXPECT_EQ(data.class_stat_mods.size(), 1u);
  EXPECT_EQ(
      data.class_stat_mods.at("WAR"),
      (std::map<std::string, int64_t>{
          {"AGI", 5}, {"CHA", 0}, {"DEX", 0}, {"INT", 0}, {"STA", 10}, {"STR", 10}, {"WIS", 0}}));
  // Level 4294967297 is beyond 32 bits, so that curve row is dropped, and the first remaining key
  // is level 1 WAR.
  ASSERT_EQ(data.class_base_curve.size(), 2u);
  EXPECT_EQ(data.class_base_curve.begin()->first, (ClassCurveKey{1, "WAR"}));
  EXPECT_EQ(data.class_base_curve.begin()->second.hp, 21.0);
  // Each page's effects come in effect id order, and the one with a null name is dropped. Page 999
  // keeps its effect although no item has that page.
  EXPECT_EQ(data.item_effects.at(30),
            (std::vector<ItemEffect>{{"Glow", "CLICK", 5, std::nullopt},
                                     {"Ember", "PROC", std::nullopt, 9}}));
  EXPECT_EQ(data.item_effects.count(999), 1u);
  // Lost, with no cost list, is dropped, and the rest sort by name. A cost list that is not JSON,
  // or that holds a negative or over-32-bit cost, is left empty while the AA stays.
  ASSERT_EQ(data.aas.size(), 4u);
  EXPECT_EQ(data.aas[0].name, "Alpha");
  EXPECT_TRUE(data.aas[0].costs.empty());
  EXPECT_EQ(data.aas[1].name, "Arcana");
  EXPECT_TRUE(data.aas[1].costs.empty());
  EXPECT_TRUE(data.aas[2].costs.empty()) << "above the unsigned 32-bit range";
  // A null cost inside the list stays a null rank cost, and cost_complete 1 reads as true.
  EXPECT_EQ(data.aas[3], (Aa{1,
                             "Toughness",
                             "General",
                             std::nullopt,
                             3,
                             {3u, 3u, std::nullopt},
                             true,
                             10u,
                             "More HP"}));
}

TEST(Snapshot, FormulasAreTheUndimensionedRows) {
  TempDir dir;
  testing::write_db(dir / "wiki.db", kWikiSchema);
  {
    auto store = open_builds_db(dir / "builds.db");
    // stat_cap is left with only an integer value, resist_cap with neither value, and
    // buff_slot_cap gains a WAR-only override.
    ASSERT_TRUE(store->exec(R"sql(
UPDATE formula_table SET value_text = NULL, value_int = 42 WHERE formula_key = 'stat_cap';
UPDATE formula_table SET value_text = NULL WHERE formula_key = 'resist_cap';
INSERT INTO formula_table (formula_key, dim1, value_text, verification_status)
  VALUES ('buff_slot_cap', 'WAR', '99', 'MANUAL_OVERRIDE');
)sql"));
  }
  auto data = load_snapshot(dir / "wiki.db", dir / "builds.db");
  ASSERT_TRUE(data);
  // Only undimensioned rows count: the integer 42 comes back as text, a row with no value as the
  // empty string, and the WAR override leaves buff_slot_cap untouched.
  EXPECT_EQ(data->formulas.size(), 24u);
  EXPECT_EQ(data->formulas.at("stat_cap"), "42");
  EXPECT_EQ(data->formulas.at("resist_cap"), "");
  EXPECT_EQ(data->formulas.at("buff_slot_cap"), "30");
}

TEST(Snapshot, MissingAndDamagedGameData) {
  TempDir dir;
  // A missing wiki database fails the load, with the looked-at path in the message.
  auto absent = load_snapshot(dir / "absent.db", dir / "builds.db");
  ASSERT_FALSE(absent);
  EXPECT_EQ(absent.error(), "cannot open wiki db: unable to open database file (looked at " +
                                (dir / "absent.db").string() + ")");

  // Not a database: every part is empty, the store still gives formulas and the pet rule.
  std::ofstream(dir / "junk.db") << std::string(8192, 'j');
  auto junk = load_snapshot(dir / "junk.db", dir / "builds.db");
  ASSERT_TRUE(junk);
  EXPECT_TRUE(junk->items.empty() && junk->spell_names.empty() && junk->buff_lines.empty() &&
              junk->aas.empty());
  // The 24 formulas and the default pet rule come from the fresh store, not from the unreadable
  // wiki file.
  EXPECT_EQ(junk->formulas.size(), 24u);
  EXPECT_EQ(junk->pet_rule, default_pet_rule());

  // Tables missing one by one empty only what reads them.
  auto partial = load(R"sql(
DROP TABLE spell_pet_summon; DROP TABLE item_races; DROP TABLE buff_line; DROP TABLE aa;
INSERT INTO spell VALUES (5, 'Courage', NULL, NULL);
INSERT INTO items (pageid, name) VALUES (1, 'Cap');
INSERT INTO pet_summon_estimate VALUES (5, 1, 1, 1, NULL, NULL);
)sql");
  ASSERT_TRUE(partial->data);
  EXPECT_EQ(partial->data->spell_names.size(), 1u);
  // Items need item_races, so its absence empties items although items has a row. Pet summons
  // likewise vanish with spell_pet_summon despite an estimate for spell 5.
  EXPECT_TRUE(partial->data->items.empty()) << "item_races must exist";
  EXPECT_TRUE(partial->data->pet_summons.empty());
  EXPECT_TRUE(partial->data->buff_lines.empty());

  // The store cannot be opened: formulas fall back to nothing, the pet rule to the default, and
  // the snapshot says why.
  testing::write_db(dir / "wiki.db", kWikiSchema);
  // The store's directory does not exist, so the store cannot be opened, yet this does not fail
  // the load.
  auto no_store = load_snapshot(dir / "wiki.db", dir / "missing" / "builds.db");
  ASSERT_TRUE(no_store);
  EXPECT_TRUE(no_store->formulas.empty());
  EXPECT_EQ(no_store->pet_rule, default_pet_rule());
  EXPECT_EQ(no_store->rules_warning,
            (dir / "missing" / "builds.db").string() +
                ": unable to open database file — the game rules stored there could not be "
                "read, so the shipped ones are in use");
  // The junk wiki load carries no warning, because its store opened.
  EXPECT_TRUE(junk->rules_warning.empty());
}

// What a running planner learns of the store's rules between two commands: a rule stored since
// its snapshot, and rules that could be read then and not now or the other way round.
TEST(Snapshot, RulesStoredSinceTheLoadAreTold) {
  TempDir dir;
  testing::write_db(dir / "wiki.db", kWikiSchema);
  const auto store = dir / "builds.db";
  // Opens the store, creating it if absent, and runs the SQL; an empty string only creates the
  // store.
  const auto store_sql = [&](std::string_view sql) {
    auto db = open_builds_db(store);
    ASSERT_TRUE(db && db->exec(std::string(sql)));
  };
  struct Case {
    std::string_view between;
    std::function<void()> change;
    bool told;
  };
  const Case cases[] = {
      {"nothing", [] {}, false},
      {"a build saved", [&] { store_sql("INSERT INTO build (name) VALUES ('Alpha')"); }, false},
      {"a rule stored",
       [&] { store_sql("UPDATE formula_table SET value_text='321' WHERE formula_key='stat_cap'"); },
       true},
      {"a dimensioned rule stored",
       [&] {
         store_sql(
             "INSERT INTO formula_table (formula_key, dim1, value_text, verification_status) "
             "VALUES ('stat_cap', 'WAR', '9', 'MANUAL_OVERRIDE')");
       },
       false},
      {"a pet rule stored",
       [&] {
         store_sql(R"(INSERT INTO pet_equipment_rule (rule_json) VALUES ('{"slots_base":9}'))");
       },
       true},
      {"the store replaced by what is no database",
       [&] {
         // The WAL side files are removed so that the truncated file's junk bytes are all that is
         // left to read.
         std::filesystem::remove(store.string() + "-wal");
         std::filesystem::remove(store.string() + "-shm");
         std::ofstream(store, std::ios::trunc) << std::string(8192, 'j');
       },
       true},
  };
  // Each case starts from a fresh store and snapshot, so only its own change lies between the load
  // and the check.
  for (const auto& [between, change, told] : cases) {
    std::filesystem::remove(store);
    auto loaded = load_snapshot(dir / "wiki.db", store);
    ASSERT_TRUE(loaded) << between;
    change();
    std::string seen;
    // A saved build or a dimensioned formula is not told. An undimensioned formula, a pet rule, or
    // a store that stops being readable is told.
    EXPECT_EQ(store_rules_changed(*loaded, store, seen), told) << between;
  }

  // Rules that could not be read are told once they can be, and not while they still cannot.
  auto unread = load_snapshot(dir / "wiki.db", store);
  ASSERT_TRUE(unread);
  ASSERT_FALSE(unread->rules_warning.empty());
  std::string seen;
  // While the store is still junk no change is told; once a fresh store replaces it, its rules
  // become readable and that is told.
  EXPECT_FALSE(store_rules_changed(*unread, store, seen));
  std::filesystem::remove(store);
  store_sql("");
  EXPECT_TRUE(store_rules_changed(*unread, store, seen));
}

TEST(Snapshot, AStoreLockedByAnotherProgramFailsTheLoad) {
  TempDir dir;
  testing::write_db(dir / "wiki.db", kWikiSchema);
  auto store = open_builds_db(dir / "builds.db");
  ASSERT_TRUE(
      store->exec("UPDATE formula_table SET value_text = '100' WHERE formula_key = 'stat_cap'"));
  // BEGIN IMMEDIATE takes the write lock, so the snapshot's read of the store fails instead of
  // falling back to the shipped rules.
  ASSERT_TRUE(store->exec("BEGIN IMMEDIATE"));
  auto locked = load_snapshot(dir / "wiki.db", dir / "builds.db");
  ASSERT_FALSE(locked) << "the default rules were taken while the store was locked";
  EXPECT_EQ(locked.error(), vaz::format("{}: in use by another program: database is locked",
                                        (dir / "builds.db").string()));
  ASSERT_TRUE(store->exec("COMMIT"));
  // After COMMIT, the stored stat_cap of 100 is read.
  auto freed = load_snapshot(dir / "wiki.db", dir / "builds.db");
  ASSERT_TRUE(freed);
  EXPECT_EQ(freed->formulas.at("stat_cap"), "100");
}

// A loader whose answers the test sets, and whether the data has changed since, to watch the
// holder's states.
Result<GameData> next_load;
// Returns whatever the test last put in next_load, so each load's result is scripted.
Result<GameData> scripted_load() {
  return next_load;
}
bool changed_since = false;
std::string memo_given;
// Records the memo it was handed and leaves one naming the snapshot's stat_cap, so the test can
// see whether the holder passes the memo from one check to the next.
bool scripted_changed(const GameData& data, std::string& seen) {
  memo_given = seen;
  seen = "checked " + data.formulas.at("stat_cap");
  return changed_since;
}

TEST(Snapshot, HolderRetriesFailedLoadsAndReplacesWhole) {
  // The first get has nothing held, so it loads; the failure is returned and nothing is held, so
  // reload fails too.
  SnapshotStore store(scripted_load, scripted_changed);
  changed_since = false;
  next_load = fail("cannot open wiki db: unable to open database file");
  EXPECT_EQ(store.get().error(), "cannot open wiki db: unable to open database file");
  EXPECT_FALSE(store.reload());

  GameData first;
  first.formulas["stat_cap"] = "510";
  next_load = first;
  auto held = store.get();
  ASSERT_TRUE(held);
  next_load = fail("never asked");
  // Once a snapshot is held and no change is reported, get hands out the same object without
  // calling the loader, which would fail here.
  EXPECT_EQ(store.get()->get(), held->get()) << "no second load once holding";
  EXPECT_EQ(store.get()->get(), held->get());
  EXPECT_EQ(memo_given, "checked 510") << "the check's memo is kept for the next";

  // next_load still fails, so the reload fails and the held snapshot stays.
  EXPECT_FALSE(store.reload());
  EXPECT_EQ(store.get()->get(), held->get()) << "a failed reload keeps the current snapshot";

  GameData second;
  second.formulas["stat_cap"] = "600";
  next_load = second;
  // A successful reload replaces the whole snapshot and clears the memo, while held still points
  // to the old one.
  ASSERT_TRUE(store.reload());
  EXPECT_EQ((*store.get())->formulas.at("stat_cap"), "600");
  EXPECT_EQ(memo_given, "") << "a new snapshot starts without a memo";
  EXPECT_EQ((*held)->formulas.at("stat_cap"), "510") << "a command keeps the snapshot it copied";

  // What the data was loaded from has changed: the next call loads again, and a load that fails
  // then is the call's answer while the snapshot in force stays.
  changed_since = true;
  next_load = fail("builds.db: in use by another program: database is locked");
  EXPECT_EQ(store.get().error(), "builds.db: in use by another program: database is locked");
  // current() gives the snapshot in force without loading.
  EXPECT_EQ(store.current()->formulas.at("stat_cap"), "600");
  GameData third;
  third.formulas["stat_cap"] = "321";
  next_load = third;
  // Because a change is reported, the next get loads again and the new snapshot replaces the old.
  EXPECT_EQ((*store.get())->formulas.at("stat_cap"), "321");
  changed_since = false;
  next_load = fail("never asked");
  // With no change reported, get serves 321 again without loading.
  EXPECT_EQ((*store.get())->formulas.at("stat_cap"), "321");
}

}  // namespace
}  // namespace vaz
