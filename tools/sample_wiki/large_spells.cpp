// Spells of the large profile. Every spell is a pure function of its id, so the item and buff
// writers can name the spells they refer to without holding all of them.
#include <array>
#include <string>

#include "tools/sample_wiki/effect_tokens.hpp"
#include "tools/sample_wiki/large_common.hpp"
#include "tools/sample_wiki/vocabulary.hpp"

namespace vaz::sample_wiki::large {

namespace {

// Generates the large profile's spells, each derived from its id alone. The ids fall in three
// ranges: effect spells first, whose kind comes from effect_kind_of, then pet summons, then
// ordinary spells. large_spell_name rebuilds a spell's name from a fresh id-seeded stream, which
// lets other writers name spells without storing them. write_spell calls it, then seeds a second
// stream for the attributes and writes rows to up to six tables; focus effects go to both
// spell_effect and spell_client_effect.
constexpr std::array<std::string_view, 4> kNumerals{"I", "II", "III", "IV"};
// BUFF is listed twice, so it is drawn twice as often as any other role.
constexpr std::array<std::string_view, 7> kRoles{"BUFF",    "BUFF",     "DAMAGE", "CONTROL",
                                                 "UTILITY", "PET_BUFF", "HEAL"};
constexpr std::array<std::string_view, 16> kNouns{
    "Ward",   "Blessing", "Bolt", "Grasp",   "Veil",  "Chant", "Aura", "Shroud",
    "Strike", "Mending",  "Gift", "Embrace", "Brand", "Call",  "Rite", "Hymn"};
constexpr std::array<std::string_view, 9> kStatKeys{"STR", "STA", "AGI", "DEX", "WIS",
                                                    "INT", "CHA", "AC",  "HP"};
constexpr std::array<std::string_view, 6> kTargets{"Single",   "Self", "Group v1",
                                                   "Group v2", "Pet",  "Targeted AE"};
constexpr std::array<std::string_view, 6> kDurations{"3 min",  "12 min", "27 min",
                                                     "36 min", "1 hr",   "2 hr 30 min"};

// A base phrase for focus names, and the spa that write_focus_effects gives a spell whose name
// contains it.
struct FocusSpa {
  std::string_view base;
  int spa;
};
constexpr std::array<FocusSpa, 13> kFocusSpas{{
    {"Affliction Efficiency", 132},
    {"Affliction Haste", 127},
    {"Burning Affliction", 124},
    {"Enhancement Haste", 127},
    {"Extended Enhancement", 128},
    {"Extended Range", 129},
    {"Improved Damage", 124},
    {"Improved Healing", 125},
    {"Mana Preservation", 132},
    {"Reagent Conservation", 131},
    {"Reanimation Efficiency", 132},
    {"Reanimation Haste", 127},
    {"Spell Haste", 127},
}};

SplitMix64 spell_rng(int id) {
  return SplitMix64(0x5EEDull * 1000003ull + static_cast<uint64_t>(id));
}

// Every id below the end of the effect block counts, with no lower bound.
bool is_effect_spell(int id) {
  return id < kFirstSpellId + kEffectSpellCount;
}
bool is_pet_summon(int id) {
  return id >= kFirstSpellId + kEffectSpellCount &&
         id < kFirstSpellId + kEffectSpellCount + kPetSummonCount;
}

// The base is drawn even for the Minion and Servant names, which do not use it; those names
// contain no base, so their spa stays at the default 126.
std::string focus_name(int index, SplitMix64& rng) {
  const std::string_view base = kFocusSpas[rng.next() % kFocusSpas.size()].base;
  if (index % 50 == 0) return "Minion of " + proper_name(rng);
  if (index % 50 == 25) return "Servant of " + proper_name(rng);
  const std::string_view numeral = kNumerals[rng.next() % (index % 17 == 0 ? 4 : 3)];
  return proper_name(rng) + "'s " + std::string(base) + " " + std::string(numeral);
}

}  // namespace

std::string large_spell_name(int spell_id) {
  SplitMix64 rng = spell_rng(spell_id);
  const int index = spell_id - kFirstSpellId;
  if (is_effect_spell(spell_id)) {
    switch (effect_kind_of(index)) {
      case EffectKind::Focus:
        return focus_name(index, rng);
      case EffectKind::Worn:
        // Indexes 1, 41, 81 and so on get the Regeneration form.
        return index % 40 == 1 ? proper_name(rng) + " Regeneration" : "Worn " + proper_name(rng);
      case EffectKind::Click:
        return proper_name(rng) + "'s Blessing";
      case EffectKind::Proc:
        return proper_name(rng) + " Strike";
    }
  }
  if (is_pet_summon(spell_id)) return "Call " + proper_name(rng) + " Companion";
  return proper_name(rng) + " " + std::string(kNouns[rng.next() % kNouns.size()]);
}

namespace {

struct Writers {
  TableWriter spell, levels, effect, client, file, client_effect;
  explicit Writers(Database& db)
      : spell(db, "spell",
              {"id", "name", "page_title", "description", "target_type_raw", "spell_type_raw",
               "resist_type", "role", "era", "duration_raw", "icon", "mana", "casting_time",
               "recast_time", "is_beneficial", "is_song", "is_npc_only"}),
        levels(db, "spell_class_level",
               {"spell_id", "class_id", "required_class_level", "is_autogranted"}),
        effect(db, "spell_effect",
               {"spell_id", "slot_number", "opcode", "base_amount", "max_amount", "raw_text",
                "stat", "is_percent"}),
        client(db, "spell_client",
               {"spell_id", "mana", "cast_ms", "dmg_min", "dmg_max", "heal_min", "heal_max",
                "resolved_description"}),
        file(db, "spell_client_file",
             {"spell_id", "mana", "cast_ms", "recast_ms", "dmg_min", "dmg_max", "heal_min",
              "heal_max"}),
        client_effect(db, "spell_client_effect",
                      {"spell_id", "slot", "spa", "base", "base2", "max"}) {}
};

// Writes count stat effects from slot 1 upward, with base and max both equal to the amount; a 15%
// chance swaps the stat for HPT or MPT.
void write_stat_effects(Writers& w, int id, SplitMix64& rng, int count, int level) {
  for (int slot = 1; slot <= count; ++slot) {
    const EffectToken* t = find_effect_token(kStatKeys[rng.next() % kStatKeys.size()]);
    if (rng.chance(15)) t = find_effect_token(rng.chance(50) ? "HPT" : "MPT");
    // Level 30 gives 16 plus the bonus from between(0, 10).
    const int amount = 1 + level / 2 + rng.between(0, 10);
    w.effect.row(
        {id, slot, t->opcode, double(amount), double(amount), effect_text(*t, amount), t->stat, 0});
  }
}

// Picks the spa by searching the name for each base. The loop does not stop at a match, so a later
// entry wins, and a name with no base keeps 126.
void write_focus_effects(Writers& w, int id, const std::string& name, SplitMix64& rng) {
  int spa = 126;
  for (const FocusSpa& f : kFocusSpas)
    if (name.find(f.base) != std::string::npos) spa = f.spa;
  const int pct = rng.between(5, 30), max_level = rng.between(20, 65);
  // Three rows: the chosen spa with its percent and, three times in ten, percent + 5 as base2; spa
  // 134 with a maximum level; and spa 138 with 0 or 1.
  const std::array<std::array<int, 3>, 3> rows{{{spa, pct, rng.chance(30) ? pct + 5 : 0},
                                                {134, max_level, rng.between(0, 10)},
                                                {138, rng.between(0, 1), 0}}};
  int slot = 0;
  for (const auto& r : rows) {
    ++slot;
    // max repeats base2 when it is set, otherwise base: percent 12 with base2 17 gives 17, and
    // with base2 0 gives 12.
    w.client_effect.row({id, slot, r[0], r[1], r[2], r[2] ? r[2] : r[1]});
    w.effect.row({id, slot, "FOCUS_" + std::to_string(r[0]), double(r[1]), double(r[2]),
                  focus_text(r[0], r[1]), nullptr, 1});
  }
}

void write_spell(Writers& w, int id) {
  SplitMix64 rng = spell_rng(id);
  // large_spell_name seeds its own copy, so this local stream is still unused and its first draw
  // seeds the attributes; the name and the attributes never shift each other.
  const std::string name = large_spell_name(id);
  rng = SplitMix64(rng.next() ^ 0xA5A5A5A5ull);  // the attributes draw from their own stream
  const int index = id - kFirstSpellId;
  const bool effect = is_effect_spell(id), summon = is_pet_summon(id);
  // Effect spells have no role and pet summons are always PET_SUMMON; only the others draw a role.
  const std::string_view role = effect   ? std::string_view()
                                : summon ? "PET_SUMMON"
                                         : kRoles[rng.next() % kRoles.size()];
  const bool detrimental = role == "DAMAGE" || role == "CONTROL";
  const bool song = !effect && rng.chance(6);
  const int level = rng.between(1, 60);
  const EraInfo& era = kEras[rng.next() % kEras.size()];
  // Level 10 with a multiplier of 3 gives 35 mana; effect spells and songs cost nothing.
  const int mana = effect || song ? 0 : 5 + level * rng.between(2, 6);
  const int cast_ms = 500 * rng.between(1, 10);
  const std::string icon = std::to_string(1 + rng.next() % kSpellIconCount);
  const std::string description =
      name + ": " + (detrimental ? "harms the target." : "aids the target.");
  // Resist type is set only for detrimental spells. Duration is null for detrimental spells that
  // are not songs, mana is null for effect spells, and casting time is in seconds.
  w.spell.row(
      {id, name, nullptr, rng.chance(90) ? Value(description) : Value(nullptr),
       kTargets[rng.next() % kTargets.size()], detrimental ? "Detrimental" : "Beneficial",
       detrimental ? Value("Magic") : Value(nullptr), role.empty() ? Value(nullptr) : Value(role),
       era.name,
       detrimental && !song ? Value(nullptr) : Value(kDurations[rng.next() % kDurations.size()]),
       icon, effect ? Value(nullptr) : Value(mana), cast_ms / 1000.0,
       rng.chance(50) ? Value(1.5) : Value(nullptr), detrimental ? 0 : 1,
       // A few rows leave the song and NPC flags open (null), as the game's data does.
       index % 1009 == 7 ? Value(nullptr) : Value(song ? 1 : 0),
       rng.chance(2) ? Value(1) : (index % 997 == 5 ? Value(nullptr) : Value(0))});
  if (!effect) {
    // One to three class rows with levels 5 apart, capped at 60: level 58 gives 58, 60 and 60.
    // Class ids are drawn with replacement.
    const int classes = rng.between(1, 3);
    for (int c = 0; c < classes; ++c) {
      w.levels.row({id, 1 + static_cast<int>(rng.next() % kClasses.size()),
                    std::min(60, level + c * 5), rng.chance(3) ? 1 : 0});
    }
  }
  // Worn, click and proc effect spells are neither detrimental nor summons, so they reach the last
  // branch; they get stat effects but no client row, because their role is empty.
  if (effect && effect_kind_of(index) == EffectKind::Focus) {
    write_focus_effects(w, id, name, rng);
  } else if (detrimental) {
    // Level 20 with a multiplier of 10 gives 210: the effect stores -210, and the client row
    // stores 210 to 262.
    const int amount = 10 + level * rng.between(5, 15);
    w.effect.row({id, 1, "HP", double(-amount), nullptr,
                  "Decrease Hit Points by " + std::to_string(amount), nullptr, nullptr});
    w.client.row({id, mana, cast_ms, amount, amount + amount / 4, nullptr, nullptr,
                  "Strikes the target for " + std::to_string(amount) + " damage."});
  } else if (summon) {
    w.effect.row({id, 1, "SUMMON_PET", 1.0, nullptr, "Summon a companion", nullptr, nullptr});
  } else {
    write_stat_effects(w, id, rng, rng.between(1, 3), level);
    if (role == "HEAL") {
      // Level 20 heals 420 to 525.
      const int amount = 20 + level * 20;
      w.client.row({id, mana, cast_ms, nullptr, nullptr, amount, amount + amount / 4, description});
    }
  }
  // Every third non-effect index gets a file row with a recast in whole seconds.
  if (!effect && index % 3 == 0) {
    w.file.row({id, mana, cast_ms, rng.between(0, 12) * 1000, nullptr, nullptr, nullptr, nullptr});
  }
}

}  // namespace

void write_large_spells(Database& db) {
  Writers w(db);
  for (int i = 0; i < kSpellCount; ++i) write_spell(w, kFirstSpellId + i);
}

}  // namespace vaz::sample_wiki::large
