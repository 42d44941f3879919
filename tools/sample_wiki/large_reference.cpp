// Pets, AAs, skills, modes, mobs and spell sources of the large profile.
#include <array>
#include <string>

#include "tools/sample_wiki/large_common.hpp"
#include "tools/sample_wiki/vocabulary.hpp"

namespace vaz::sample_wiki::large {

namespace {

// Writes the large profile's reference tables: pet summons, alternate abilities, class skills,
// stances and invocations, mobs and spell sources. write_large_reference seeds one stream, and the
// five writers draw from it in turn, so adding a draw or reordering the calls changes every value
// written after that point. Pet summons and spell sources use the same spell id ranges as the
// spell writer, and mobs and sources name mobs and zones by index through large_mob_name and
// large_zone_name.
constexpr std::array<std::string_view, 4> kAaCategories{"GENERAL", "ARCHETYPE", "CLASS", "SPECIAL"};
constexpr std::array<std::string_view, 7> kSourceTypes{"VENDOR", "CLASS_VENDOR", "RESEARCH", "DROP",
                                                       "QUEST",  "NOTE",         "UNKNOWN"};
constexpr std::array<std::string_view, 5> kPetClasses{"WAR", "WAR/BST", "ROG", "MNK/BST", "WIZ"};

// Pet summons take the ids right after the effect spells. A known summon stores its level, level ×
// 45 hit points and a max hit of level + 4; an unknown one stores nulls.
void write_pets(Database& db, SplitMix64& rng) {
  TableWriter summons(
      db, "spell_pet_summon",
      {"spell_id", "pet_classes", "base_pet_level", "pet_hp_numeric", "pet_max_hit"});
  TableWriter estimates(
      db, "pet_summon_estimate",
      {"spell_id", "base_pet_level", "hp_est", "max_hit_est", "pet_classes", "confidence"});
  for (int i = 0; i < kPetSummonCount; ++i) {
    const int id = kFirstSpellId + kEffectSpellCount + i;
    const int level = rng.between(1, 55);
    const bool known = rng.chance(60);
    summons.row(
        {id, rng.chance(80) ? Value(kPetClasses[rng.next() % kPetClasses.size()]) : Value(nullptr),
         known ? Value(level) : Value(nullptr), known ? Value(level * 45) : Value(nullptr),
         known ? Value(level + 4) : Value(nullptr)});
    // Every unknown summon gets an estimate, and a known one only one time in five; for level 10
    // the estimate is 400 hit points and a max hit of 13.
    if (!known || rng.chance(20))
      estimates.row({id, level, level * 40, level + 3, nullptr,
                     rng.chance(50) ? Value("estimate sheet") : Value(nullptr)});
  }
}

void write_aas(Database& db, SplitMix64& rng) {
  TableWriter aa(db, "aa",
                 {"id", "name", "category", "class_abbr", "max_rank", "cost_json", "cost_complete",
                  "required_level", "description"});
  // Id 1 is fixed; the drawn abilities take ids 2 to kAaCount.
  aa.row({1, "Mnemonic Retention", "GENERAL", nullptr, 6, "[3,3,4,4,5,5]", 1, 51,
          "Each rank opens one more spell gem."});
  for (int id = 2; id <= kAaCount; ++id) {
    const std::string_view category = kAaCategories[rng.next() % kAaCategories.size()];
    const int ranks = rng.between(1, 5);
    std::string costs = "[";
    bool complete = true;
    for (int r = 0; r < ranks; ++r) {
      // An unknown rank writes null in the JSON list and clears complete: three ranks with the
      // second unknown give "[4,null,7]" and cost_complete 0.
      const bool unknown = rng.chance(5);
      complete = complete && !unknown;
      if (r) costs += ',';
      costs += unknown ? std::string("null") : std::to_string(rng.between(1, 9));
    }
    costs += "]";
    aa.row(
        {id, proper_name(rng) + "'s Art " + std::to_string(id), category,
         category == "CLASS" ? Value(kClasses[rng.next() % kClasses.size()].code) : Value(nullptr),
         ranks, costs, complete ? 1 : 0,
         rng.chance(30) ? Value(rng.between(51, 60)) : Value(nullptr), "An ability of the realm."});
  }
}

void write_skills_and_modes(Database& db, SplitMix64& rng) {
  TableWriter skills(db, "class_skill", {"name", "class_abbr", "trained_at", "cap"});
  for (int s = 0; s < 48; ++s) {
    const std::string name = proper_name(rng) + " Technique";
    // Each of 48 invented techniques reaches each class with a 60% chance, and one cap in ten is
    // null.
    for (const ClassInfo& c : kClasses)
      if (rng.chance(60))
        skills.row({name, c.code, rng.between(1, 40),
                    rng.chance(90) ? Value(rng.between(50, 252)) : Value(nullptr)});
  }
  TableWriter stances(db, "stance", {"id", "name", "message", "description"});
  TableWriter invocations(db, "invocation", {"id", "name", "message", "description"});
  // Ids run from stance_1 to stance_10 and invocation_1 to invocation_10; invocations have a null
  // message.
  for (int i = 1; i <= 10; ++i) {
    stances.row({"stance_" + std::to_string(i), proper_name(rng) + " Stance",
                 "You shift your stance.", "+5% of something."});
    invocations.row({"invocation_" + std::to_string(i), "Invocation of " + proper_name(rng),
                     nullptr, "+3% of something."});
  }
}

void write_mobs(Database& db, SplitMix64& rng) {
  TableWriter mobs(db, "mobs", {"name", "zone", "level"});
  for (int i = 0; i < kMobCount; ++i) {
    // The level is drawn before the skip, so skipped mobs still use up a draw.
    const int level = rng.between(1, 60);
    // Named mobs have one level, stored as a number; the others a range of text. Every
    // hundredth mob has no row at all, and a few names are shared by mobs of several zones.
    if (i % 100 == 99) continue;
    const std::string range = std::to_string(level) + "-" + std::to_string(level + 3);
    // Every fifth mob stores its level as a number; the rest store text, such as "12-15" for level
    // 12.
    const Value level_value = i % 5 == 0 ? Value(level) : Value(range);
    mobs.row({large_mob_name(i), large_zone_name(i % kZoneCount), level_value});
    // Mobs 1, 251, 501 and so on get a second row in the zone seven further on, always with a
    // numeric level.
    if (i % 250 == 1) mobs.row({large_mob_name(i), large_zone_name((i + 7) % kZoneCount), level});
  }
}

void write_spell_sources(Database& db, SplitMix64& rng) {
  TableWriter sources(db, "spell_source",
                      {"id", "spell_id", "source_type", "zone_name", "npc_name", "area", "loc",
                       "class_source", "raw_text"});
  TableWriter items(db, "spell_item_source", {"spell_id", "item_name"});
  int id = 0;
  // Sources cover every spell past the effect spells, pet summons included.
  for (int i = kEffectSpellCount; i < kSpellCount; ++i) {
    const int spell = kFirstSpellId + i;
    for (int n = rng.chance(20) ? 2 : 1; n > 0; --n) {
      const std::string_view type = kSourceTypes[rng.next() % kSourceTypes.size()];
      const int mob = static_cast<int>(rng.next() % kMobCount);
      // The zone is mob % kZoneCount, the same zone write_mobs gives that mob's first row; a
      // source can name a mob whose row write_mobs skipped.
      sources.row(
          {++id, spell, type, large_zone_name(mob % kZoneCount), large_mob_name(mob), nullptr,
           nullptr, type == "CLASS_VENDOR" ? Value("guild") : Value(nullptr),
           type == "RESEARCH" || type == "NOTE" ? Value("see the scribes") : Value(nullptr)});
    }
    // Every tenth spell by index also gets an item named "Spell: " plus its name.
    if (i % 10 == 0) items.row({spell, "Spell: " + large_spell_name(spell)});
  }
}

}  // namespace

// A fixed seed, so every run writes the same reference rows.
void write_large_reference(Database& db) {
  SplitMix64 rng(0x2EFull);
  write_pets(db, rng);
  write_aas(db, rng);
  write_skills_and_modes(db, rng);
  write_mobs(db, rng);
  write_spell_sources(db, rng);
}

}  // namespace vaz::sample_wiki::large
