#pragma once
// The words of the game that every part of the planner shares: class codes, race codes, equipment
// slots and their paperdoll rows, stat codes, effect kinds, eras, rule verification statuses and
// buff source kinds. Lists keep the game's canonical order; code iterates them rather than
// spelling the words again.
#include <array>
#include <span>
#include <string_view>

namespace vaz {

inline constexpr std::array<std::string_view, 16> CLASSES{
    "WAR", "CLR", "PAL", "RNG", "SHD", "DRU", "MNK", "BRD",
    "ROG", "SHM", "NEC", "WIZ", "MAG", "ENC", "BST", "BER",
};

struct RaceCode {
  std::string_view name;
  std::string_view code;
};

inline constexpr std::array<RaceCode, 15> RACE_CODES{{
    {"Ogre", "OGR"},
    {"Dwarf", "DWF"},
    {"Gnome", "GNM"},
    {"Human", "HUM"},
    {"Iksar", "IKS"},
    {"Kerra", "KER"},
    {"Troll", "TRL"},
    {"Froglok", "FRG"},
    {"Dark Elf", "DEF"},
    {"Half Elf", "HEF"},
    {"Halfling", "HFL"},
    {"High Elf", "HIE"},
    {"Wood Elf", "ELF"},
    {"Barbarian", "BAR"},
    {"Erudite", "ERU"},
}};

inline constexpr std::string_view UNKNOWN_RACE = "UNKNOWN_RACE";

// The code of a full race name, matched exactly and case-sensitively: "dark elf" is not Dark Elf.
constexpr std::string_view race_code(std::string_view name) {
  for (const auto& race : RACE_CODES) {
    if (race.name == name) return race.code;
  }
  return UNKNOWN_RACE;
}

inline constexpr std::array<std::string_view, 23> SLOT_ORDER{
    "EAR1",   "HEAD",   "FACE",  "EAR2",  "NECK",    "SHOULDERS", "ARMS",    "BACK",
    "WRIST1", "WRIST2", "RANGE", "HANDS", "PRIMARY", "SECONDARY", "FINGER1", "FINGER2",
    "CHEST",  "LEGS",   "FEET",  "WAIST", "AMMO",    "ANY1",      "ANY2",
};

// The paperdoll's four display rows, top to bottom.
namespace paperdoll_rows {
inline constexpr std::array<std::string_view, 5> HEAD{"EAR1", "NECK", "FACE", "HEAD", "EAR2"};
inline constexpr std::array<std::string_view, 6> HANDS{"FINGER1", "WRIST1", "ARMS",
                                                       "HANDS",   "WRIST2", "FINGER2"};
inline constexpr std::array<std::string_view, 6> BODY{"SHOULDERS", "CHEST", "BACK",
                                                      "WAIST",     "LEGS",  "FEET"};
inline constexpr std::array<std::string_view, 6> WEAPONS{"PRIMARY", "SECONDARY", "RANGE",
                                                         "AMMO",    "ANY1",      "ANY2"};
}  // namespace paperdoll_rows

inline constexpr std::array<std::span<const std::string_view>, 4> PAPERDOLL_GROUPS{
    paperdoll_rows::HEAD, paperdoll_rows::HANDS, paperdoll_rows::BODY, paperdoll_rows::WEAPONS};

inline constexpr std::array<std::string_view, 3> WEAPON_SLOTS{"PRIMARY", "SECONDARY", "RANGE"};

// Pet slots are the player's slot names behind this prefix; player slot keys never carry it.
inline constexpr std::string_view PET_SLOT_PREFIX = "PET_";

inline constexpr std::array<std::string_view, 7> ATTRIBUTE_STATS{"STR", "STA", "AGI", "DEX",
                                                                 "WIS", "INT", "CHA"};
inline constexpr std::array<std::string_view, 6> OTHER_STATS{"AC",  "HP",       "MANA",
                                                             "ATK", "HP REGEN", "MANA REGEN"};
inline constexpr std::array<std::string_view, 5> RESIST_STATS{"SV MAGIC", "SV FIRE", "SV COLD",
                                                              "SV POISON", "SV DISEASE"};

// Some wiki item pages misspell the poison resist; item totals read it as the same stat.
inline constexpr std::string_view MISSPELLED_POISON_STAT = "SV POISION";
constexpr std::string_view canonical_stat_code(std::string_view stored) {
  return stored == MISSPELLED_POISON_STAT ? std::string_view("SV POISON") : stored;
}

// Item effect kinds, which are also the five augment sockets of a slot, in socket order.
inline constexpr std::array<std::string_view, 5> EFFECT_KIND_ORDER{"ORNAMENTATION", "FOCUS",
                                                                   "CLICK", "WORN", "PROC"};

struct EffectKindLabel {
  std::string_view kind;
  std::string_view label;
};

inline constexpr std::array<EffectKindLabel, 4> EFFECT_KIND_LABELS{{
    {"CLICK", "Click Effect"},
    {"FOCUS", "Focus Effect"},
    {"PROC", "Combat Effect"},
    {"WORN", "Worn Effect"},
}};

inline constexpr std::string_view GENERIC_EFFECT_LABEL = "Effect";

// Exact and case-sensitive; ornamentations and unknown kinds share the generic label.
constexpr std::string_view effect_kind_label(std::string_view kind) {
  for (const auto& entry : EFFECT_KIND_LABELS) {
    if (entry.kind == kind) return entry.label;
  }
  return GENERIC_EFFECT_LABEL;
}

inline constexpr std::array<std::string_view, 12> ERA_ORDER{
    "Classic", "Fear",           "Hate",        "Sky",     "Temple",         "Paineel",
    "Kunark",  "Chardok Revamp", "Epic Quests", "Velious", "FearHateRevamp", "Vazlore Only",
};

// A new build's eras. Hole, Stonebrunt and Warrens are enabled by default although the era picker
// does not list them.
inline constexpr std::array<std::string_view, 10> DEFAULT_ERAS{
    "Classic",    "Fear",   "Hate",    "Hole",    "Sky",
    "Stonebrunt", "Temple", "Warrens", "Paineel", "Vazlore Only",
};

// How far a stored game rule has been checked.
inline constexpr std::array<std::string_view, 6> VERIFICATION_STATUSES{
    "WIKI_CONFIRMED",  "PARTIALLY_VERIFIED", "NEEDS_INGAME_TEST",
    "MANUAL_OVERRIDE", "LEGACY_QV_DATA",     "VERIFIED_INGAME",
};

// Where a member of a buff line comes from.
inline constexpr std::array<std::string_view, 5> BUFF_SOURCE_KINDS{"SPELL", "CLICK", "PROC", "WORN",
                                                                   "CONSUMABLE"};

}  // namespace vaz
