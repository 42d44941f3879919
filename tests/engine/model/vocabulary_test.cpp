/*
 * Table-driven tests for the model's lookup and conversion helpers: race codes, effect labels,
 * race restrictions, tier scaling, slot groups, name keys, the lowest usable class level, era
 * filters, decimal parsing and random-build eligibility. Each test loops over its cases and
 * streams the inputs on failure, so a broken case names itself. The expected values also record
 * which comparisons are exact and which ignore case.
 */
#include "engine/model/vocabulary.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/model/class_levels.hpp"
#include "engine/model/eras.hpp"
#include "engine/model/names.hpp"
#include "engine/model/numbers.hpp"
#include "engine/model/races.hpp"
#include "engine/model/random_build_item.hpp"
#include "engine/model/slots.hpp"
#include "engine/model/tiers.hpp"

namespace vaz {
namespace {

using Texts = std::vector<std::string>;
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();

TEST(VocabLookups, RaceCodesAndEffectLabelsMatchExactly) {
  // Race names are looked up exactly. A lower-cased or unknown name gives "UNKNOWN_RACE".
  EXPECT_EQ(race_code("Dark Elf"), "DEF");
  EXPECT_EQ(race_code("Wood Elf"), "ELF");
  EXPECT_EQ(race_code("Froglok"), "FRG");
  EXPECT_EQ(race_code("dark elf"), "UNKNOWN_RACE");
  EXPECT_EQ(race_code("Stonekin"), "UNKNOWN_RACE");

  // Effect kinds must match in upper case. Anything else, including "click", falls back to the
  // label "Effect".
  EXPECT_EQ(effect_kind_label("CLICK"), "Click Effect");
  EXPECT_EQ(effect_kind_label("FOCUS"), "Focus Effect");
  EXPECT_EQ(effect_kind_label("PROC"), "Combat Effect");
  EXPECT_EQ(effect_kind_label("WORN"), "Worn Effect");
  EXPECT_EQ(effect_kind_label("ORNAMENTATION"), "Effect");
  EXPECT_EQ(effect_kind_label("click"), "Effect");
}

struct RaceCase {
  Texts item_races;
  std::optional<std::string> race;
  bool allowed;
};

TEST(VocabRaceAllowed, MarkersCodesAndNames) {
  // An empty list or an absent race lets the item through. List entries match a race code or full
  // name in any case, but a miscased race name finds no code. "except" in any case turns the list
  // into an exclusion. "ALL" admits every race. "NONE" outranks both.
  const std::vector<RaceCase> cases = {
      {{}, "Human", true},
      {{"DEF"}, std::nullopt, true},
      {{"DEF", "except"}, "Dark Elf", false},
      {{"DEF", "except"}, "Human", true},
      {{"EXCEPT", "hum"}, "Human", false},
      {{"NONE"}, "Troll", true},
      {{"none"}, "Stonekin", true},
      {{"HUM", "DEF"}, "Human", true},
      {{"HUM", "DEF"}, "Ogre", false},
      {{"hum"}, "Human", true},
      {{"dark elf"}, "Dark Elf", true},
      {{"Stonekin"}, "Stonekin", true},  // outside the code table the full name still matches
      {{"DEF"}, "dark elf", false},      // a miss-cased name has no code
      {{"DARK ELF"}, "dark elf", true},
      {{"ALL"}, "Gnome", true},
      {{"OGR", "all"}, "Gnome", true},
      {{"ALL", "GNM", "except"}, "Gnome", false},  // "except" outranks "ALL"
      {{"GNM", "except", "NONE"}, "Gnome", true},  // "NONE" outranks "except"
  };
  for (const auto& c : cases) {
    EXPECT_EQ(race_allowed(c.item_races, c.race), c.allowed)
        << testing::PrintToString(c.item_races) << " " << c.race.value_or("(none)");
  }
}

TEST(VocabScaleByTier, BandsRoundingAndSaturation) {
  struct Case {
    int64_t value;
    uint32_t tier;
    int64_t scaled;
  };
  // Traced values: 10 at tier 3 gives 13, and 20 at tier 3 gives 26. Tier 0 and value 0 are
  // unchanged. Negative values rise toward 0 but never past it (-5 to -2, -2 to 0). Results above
  // the int64_t maximum stop at kMax.
  const std::vector<Case> cases = {
      {7, 0, 7},
      {0, 5, 0},
      {1, 1, 2},
      {10, 3, 13},
      {11, 3, 14},
      {20, 3, 26},
      {8, 5, 13},
      {19, 1, 20},
      {99, 10, 198},
      {-5, 3, -2},
      {-2, 5, 0},
      {-1, 0, -1},
      {10, std::numeric_limits<uint32_t>::max(), 4294967305},
      {-10, std::numeric_limits<uint32_t>::max(), 0},
      {kMin, 3, kMin + 3},
      {4'000'000'000'000'000'000, 10, 8'000'000'000'000'000'000},
      {5'000'000'000'000'000'000, 10, kMax},
      {kMax, 1, kMax},
      {kMax, 0, kMax},
      {kMax / 2, std::numeric_limits<uint32_t>::max(), kMax},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(scale_by_tier(c.value, c.tier), c.scaled) << c.value << " at tier " << c.tier;
  }
}

TEST(VocabSlots, GroupsWeaponsAndPetKeys) {
  // Only the paired slots FINGER, WRIST, EAR and ANY lose their trailing 1 or 2. A lower-case
  // name, FINGER3 or any other slot comes back unchanged.
  const std::vector<std::pair<std::string, std::string>> groups = {
      {"FINGER1", "FINGER"},  {"FINGER2", "FINGER"},  {"WRIST1", "WRIST"},    {"WRIST2", "WRIST"},
      {"EAR1", "EAR"},        {"EAR2", "EAR"},        {"ANY1", "ANY"},        {"ANY2", "ANY"},
      {"PRIMARY", "PRIMARY"}, {"finger1", "finger1"}, {"FINGER3", "FINGER3"}, {"", ""},
  };
  for (const auto& [slot, group] : groups) EXPECT_EQ(slot_group(slot), group) << slot;

  for (const char* slot : {"PRIMARY", "secondary", "Range", "\u017Fecondary"}) {
    EXPECT_TRUE(is_weapon_slot(slot)) << slot;
  }
  for (const char* slot : {"AMMO", "PRIMARY ", "PET_PRIMARY", ""}) {
    EXPECT_FALSE(is_weapon_slot(slot)) << slot;
  }

  // There is one pet key per SLOT_ORDER entry, in paperdoll order from PET_EAR1 to PET_ANY2.
  const auto& keys = pet_slot_keys();
  ASSERT_EQ(keys.size(), SLOT_ORDER.size());
  EXPECT_EQ(Texts(keys.begin(), keys.begin() + 6),
            (Texts{"PET_EAR1", "PET_NECK", "PET_FACE", "PET_HEAD", "PET_EAR2", "PET_FINGER1"}));
  EXPECT_EQ(keys.back(), "PET_ANY2");
}

TEST(VocabNameKey, SpacingBackticksAndCase) {
  // Keys are trimmed, with inner runs of any whitespace, including no-break, em and ideographic
  // spaces, collapsed to one space. Backticks become apostrophes. Letters are lower-cased with
  // Unicode rules, so É becomes é and ẞ becomes ß.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"  Shield  of `Fire`", "shield of 'fire'"},
      {"Cloak\u3000of\u00A0the\u2003Night\t", "cloak of the night"},
      {"\u00C9P\u00C9E du Roi", "\u00E9p\u00E9e du roi"},
      {"\u1E9E", "\u00DF"},
      {"ALREADY key", "already key"},
      {" \u3000\n", ""},
      {"", ""},
  };
  for (const auto& [name, key] : cases) EXPECT_EQ(normalize_name_key(name), key) << name;
}

TEST(VocabMinClassLevel, LowestUsableLevelAmongClasses) {
  const std::map<std::string, uint32_t> levels = {{"CLR", 12}, {"DRU", 9}};
  struct Case {
    Texts classes;
    uint32_t level;
    std::optional<uint32_t> lowest;
  };
  // The result is the lowest requirement among the build's classes that is at or below the build's
  // level. With levels CLR 12 and DRU 9 at level 10, the answer is 9. At level 8 none qualifies
  // and there is no value. Class codes must match exactly.
  const std::vector<Case> cases = {
      {{"CLR"}, 10, std::nullopt}, {{"CLR", "DRU"}, 10, 9},           {{"CLR", "DRU"}, 9, 9},
      {{"CLR"}, 12, 12},           {{"CLR", "DRU"}, 8, std::nullopt}, {{"clr"}, 60, std::nullopt},
      {{}, 60, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(min_class_level(c.classes, c.level, levels), c.lowest)
        << testing::PrintToString(c.classes) << " level " << c.level;
  }
}

TEST(VocabEraEnabled, AbsentEraOrEmptyListPasses) {
  struct Case {
    std::optional<std::string> era;
    Texts enabled;
    bool result;
  };
  // An item with no era, or an empty enabled list, always passes. Otherwise the era must appear in
  // the list exactly, with case and the empty text counted.
  const std::vector<Case> cases = {
      {std::nullopt, {"Classic"}, true}, {"Kunark", {}, true},
      {"Kunark", {"Classic"}, false},    {"Chardok Revamp", {"Classic", "Chardok Revamp"}, true},
      {"classic", {"Classic"}, false},   {"", {"Classic"}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(era_enabled(c.era, c.enabled), c.result) << c.era.value_or("(none)");
  }
}

TEST(VocabParseF64, FiniteDecimalNumbers) {
  // Surrounding ASCII or Unicode spaces are trimmed. A leading sign, a bare leading or trailing
  // dot, and an exponent with its own sign are all accepted.
  const std::vector<std::pair<std::string, double>> numbers = {
      {" 1.5 ", 1.5},
      {"+2", 2.0},
      {"1e3", 1000.0},
      {"-0.25", -0.25},
      {"\u20031.5\u2003", 1.5},
      {"\u00A07\u3000", 7.0},
      {".5", 0.5},
      {"5.", 5.0},
      {"1E-2", 0.01},
      {"+1e+2", 100.0},
      {"1.7976931348623157e308", 1.7976931348623157e308},
  };
  for (const auto& [text, value] : numbers) {
    const auto parsed = parse_f64_opt(text);
    ASSERT_TRUE(parsed.has_value()) << text;
    EXPECT_EQ(*parsed, value) << text;
  }
}

TEST(VocabParseF64, TooSmallReadsAsSignedZero) {
  // Values too small to represent become zero with their sign kept, while overflow such as 1e400
  // is refused in the next test.
  for (const char* text : {"1e-400", "-1e-400", "0.5e-99999999999999999999999"}) {
    const auto parsed = parse_f64_opt(text);
    ASSERT_TRUE(parsed.has_value()) << text;
    EXPECT_EQ(*parsed, 0.0) << text;
    EXPECT_EQ(std::signbit(*parsed), text[0] == '-') << text;
  }
}

TEST(VocabParseF64, RejectsEverythingElse) {
  // Anything beyond one finite decimal number is refused, including infinities, NaN, hex, digit
  // separators, doubled signs, a space after the sign, a lone sign or dot, an exponent without
  // digits, and trailing text.
  for (const char* text :
       {"",     "   ",      "abc", "1.5x", "1.5 2", "inf",    "-inf",
        "+inf", "infinity", "nan", "NaN",  "1e400", "-1e400", "1e99999999999999999999999",
        "0x10", "+-1",      "++1", "+",    "-",     ".",      "1e",
        "1,5",  "1_000",    "+ 1"}) {
    EXPECT_EQ(parse_f64_opt(text), std::nullopt) << text;
  }
}

struct RandomBuildCase {
  std::string label;
  std::string slot_group;
  Texts classes;
  std::optional<std::string> race;
  Texts eras;
  uint32_t level;
  bool eligible;
};

TEST(VocabRandomBuildItem, EveryConditionMustHold) {
  const TextList slots = {"FINGER", "EAR"};
  const TextList item_classes = {"CLR", "DRU"};
  const TextList races = {"HUM", "ELF"};
  // This item fits the FINGER and EAR groups, the CLR and DRU classes and the HUM and ELF races,
  // and belongs to the Kunark era. Level 19 fails below, so the build needs level 20.
  const RandomBuildItemView ring{slots, item_classes, races, "Kunark", 20};

  // Each case breaks one condition. The slot group must be listed exactly, some build class must
  // match exactly, the race must be allowed or absent, the era must be enabled or the list empty,
  // and the level must be high enough.
  const std::vector<RandomBuildCase> cases = {
      {"all hold", "FINGER", {"WAR", "DRU"}, "Human", {"Kunark"}, 20, true},
      {"slot name is not its group", "FINGER1", {"CLR"}, "Human", {"Kunark"}, 20, false},
      {"class not listed", "FINGER", {"WAR"}, "Human", {"Kunark"}, 20, false},
      {"class compared exactly", "FINGER", {"clr"}, "Human", {"Kunark"}, 20, false},
      {"race not allowed", "FINGER", {"CLR"}, "Ogre", {"Kunark"}, 20, false},
      {"no race", "FINGER", {"CLR"}, std::nullopt, {"Kunark"}, 20, true},
      {"era disabled", "FINGER", {"CLR"}, "Human", {"Classic"}, 20, false},
      {"every era", "FINGER", {"CLR"}, "Human", {}, 20, true},
      {"level too low", "FINGER", {"CLR"}, "Human", {"Kunark"}, 19, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(eligible_for_random_build(ring, c.slot_group, c.classes, c.race, c.eras, c.level),
              c.eligible)
        << c.label;
  }

  const TextList all = {"ALL"};
  const TextList no_races;
  // With "ALL" classes, no race list, and no era or level, any build passes, even one with no
  // classes.
  const RandomBuildItemView any_class{slots, all, no_races, std::nullopt, std::nullopt};
  EXPECT_TRUE(
      eligible_for_random_build(any_class, "EAR", Texts{"WAR"}, "Troll", Texts{"Classic"}, 1));
  EXPECT_TRUE(eligible_for_random_build(any_class, "EAR", Texts{}, std::nullopt, Texts{}, 1));
}

}  // namespace
}  // namespace vaz
