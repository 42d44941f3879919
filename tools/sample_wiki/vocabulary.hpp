#pragma once
// The game's fixed vocabulary as both profiles write it: classes in canonical order, races with
// their base attributes, eras, slot groups, stat codes and deities.
#include <array>
#include <cstdint>
#include <string_view>

namespace vaz::sample_wiki {

// How a class turns its casting attribute into mana on the class curve.
enum class ManaStat { None, Wisdom, Intelligence };

struct ClassInfo {
  std::string_view code;
  std::string_view name;
  int hp_per_level;  // base hit points gained per level before stamina
  double sta_coeff;  // hit points per stamina point at level 55
  ManaStat mana_stat;
  bool hybrid;              // casts, but with a smaller pool than a pure caster
  std::array<int, 7> mods;  // STR, STA, AGI, DEX, WIS, INT, CHA
};

inline constexpr std::array<ClassInfo, 16> kClasses{{
    {"WAR", "Warrior", 38, 6.0, ManaStat::None, false, {10, 10, 5, 0, 0, 0, 0}},
    {"CLR", "Cleric", 27, 3.5, ManaStat::Wisdom, false, {5, 5, 0, 0, 10, 0, 0}},
    {"PAL", "Paladin", 30, 5.0, ManaStat::Wisdom, true, {10, 5, 0, 0, 5, 0, 5}},
    {"RNG", "Ranger", 31, 4.0, ManaStat::Wisdom, true, {5, 5, 5, 10, 0, 0, 0}},
    {"SHD", "Shadow Knight", 30, 5.0, ManaStat::Intelligence, true, {10, 5, 0, 0, 0, 5, 0}},
    {"DRU", "Druid", 26, 3.5, ManaStat::Wisdom, false, {0, 5, 5, 0, 10, 0, 0}},
    {"MNK", "Monk", 33, 4.0, ManaStat::None, false, {5, 5, 10, 5, 0, 0, 0}},
    {"BRD", "Bard", 31, 4.0, ManaStat::Intelligence, true, {5, 0, 0, 5, 0, 0, 10}},
    {"ROG", "Rogue", 31, 4.0, ManaStat::None, false, {0, 0, 10, 10, 0, 0, 0}},
    {"SHM", "Shaman", 28, 3.5, ManaStat::Wisdom, false, {0, 10, 0, 0, 5, 0, 5}},
    {"NEC", "Necromancer", 22, 2.0, ManaStat::Intelligence, false, {0, 0, 0, 5, 0, 10, 0}},
    {"WIZ", "Wizard", 22, 2.0, ManaStat::Intelligence, false, {0, 0, 0, 0, 0, 15, 0}},
    {"MAG", "Magician", 22, 2.0, ManaStat::Intelligence, false, {0, 5, 0, 0, 0, 10, 0}},
    {"ENC", "Enchanter", 22, 2.0, ManaStat::Intelligence, false, {0, 0, 0, 0, 0, 10, 5}},
    {"BST", "Beastlord", 32, 4.0, ManaStat::Wisdom, true, {5, 5, 5, 0, 5, 0, 0}},
    {"BER", "Berserker", 35, 4.0, ManaStat::None, false, {15, 5, 0, 5, 0, 0, 0}},
}};

inline constexpr std::array<std::string_view, 7> kAttributes{"STR", "STA", "AGI", "DEX",
                                                             "WIS", "INT", "CHA"};
inline constexpr std::array<std::string_view, 5> kResists{"SV MAGIC", "SV FIRE", "SV COLD",
                                                          "SV POISON", "SV DISEASE"};

struct RaceInfo {
  std::string_view name;
  std::string_view code;    // the three-letter code item restrictions may use; empty for none
  std::array<int, 7> base;  // STR, STA, AGI, DEX, WIS, INT, CHA
};

// The fifteen races with a code, then one race the code table does not know.
inline constexpr std::array<RaceInfo, 16> kRaces{{
    {"Human", "HUM", {72, 72, 72, 72, 72, 72, 72}},
    {"Barbarian", "BAR", {98, 92, 78, 68, 66, 58, 56}},
    {"Erudite", "ERU", {58, 66, 68, 72, 86, 104, 66}},
    {"Wood Elf", "ELF", {64, 62, 92, 84, 76, 72, 78}},
    {"High Elf", "HIE", {56, 62, 84, 72, 94, 90, 84}},
    {"Dark Elf", "DEF", {62, 64, 88, 78, 80, 96, 58}},
    {"Half Elf", "HEF", {70, 68, 86, 82, 64, 72, 76}},
    {"Dwarf", "DWF", {88, 94, 66, 86, 80, 58, 48}},
    {"Troll", "TRL", {106, 104, 80, 70, 58, 50, 44}},
    {"Ogre", "OGR", {124, 118, 68, 66, 62, 58, 40}},
    {"Halfling", "HFL", {68, 74, 96, 92, 76, 64, 54}},
    {"Gnome", "GNM", {58, 68, 82, 88, 64, 100, 62}},
    {"Iksar", "IKS", {74, 76, 88, 82, 78, 72, 52}},
    {"Kerra", "KER", {86, 80, 92, 76, 72, 68, 62}},
    {"Froglok", "FRG", {66, 78, 98, 96, 74, 76, 48}},
    {"Stonekin", "", {94, 108, 58, 66, 74, 62, 52}},
}};

struct EraInfo {
  std::string_view name;
  int power;      // how strong the era's gear is, 1 (starting) to 8 (latest)
  int min_level;  // required level of the era's better gear; 0 for none
};

// Every era of the display order and of the default enabled list.
inline constexpr std::array<EraInfo, 15> kEras{{
    {"Classic", 1, 0},
    {"Fear", 2, 20},
    {"Hate", 2, 20},
    {"Hole", 3, 25},
    {"Sky", 3, 30},
    {"Stonebrunt", 3, 25},
    {"Temple", 4, 35},
    {"Warrens", 3, 20},
    {"Paineel", 4, 35},
    {"Kunark", 5, 40},
    {"Chardok Revamp", 6, 45},
    {"Epic Quests", 6, 46},
    {"Velious", 7, 50},
    {"FearHateRevamp", 8, 55},
    {"Vazlore Only", 8, 52},
}};

// The slot names item data uses: paired slots share one group name.
inline constexpr std::array<std::string_view, 19> kSlotGroups{
    "EAR",   "HEAD",  "FACE",  "NECK",    "SHOULDERS", "ARMS",   "BACK",
    "WRIST", "RANGE", "HANDS", "PRIMARY", "SECONDARY", "FINGER", "CHEST",
    "LEGS",  "FEET",  "WAIST", "AMMO",    "ANY"};

inline constexpr std::array<std::string_view, 5> kDeities{
    "Veyra the Dawnmother", "Korrath of the Deep", "Sallun Stormcaller", "The Hollow King",
    "Agnostic"};

inline constexpr int class_id(std::string_view code) {
  for (size_t i = 0; i < kClasses.size(); ++i)
    if (kClasses[i].code == code) return static_cast<int>(i) + 1;
  return 0;
}

}  // namespace vaz::sample_wiki
