#pragma once
// Shared pieces of the large profile: its counts, id ranges, name making and the spells that
// items carry as effects.
#include <array>
#include <string>
#include <string_view>

#include "tools/sample_wiki/splitmix.hpp"
#include "tools/sample_wiki/sqlite_writer.hpp"

namespace vaz::sample_wiki::large {

inline constexpr int kSpellCount = 40000;
inline constexpr int kFirstSpellId = 100000;
// The first spells are item effects: focus, worn, click, proc and ornament spells.
inline constexpr int kEffectSpellCount = 3000;
inline constexpr int kPetSummonCount = 300;
// The usual number of items; benchmarks ask for other sizes with --items.
inline constexpr int kItemCount = 60000;
inline constexpr int kFirstPageId = 200000;
inline constexpr int kBuffLineCount = 3000;
inline constexpr int kMembersPerLine = 8;
inline constexpr int kAaCount = 1500;
inline constexpr int kMobCount = 8000;
inline constexpr int kZoneCount = 240;
inline constexpr int kItemIconCount = 725;
inline constexpr int kSpellIconCount = 121;

inline constexpr std::array<std::string_view, 32> kSyllablesA{
    "Vel", "Thar", "Kor", "Ash", "Myr", "Zen", "Bral", "Cor", "Dun", "Eld", "Fen",
    "Gal", "Hol",  "Ith", "Jor", "Kel", "Lor", "Mor",  "Nar", "Orn", "Pyr", "Quel",
    "Rav", "Sil",  "Tor", "Ul",  "Vor", "Wyn", "Xal",  "Yor", "Zar", "Brim"};
inline constexpr std::array<std::string_view, 24> kSyllablesB{
    "an",  "eth", "ion", "ar",  "is",  "or", "ul", "en", "ith", "ara", "ost", "und",
    "iel", "ax",  "yr",  "orn", "ash", "ek", "im", "al", "os",  "ur",  "ine", "oth"};

// "Korinath", "Velar": a made-up proper name from two or three syllables.
inline std::string proper_name(SplitMix64& rng) {
  std::string name(kSyllablesA[rng.next() % kSyllablesA.size()]);
  name += kSyllablesB[rng.next() % kSyllablesB.size()];
  if (rng.chance(40)) name += kSyllablesB[rng.next() % kSyllablesB.size()];
  return name;
}

// Effect spells: what an item effect of each kind is called and which spell it is.
enum class EffectKind { Focus, Worn, Click, Proc };
inline EffectKind effect_kind_of(int index) {
  return static_cast<EffectKind>(index % 4);
}

inline constexpr std::array<std::string_view, 13> kFocusBases{"Affliction Efficiency",
                                                              "Affliction Haste",
                                                              "Burning Affliction",
                                                              "Enhancement Haste",
                                                              "Extended Enhancement",
                                                              "Extended Range",
                                                              "Improved Damage",
                                                              "Improved Healing",
                                                              "Mana Preservation",
                                                              "Reagent Conservation",
                                                              "Reanimation Efficiency",
                                                              "Reanimation Haste",
                                                              "Spell Haste"};

void write_large_spells(Database& db);
void write_large_items(Database& db, int item_count);
void write_large_buff_lines(Database& db);
void write_large_reference(Database& db);

// The display name of a spell of the large profile; item effects carry these names.
std::string large_spell_name(int spell_id);

}  // namespace vaz::sample_wiki::large

namespace vaz::sample_wiki::large {

// Mobs are named by index so that drops and mobs agree without a shared table.
inline std::string large_mob_name(int index) {
  SplitMix64 rng(0x0B0Bull * 7919ull + static_cast<uint64_t>(index));
  static constexpr std::array<std::string_view, 12> kKinds{
      "a ghoul",  "a drake", "a sentry", "a wraith", "a brute",  "a stalker",
      "a shaman", "a wisp",  "a golem",  "a raider", "a beetle", "a harpy"};
  if (index % 10 == 0) return proper_name(rng) + " the " + proper_name(rng);
  return std::string(kKinds[rng.next() % kKinds.size()]) + " of " + proper_name(rng);
}

inline std::string large_zone_name(int index) {
  SplitMix64 rng(0x2011Eull * 104729ull + static_cast<uint64_t>(index));
  static constexpr std::array<std::string_view, 8> kPlaces{"Keep",  "Fen",    "Caverns", "Reach",
                                                           "Spire", "Hollow", "Wastes",  "Isles"};
  return proper_name(rng) + " " + std::string(kPlaces[rng.next() % kPlaces.size()]);
}

}  // namespace vaz::sample_wiki::large
