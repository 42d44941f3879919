/*
 * Tests the two steps that turn buff lines into choices. make_buff_candidate resolves one line
 * member, using the game data, the build's lookup sets and CandidateInputs, into a candidate with
 * a name, status, reason, tag and value. collect_buff_candidates does this for each member of each
 * buff line and picks a chosen buff. Each case builds a BuildInput, derives the lookup with
 * build_lookup_sets, and copies classes, level and tiers into CandidateInputs before calling the
 * function under test.
 */
#include "engine/resolve/buff_candidates.hpp"

#include <gtest/gtest.h>

#include "engine/model/buff_plan_texts.hpp"
#include "engine/resolve/buff_lookup.hpp"
#include "engine/support/format.hpp"

namespace vaz {
namespace {

// Spells: 1 Courage (CLR 5, DRU 3), 2 Song of Strength (BRD 10, ENC 8), 3 Battle Cry (WAR 20),
// 4 Ward (DRU 3, CLR 3). Items: 100 Ring of Might, 101 with an empty name.
GameData world() {
  GameData data;
  data.spell_class_levels = {{1, {{"CLR", 5}, {"DRU", 3}}},
                             {2, {{"BRD", 10}, {"ENC", 8}}},
                             {3, {{"WAR", 20}}},
                             {4, {{"DRU", 3}, {"CLR", 3}}}};
  data.spell_names = {{1, "Courage"}, {2, "Song of Strength"}, {3, "Battle Cry"}, {4, "Ward"}};
  Item ring;
  ring.pageid = 100;
  ring.name = "Ring of Might";
  data.items[100] = ring;
  Item blank;
  blank.pageid = 101;
  data.items[101] = blank;
  return data;
}

// Defaults describe a level 10 druid with no book, gear, tiers or enabled buffs; each case
// overrides only what it needs through designated initializers.
struct Setup {
  std::vector<std::string> classes{"DRU"};
  uint32_t level = 10;
  bool strict = false;
  bool bard = false;
  // Keys are book slots and values spell ids: the strict case's {0, 1} scribes spell 1.
  std::map<uint32_t, int64_t> spellbook{};
  std::map<std::string, int64_t> equipment{};
  // Spell id to stored tier, which feeds the value bonus and the "tier N" part of the why.
  std::map<int64_t, uint32_t> tiers{};
  std::vector<int64_t> external{};
  std::vector<std::string> other{};
};

// Copies a Setup field by field into the BuildInput that both build_lookup_sets and
// CandidateInputs read.
BuildInput build_of(const Setup& s) {
  BuildInput b;
  b.classes = s.classes;
  b.level = s.level;
  b.strict_buffs = s.strict;
  b.bard_in_group = s.bard;
  b.spellbook = s.spellbook;
  b.equipment = s.equipment;
  b.spell_tiers = s.tiers;
  b.external_buffs = s.external;
  b.other_buffs = s.other;
  return b;
}

// A spell-sourced member with base value 10 unless given; passing std::nullopt makes it unvalued.
BuffLineMember spell(int64_t id, std::optional<double> value = 10.0) {
  return {.spell_id = id, .source_kind = "SPELL", .value_base = value};
}

BuffLineMember with_items(BuffLineMember m, std::string items) {
  m.source_items = std::move(items);
  return m;
}

BuffLineMember self_only(BuffLineMember m) {
  m.is_self_only = true;
  return m;
}

// An item-sourced member with no spell id and base value 5, so its candidate shows the raw name
// and its outcome turns on the enabled other buffs and, when strict, on the equipped items.
BuffLineMember kind(std::string source_kind, std::string raw_name,
                    std::string items = "Ring of Might") {
  return {.member_name_raw = std::move(raw_name),
          .source_kind = std::move(source_kind),
          .value_base = 5.0,
          .source_items = std::move(items)};
}

// One row: the member, the build, and the name, status, why, source tag and value the candidate
// must show.
struct MemberCase {
  std::string_view label;
  BuffLineMember member;
  Setup setup;
  std::string name;
  BuffStatus status;
  std::string why;
  std::string tag;
  std::optional<double> value;
};

// Suffix the expected why carries for an item buff that is not among the build's other buffs.
constexpr std::string_view kHint = " — not auto-applied; enable via Add Other Buff";

// Among active classes whose spell level is not above the build's, the lowest level casts, and
// equal levels go to the code sorting first (CLR before DRU for Ward). One level short leaves the
// spell EXTERNAL, with its castable classes listed. Tier bonuses: 25 at tier 3 gives 29, tier 12
// counts as 10 and gives 40, and 10 at tier 1 still gains 1 because the bonus is at least the
// tier; 0.4 and -8 gain nothing.
TEST(BuffCandidates, StatusWhyTagAndValuePerMember) {
  // Strict mode needs the spell scribed. Another player's cast gives EXTERNAL_CAST, never for
  // self-only spells. A group bard at or above the song level gives GROUP_BARD, and with the bard
  // flag set the value is the instrument value even when the song stays EXTERNAL. Enabled item
  // buffs match other-buff names in any case; strict item buffs need an equipped item whose name
  // appears within the member's item text. Unnamed members fall back to spell#id, then to the line
  // name.
  const std::vector<MemberCase> cases = {
      {"lowest level active class casts it",
       spell(1),
       {},
       "Courage",
       BuffStatus::SELF_CAST,
       "cast by DRU (L3)",
       "AUTO",
       10.0},
      {"equal levels go to the code sorting first",
       spell(4),
       {.classes = {"DRU", "CLR"}},
       "Ward",
       BuffStatus::SELF_CAST,
       "cast by CLR (L3)",
       "AUTO",
       10.0},
      {"one level short of the spell",
       spell(3),
       {.classes = {"WAR"}, .level = 19},
       "Battle Cry",
       BuffStatus::EXTERNAL,
       "only castable by WAR",
       "",
       10.0},
      {"tier bonus and the stored tier shown",
       spell(1, 25.0),
       {.tiers = {{1, 3}}},
       "Courage",
       BuffStatus::SELF_CAST,
       "cast by DRU (L3, tier 3)",
       "AUTO",
       29.0},
      {"tier above ten scales as ten",
       spell(1, 25.0),
       {.tiers = {{1, 12}}},
       "Courage",
       BuffStatus::SELF_CAST,
       "cast by DRU (L3, tier 12)",
       "AUTO",
       40.0},
      {"bonus is at least the tier",
       spell(1, 10.0),
       {.tiers = {{1, 1}}},
       "Courage",
       BuffStatus::SELF_CAST,
       "cast by DRU (L3, tier 1)",
       "AUTO",
       11.0},
      {"a value rounding to zero gets no bonus",
       spell(1, 0.4),
       {.tiers = {{1, 3}}},
       "Courage",
       BuffStatus::SELF_CAST,
       "cast by DRU (L3, tier 3)",
       "AUTO",
       0.4},
      {"negative values get no bonus",
       spell(1, -8.0),
       {.tiers = {{1, 3}}},
       "Courage",
       BuffStatus::SELF_CAST,
       "cast by DRU (L3, tier 3)",
       "AUTO",
       -8.0},
      {"strict with an empty book scribes nothing",
       spell(1),
       {.strict = true},
       "Courage",
       BuffStatus::EXTERNAL,
       "not scribed (castable by CLR,DRU)",
       "",
       10.0},
      {"strict with the spell scribed",
       spell(1),
       {.strict = true, .spellbook = {{0, 1}}},
       "Courage",
       BuffStatus::SELF_CAST,
       "cast by DRU (L3)",
       "AUTO",
       10.0},
      {"cast by another player, with tier bonus",
       spell(3, 25.0),
       {.tiers = {{3, 3}}, .external = {3}},
       "Battle Cry",
       BuffStatus::EXTERNAL_CAST,
       "cast on you by another player",
       "EXTERNAL",
       29.0},
      {"self-only spells are never received",
       self_only(spell(3)),
       {.external = {3}},
       "Battle Cry",
       BuffStatus::EXTERNAL,
       "only castable by WAR",
       "",
       10.0},
      {"group bard sings the instrument value",
       {.spell_id = 2, .source_kind = "SPELL", .value_base = 10.0, .value_max_instrument = 18.0},
       {.bard = true},
       "Song of Strength",
       BuffStatus::GROUP_BARD,
       "group bard (L10)",
       "BARD",
       18.0},
      {"group bard below the song's level",
       {.spell_id = 2, .source_kind = "SPELL", .value_base = 10.0, .value_max_instrument = 18.0},
       {.level = 9, .bard = true},
       "Song of Strength",
       BuffStatus::EXTERNAL,
       "only castable by BRD,ENC",
       "",
       18.0},
      {"instrument value needs the bard flag",
       {.spell_id = 2, .source_kind = "SPELL", .value_base = 10.0, .value_max_instrument = 18.0},
       {.classes = {"ENC"}},
       "Song of Strength",
       BuffStatus::SELF_CAST,
       "cast by ENC (L8)",
       "AUTO",
       10.0},
      {"click not among the other buffs",
       kind("CLICK", "Mighty Click"),
       {},
       "Mighty Click",
       BuffStatus::ITEM,
       std::string("click item") + std::string(kHint),
       "",
       5.0},
      {"click enabled in another letter case",
       kind("CLICK", "Mighty Click"),
       {.other = {"mIGHTY cLICK"}},
       "Mighty Click",
       BuffStatus::ITEM,
       "click item",
       "OTHER",
       5.0},
      {"strict click whose item is not worn",
       kind("CONSUMABLE", "Elixir", "Flask of Power"),
       {.strict = true},
       "Elixir",
       BuffStatus::EXTERNAL,
       "consumable item not equipped (strict)",
       "",
       5.0},
      {"strict worn effect of an equipped item",
       kind("WORN", "Might", "the RING OF MIGHT, +1"),
       {.strict = true, .equipment = {{"FINGER1", 100}}, .other = {"might"}},
       "Might",
       BuffStatus::ITEM,
       "worn item",
       "OTHER",
       5.0},
      {"an item without a name matches nothing",
       kind("PROC", "Zap", "Wand"),
       {.strict = true, .equipment = {{"HEAD", 101}}},
       "Zap",
       BuffStatus::EXTERNAL,
       "proc item not equipped (strict)",
       "",
       5.0},
      {"uncastable spell granted by an item",
       with_items(spell(3), "Horn of War"),
       {},
       "Battle Cry",
       BuffStatus::ITEM,
       std::string("item-granted (click/proc/worn)") + std::string(kHint),
       "",
       10.0},
      {"strict, granting item missing",
       with_items(spell(3), "Horn of War"),
       {.strict = true},
       "Battle Cry",
       BuffStatus::EXTERNAL,
       "granting item not equipped (strict)",
       "",
       10.0},
      {"no class levels and no items",
       spell(42),
       {},
       "spell#42",
       BuffStatus::UNKNOWN,
       "no class-level data / unresolved",
       "",
       10.0},
      {"spell name wins over the raw name",
       {.spell_id = 1, .member_name_raw = "courage (raw)", .source_kind = "SPELL"},
       {},
       "Courage",
       BuffStatus::SELF_CAST,
       "cast by DRU (L3)",
       "AUTO",
       std::nullopt},
      {"neither spell nor raw name",
       {.source_kind = "SPELL"},
       {},
       "unnamed buff (Strength)",
       BuffStatus::UNKNOWN,
       "no class-level data / unresolved",
       "",
       std::nullopt},
  };
  // One world and one line named Strength serve every case; the line name surfaces only in the
  // unnamed-buff fallback.
  const GameData data = world();
  const BuffLine line{.id = 1, .name = "Strength", .category = "STAT"};
  for (const auto& c : cases) {
    const BuildInput build = build_of(c.setup);
    // Rebuilt per case because strictness, book, gear and enabled buffs all live in the lookup.
    const BuffLookup lookup = build_lookup_sets(data, build);
    const CandidateInputs in{.active_classes = build.classes,
                             .level = build.level,
                             .bard_in_group = build.bard_in_group,
                             .spell_tiers = build.spell_tiers};
    const BuffCandidate got = make_buff_candidate(data, in, lookup, line, c.member);
    EXPECT_EQ(got.name, c.name) << c.label;
    EXPECT_EQ(got.status, c.status) << c.label;
    EXPECT_EQ(got.why, c.why) << c.label;
    EXPECT_EQ(got.source_tag, c.tag) << c.label;
    EXPECT_EQ(got.value, c.value) << c.label;
    // Whatever the case, the candidate carries the member's spell id, source kind and self-only
    // flag unchanged and has no duration.
    EXPECT_EQ(got.spell_id, c.member.spell_id) << c.label;
    EXPECT_EQ(got.source_kind, c.member.source_kind) << c.label;
    EXPECT_EQ(got.self_only, c.member.is_self_only) << c.label;
    EXPECT_FALSE(got.duration) << c.label;
  }
}

// What a line record shows, in short: the chosen name with its tag, the alternatives and usable
// names in order, and the counts.
struct LineView {
  std::optional<std::string> chosen;
  std::string chosen_tag;
  std::string chosen_why;
  std::vector<std::string> alternatives;
  std::vector<std::string> usable;
  uint64_t n_usable = 0;
  uint64_t n_members = 0;
  std::optional<std::string> rejected_reason;
  bool operator==(const LineView&) const = default;
};

// Lets gtest print a LineView readably when an EXPECT_EQ on it fails.
void PrintTo(const LineView& v, std::ostream* os) {
  *os << vaz::format("chosen {} [{}] \"{}\" alternatives {} usable {} counts {}/{} reason {}",
                     v.chosen.value_or("-"), v.chosen_tag, v.chosen_why, v.alternatives, v.usable,
                     v.n_usable, v.n_members, v.rejected_reason.value_or("-"));
}

std::vector<std::string> names(const std::vector<BuffCandidate>& list) {
  std::vector<std::string> out;
  for (const auto& c : list) out.push_back(c.name);
  return out;
}

// Reduces a BuffLineChoice to names and shown texts: the chosen tag and why come from shown_tag
// and append_shown_why with the manual flag, alternatives from for_each_alternative, and the
// rejection text only when a reason is set.
LineView view(const BuffLineChoice& r) {
  LineView v;
  if (r.chosen) {
    v.chosen = r.chosen->name;
    v.chosen_tag = shown_tag(*r.chosen, r.chosen_manually);
    append_shown_why(v.chosen_why, *r.chosen, r.chosen_manually);
  }
  for_each_alternative(r, [&](const BuffCandidate& c) { v.alternatives.push_back(c.name); });
  v.usable = names(r.usable);
  v.n_usable = r.n_usable;
  v.n_members = r.n_members;
  if (r.rejected_reason != LineRejection::NONE) {
    // emplace creates the empty string that append_line_rejection then fills.
    append_line_rejection(v.rejected_reason.emplace(), r);
  }
  return v;
}

// Spells 11..15 are all DRU level 1, named S11..S15.
GameData line_world(std::vector<BuffLineMember> members) {
  GameData data;
  for (int64_t id = 11; id <= 15; ++id) {
    data.spell_class_levels[id] = {{"DRU", 1}};
    data.spell_names[id] = "S" + std::to_string(id);
  }
  data.buff_lines.push_back(
      {.id = 7, .name = "Armor", .category = "STAT", .members = std::move(members)});
  return data;
}

struct LineCase {
  std::string_view label;
  std::vector<BuffLineMember> members;
  BuildInput build;
  LineView want;
};

// Level 10 druid with nothing else set, so every line_world spell, being DRU level 1, is castable.
BuildInput druid() {
  BuildInput b;
  b.classes = {"DRU"};
  b.level = 10;
  return b;
}

// Starts from druid() and lets the lambda alter one field.
template <class F>
BuildInput druid_with(F change) {
  BuildInput b = druid();
  change(b);
  return b;
}

// Usable candidates sort by value, highest first, with ties in member order. Unvalued members,
// spells without class data and disabled buffs are left out of usable but still counted in
// n_members. A turned-off line chooses nothing and keeps every usable candidate as an alternative.
// A manual pick beats a higher automatic value, and its why gains "manual pick — ".
TEST(BuffCandidates, LineRecordChoosingAndManualPicks) {
  // Item-sourced member without a spell id; once "polish" is enabled it outranks S11 on value, 9
  // against 5.
  const BuffLineMember click{
      .member_name_raw = "Polish", .source_kind = "CLICK", .value_base = 9.0};
  const std::vector<LineCase> cases = {
      {"usable sorted by value, member order on ties; unvalued and unusable left out",
       {spell(11, 5.0), spell(12, 8.0), spell(13, 5.0), spell(14, std::nullopt), spell(99, 50.0)},
       druid(),
       {"S12",
        "AUTO",
        "cast by DRU (L1)",
        {"S11", "S13"},
        {"S12", "S11", "S13"},
        3,
        5,
        std::nullopt}},
      {"a disabled buff still counts as a member",
       {spell(11, 5.0), spell(12, 8.0)},
       druid_with([](BuildInput& b) { b.disabled_buffs = {"S12"}; }),
       {"S11", "AUTO", "cast by DRU (L1)", {}, {"S11"}, 1, 2, std::nullopt}},
      {"a turned-off line keeps every usable candidate as an alternative",
       {spell(11, 5.0), spell(12, 8.0)},
       druid_with([](BuildInput& b) { b.disabled_lines = {"Armor"}; }),
       {std::nullopt, "", "", {"S12", "S11"}, {"S12", "S11"}, 2, 2, "turned off"}},
      {"manual pick beats a better automatic buff",
       {spell(11, 5.0), spell(12, 8.0)},
       druid_with([](BuildInput& b) { b.manual_buffs = {11}; }),
       {"S11",
        "MANUAL",
        "manual pick — cast by DRU (L1)",
        {"S12"},
        {"S12", "S11"},
        2,
        2,
        std::nullopt}},
      {"equal manual picks: the later one in the usable list",
       {spell(11, 5.0), spell(12, 5.0), spell(13, 3.0)},
       druid_with([](BuildInput& b) {
         // Listed in reverse: S12 wins as the later of the tied 5-value picks S11 and S12 in the
         // usable list, and S13 loses on its lower value, so the order of manual_buffs does not
         // decide.
         b.manual_buffs = {13, 12, 11};
       }),
       {"S12",
        "MANUAL",
        "manual pick — cast by DRU (L1)",
        {"S11", "S13"},
        {"S11", "S12", "S13"},
        3,
        3,
        std::nullopt}},
      {"an item without a spell id is among its own alternatives",
       {click, spell(11, 5.0)},
       druid_with([](BuildInput& b) { b.other_buffs = {"polish"}; }),
       {"Polish", "OTHER", "click item", {"Polish", "S11"}, {"Polish", "S11"}, 2, 2, std::nullopt}},
      {"an item not enabled is not usable",
       {click, spell(11, 5.0)},
       druid(),
       {"S11", "AUTO", "cast by DRU (L1)", {}, {"S11"}, 1, 2, std::nullopt}},
  };
  for (const auto& c : cases) {
    const GameData data = line_world(c.members);
    const BuffLookup lookup = build_lookup_sets(data, c.build);
    // bard_in_group and pet_mode stay at their defaults here.
    const CandidateInputs in{.active_classes = c.build.classes,
                             .level = c.build.level,
                             .spell_tiers = c.build.spell_tiers};
    // line_world holds one buff line, so exactly one record must come back.
    const auto records = collect_buff_candidates(data, in, lookup);
    ASSERT_EQ(records.size(), 1u) << c.label;
    EXPECT_EQ(view(records[0]), c.want) << c.label;
    EXPECT_EQ(records[0].line, "Armor");
  }
}

// Pet mode keeps only lines whose category is exactly PET_SEED; the lower-case "pet_seed" line
// counts as a player line. Statistic, bard layer and effect slot are copied from the line onto its
// record, and an unset effect slot stays unset.
TEST(BuffCandidates, PetModeTakesOnlyPetSeedLinesAndCopiesLineFields) {
  GameData data;
  data.buff_lines = {
      {.id = 1, .name = "Haste", .category = "STAT", .statistic = "HASTE", .effect_slot = 11},
      {.id = 2, .name = "Pet Armor", .category = "PET_SEED", .statistic = "AC", .bard_layer = 2},
      {.id = 3, .name = "Strength", .category = "pet_seed"},
  };
  const std::map<int64_t, uint32_t> no_tiers;
  // An empty lookup is enough: the lines have no members, yet each selected line still yields a
  // record.
  const BuffLookup lookup;
  auto lines_of = [&](bool pet_mode) {
    std::vector<std::string> out;
    for (const auto& r :
         collect_buff_candidates(data, {.pet_mode = pet_mode, .spell_tiers = no_tiers}, lookup)) {
      out.emplace_back(r.line);
    }
    return out;
  };
  EXPECT_EQ(lines_of(false), (std::vector<std::string>{"Haste", "Strength"}));
  EXPECT_EQ(lines_of(true), (std::vector<std::string>{"Pet Armor"}));

  const auto pet =
      collect_buff_candidates(data, {.pet_mode = true, .spell_tiers = no_tiers}, lookup);
  EXPECT_EQ(pet[0].statistic, "AC");
  EXPECT_EQ(pet[0].bard_layer, 2);
  EXPECT_FALSE(pet[0].effect_slot);
  const auto player = collect_buff_candidates(data, {.spell_tiers = no_tiers}, lookup);
  EXPECT_EQ(player[0].effect_slot, 11);
}

}  // namespace
}  // namespace vaz
