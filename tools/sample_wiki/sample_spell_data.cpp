// Spells, buff lines and pet summons of the sample world. Every name is invented.
#include <array>

#include "tools/sample_wiki/sample_data.hpp"

namespace vaz::sample_wiki {

namespace {

constexpr std::array<BuffLineDef, 28> kLines{{
    {1, "Stamina Ward", "BUFF", "Stamina", 4, 0},
    {2, "Strength of the Wilds", "BUFF", "Strength", 5, 0},
    {3, "Fleetness", "BUFF", "Agility", 6, 0},
    {4, "Steady Hands", "BUFF", "Dexterity", 7, 0},
    {5, "Insight", "BUFF", "Wisdom", 8, 0},
    {6, "Keen Mind", "BUFF", "Intelligence", 9, 0},
    {7, "Allure", "BUFF", "Charisma", 10, 0},
    {8, "Barkskin", "BUFF", "AC", 1, 0},
    {9, "Vitality", "BUFF", "HP", 2, 0},
    {10, "Mana Wellspring", "BUFF", "Mana", 3, 0},
    {11, "Battle Fury", "BUFF", "Attack", 11, 0},
    {12, "Renewal", "BUFF", "HP Regeneration", 12, 0},
    {13, "Serenity", "BUFF", "Mana Regeneration", 12, 0},
    {14, "Quickening", "BUFF", "Haste", 2, 0},
    {15, "Emberguard", "BUFF", "Fire Resistance", 3, 0},
    {16, "Frostguard", "BUFF", "Cold", 4, 0},
    {17, "Spellward", "BUFF", "Magic Resistance", 5, 0},
    {18, "Venomguard", "BUFF", "Poison", 6, 0},
    {19, "Plagueguard", "BUFF", "Disease Resistance", 7, 0},
    {20, "Fortitude of the Pack", "BUFF", "Stamina (group)", 4, 0},
    {21, "Wind Step", "BUFF", "Movement Speed", 1, 0},
    {22, "Thorn Shield", "BUFF", "", 0, 0},
    {23, "Anthem of Valor", "SONG", "Attack", 0, 1},
    {24, "Hymn of Mending", "SONG", "HP Regeneration", 0, 2},
    {25, "Pet Quickening", "PET_SEED", "Haste", 2, 0},
    {26, "Pet Vigor", "PET_SEED", "HP", 1, 0},
    {27, "Pet Hardening", "PET_SEED", "AC", 3, 0},
    {28, "Cantor's Resolve", "SONG", "Mana Regeneration", 0, 3},
}};

// {id, name, role, target, class levels, effects, lines, duration, mana, cast ms, recast ms,
//  era, icon, flags, client focus data, page title}
constexpr auto kSpells = std::to_array<SpellDef>({
    // Attribute buffs, several ranks per line.
    {1001, "Hardy Spirit", "BUFF", "Single", "SHM:9 BST:19", "STA=8", "1", "27 min", 30, 2500, 1500, "Classic", 11},
    {1002, "Oaken Vigor", "BUFF", "Single", "SHM:24 BST:34 RNG:39", "STA=16", "1", "36 min", 70, 3000, 1500, "Classic", 11},
    {1003, "Stonebound Fortitude", "BUFF", "Single", "SHM:44 BST:54", "STA=28", "1", "1 hr", 125, 3500, 1500, "Kunark", 11},
    {1004, "Titan's Endurance", "BUFF", "Single", "SHM:58", "STA=40", "1", "1 hr 30 min", 190, 4000, 1500, "Velious", 12},
    {1010, "Wolfblood", "BUFF", "Single", "SHM:1 BST:14", "STR=8", "2", "27 min", 20, 2500, 1500, "Classic", 13},
    {1011, "Bearblood", "BUFF", "Single", "SHM:24 BST:34", "STR=18", "2", "36 min", 80, 3000, 1500, "Classic", 13},
    {1012, "Primal Might", "BUFF", "Single", "SHM:49 BST:59", "STR=30", "2", "1 hr", 150, 3500, 1500, "Kunark", 13},
    {1020, "Feather Step", "BUFF", "Single", "SHM:4 BST:19", "AGI=8", "3", "27 min", 20, 2500, 1500, "Classic", 14},
    {1021, "Catlike Grace", "BUFF", "Single", "SHM:34 BST:44", "AGI=20", "3", "36 min", 90, 3000, 1500, "Hate", 14},
    {1022, "Windrunner's Poise", "BUFF", "Single", "SHM:53", "AGI=32", "3", "1 hr", 140, 3500, 1500, "Velious", 14},
    {1030, "Nimble Fingers", "BUFF", "Single", "SHM:19", "DEX=10", "4", "27 min", 40, 2500, 1500, "Classic", 15},
    {1031, "Deft Touch", "BUFF", "Single", "SHM:39 BST:49", "DEX=22", "4", "36 min", 100, 3000, 1500, "Fear", 15},
    {1040, "Sage's Counsel", "BUFF", "Single", "DRU:19 CLR:24", "WIS=10", "5", "27 min", 40, 2500, 1500, "Classic", 16},
    {1041, "Owl's Insight", "BUFF", "Single", "DRU:44 CLR:49", "WIS=22", "5", "36 min", 110, 3000, 1500, "Sky", 16},
    {1050, "Quickened Thought", "BUFF", "Single", "ENC:12", "INT=10", "6", "27 min", 40, 2500, 1500, "Classic", 17},
    {1051, "Brilliance of Ages", "BUFF", "Single", "ENC:39 MAG:44", "INT=24", "6", "36 min", 110, 3000, 1500, "Temple", 17},
    {1060, "Silver Tongue", "BUFF", "Single", "ENC:4 BRD:12", "CHA=10", "7", "27 min", 25, 2500, 1500, "Classic", 18},
    {1061, "Radiant Presence", "BUFF", "Single", "ENC:34 SHM:29", "CHA=20", "7", "36 min", 90, 3000, 1500, "Paineel", 18},
    // Armour and hit points, with combination buffs filling two and three lines at once.
    {1070, "Bark Hide", "BUFF", "Single", "DRU:1* RNG:9", "AC=6", "8", "27 min", 10, 2000, 1500, "Classic", 19},
    {1071, "Ironbark", "BUFF", "Single", "DRU:24 RNG:34", "AC=18", "8", "36 min", 75, 3000, 1500, "Classic", 19},
    {1072, "Heartwood Skin", "BUFF", "Single", "DRU:49 RNG:54", "AC=30", "8", "1 hr", 150, 3500, 1500, "Kunark", 19},
    {1073, "Shield of Dawn", "BUFF", "Single", "CLR:19 PAL:30", "AC=14", "8", "36 min", 60, 3000, 1500, "Classic", 20},
    {1074, "Shadow Veil", "BUFF", "Self", "SHD:30 NEC:24", "AC=16", "8", "45 min", 50, 2500, 1500, "Fear", 21},
    {1080, "Minor Vigor", "BUFF", "Single", "CLR:1* PAL:9", "HP=30", "9", "27 min", 15, 2000, 1500, "Classic", 22},
    {1081, "Valor", "BUFF", "Single", "CLR:19 PAL:39", "HP=120", "9", "36 min", 80, 3000, 1500, "Classic", 22},
    {1082, "Resolve of the Faithful", "BUFF", "Single", "CLR:44 PAL:55", "HP=300", "9", "1 hr", 180, 4000, 1500, "Kunark", 22},
    {1083, "Aegis of Ironbark", "BUFF", "Single", "DRU:54 CLR:56", "HP=360 AC=28", "8 9", "1 hr 30 min", 260, 5000, 1500, "Velious", 23},
    {1084, "Wardens' Triad", "BUFF", "Group v1", "RNG:55", "HP=150 AC=15 ATK=25", "8 9 11", "1 hr", 240, 4500, 6000, "Velious", 24},
    {1085, "Knight's Bulwark", "BUFF", "Self", "PAL:20", "HP=80", "9", "45 min", 60, 2500, 1500, "Hate", 21},
    {1090, "Wellspring", "BUFF", "Single", "MAG:29 ENC:34", "MANA=60", "10", "36 min", 90, 3000, 1500, "Hole", 25},
    {1091, "Deep Wellspring", "BUFF", "Single", "MAG:52", "MANA=140", "10", "1 hr", 170, 3500, 1500, "Vazlore Only", 25},
    {1100, "Battle Cry", "BUFF", "Single", "SHM:14 BST:24", "ATK=15", "11", "27 min", 40, 2500, 1500, "Classic", 26},
    {1101, "War Chant", "BUFF", "Single", "BST:39 SHM:44", "ATK=30", "11", "36 min", 90, 3000, 1500, "Stonebrunt", 26},
    {1102, "Savage Fury", "BUFF", "Single", "BST:54 RNG:56", "ATK=45", "11", "1 hr", 160, 3500, 1500, "Velious", 26},
    // Regeneration, named for the "per tick" wording the regen mapping looks for.
    {1110, "Mending Breeze", "BUFF", "Single", "DRU:9 SHM:9", "HPT=3", "12", "3 min 36 sec", 40, 2500, 1500, "Classic", 27},
    {1111, "Regrowth", "BUFF", "Single", "DRU:34 SHM:39", "HPT=8", "12", "6 min", 120, 3000, 1500, "Warrens", 27},
    {1112, "Verdant Renewal", "BUFF", "Group v2", "DRU:54", "HPT=16", "12", "6 min", 260, 4000, 6000, "Velious", 27},
    {1120, "Calm Waters", "BUFF", "Single", "ENC:14", "MPT=2", "13", "18 min", 50, 3000, 1500, "Classic", 28},
    {1121, "Still Mind", "BUFF", "Single", "ENC:29", "MPT=4", "13", "24 min", 110, 3500, 1500, "Fear", 28},
    {1122, "Serene Tide", "BUFF", "Group v2", "ENC:54", "MPT=8", "13", "30 min", 280, 4500, 6000, "FearHateRevamp", 28},
    {1130, "Quicken", "BUFF", "Single", "ENC:14 SHM:24", "HASTE=20", "14", "12 min", 60, 3000, 1500, "Classic", 29},
    {1131, "Swift Current", "BUFF", "Single", "ENC:29 SHM:44", "HASTE=35", "14", "18 min", 120, 3500, 1500, "Temple", 29},
    {1132, "Lightning Reflexes", "BUFF", "Single", "ENC:49", "HASTE=55", "14", "24 min", 200, 4000, 1500, "Chardok Revamp", 29},
    {1133, "Dance of Blades", "BUFF", "Group v2", "BRD:20", "HASTE=25", "14", "18 sec", 0, 3000, -1, "Classic", 30, kSong},
    // Resists; the prismatic ward fills two lines and loses to the single wards at high level.
    {1140, "Fireward", "BUFF", "Single", "DRU:9 SHM:14", "FR=15", "15", "36 min", 30, 2500, 1500, "Classic", 31},
    {1141, "Cinderguard", "BUFF", "Single", "DRU:39 SHM:44", "FR=40", "15", "1 hr", 110, 3000, 1500, "Sky", 31},
    {1142, "Frostward", "BUFF", "Single", "DRU:14 SHM:19", "CR=15", "16", "36 min", 30, 2500, 1500, "Classic", 32},
    {1143, "Rime Shroud", "BUFF", "Single", "DRU:44", "CR=40", "16", "1 hr", 110, 3000, 1500, "Velious", 32},
    {1144, "Prismatic Ward", "BUFF", "Single", "DRU:49", "FR=25 CR=25", "15 16", "1 hr", 150, 3500, 1500, "Velious", 33},
    {1145, "Magicward", "BUFF", "Single", "ENC:14 CLR:19", "MR=15", "17", "36 min", 30, 2500, 1500, "Classic", 34},
    {1146, "Venomward", "BUFF", "Single", "SHM:19 DRU:24", "PR=20", "18", "36 min", 40, 2500, 1500, "Classic", 35},
    {1147, "Plagueward", "BUFF", "Single", "SHM:24 CLR:29", "DR=20", "19", "36 min", 40, 2500, 1500, "Classic", 36},
    {1150, "Fortitude of the Pack", "BUFF", "Group v2", "SHM:39 BST:49", "STA=20", "20", "1 hr", 200, 4500, 6000, "Hole", 37},
    {1160, "Wind Step", "BUFF", "Group v1", "DRU:9 RNG:14 SHM:9", "MOVE=30", "21", "36 min", 40, 3000, 1500, "Classic", 38},
    {1170, "Thornskin", "BUFF", "Single", "DRU:9 MAG:9", "DS=8", "22", "12 min", 35, 2500, 1500, "Classic", 39},
    {1171, "Briarskin", "BUFF", "Single", "DRU:39 MAG:39", "DS=24", "22", "18 min", 100, 3000, 1500, "Kunark", 39},
    // Songs: their instrument-scaled value differs from the base value.
    {1180, "Anthem of Valor", "BUFF", "Group v2", "BRD:10", "ATK=20", "23", "18 sec", 0, 3000, -1, "Classic", 40, kSong},
    {1181, "Anthem of the Vanguard", "BUFF", "Group v2", "BRD:40", "ATK=40", "23", "18 sec", 0, 3000, -1, "Kunark", 40, kSong},
    {1190, "Hymn of Mending", "BUFF", "Group v2", "BRD:6", "HPT=2", "24", "18 sec", 0, 3000, -1, "Classic", 41, kSong},
    {1191, "Hymn of Restoration", "BUFF", "Group v2", "BRD:34", "HPT=6", "24", "18 sec", 0, 3000, -1, "Fear", 41, kSong},
    {1195, "Cantor's Calm", "BUFF", "Group v2", "BRD:24", "MPT=2", "28", "18 sec", 0, 3000, -1, "Hate", 42, kSong},
    // Pet buffs, read only in the pet's buff lines.
    {1200, "Spur Companion", "PET_BUFF", "Pet", "BST:29 MAG:24", "HASTE=20", "25", "12 min", 60, 3000, 1500, "Classic", 43},
    {1201, "Feral Frenzy", "PET_BUFF", "Pet", "BST:49", "HASTE=40", "25", "18 min", 150, 3500, 1500, "Kunark", 43},
    {1210, "Bolster Minion", "PET_BUFF", "Pet", "NEC:19 MAG:19 SHD:39", "HP=200", "26", "36 min", 80, 3000, 1500, "Classic", 44},
    {1211, "Dread Sinew", "PET_BUFF", "Pet", "NEC:44", "HP=500", "26", "1 hr", 180, 3500, 1500, "Temple", 44},
    {1220, "Shell of Stone", "PET_BUFF", "Pet", "MAG:14 BST:24", "AC=15", "27", "36 min", 50, 3000, 1500, "Classic", 45},

    // Effects carried by items: focus, worn, click and proc spells.
    {2001, "Improved Damage I", "", "Self", "", "FOCUS=5", "", "", -1, -1, -1, "Classic", 0, kNoDescription, "124:5:0 134:20:10 138:0:0"},
    {2002, "Improved Damage II", "", "Self", "", "FOCUS=10", "", "", -1, -1, -1, "Kunark", 0, 0, "124:10:0 134:40:10 138:0:0"},
    {2003, "Improved Damage III", "", "Self", "", "FOCUS=15", "", "", -1, -1, -1, "Velious", 0, 0, "124:-12:-15 134:60:5 138:0:0"},
    {2004, "Improved Healing II", "", "Self", "", "FOCUS=10", "", "", -1, -1, -1, "Temple", 0, 0, "125:10:0 134:45:5 138:1:0"},
    {2005, "Spell Haste III", "", "Self", "", "FOCUS=15", "", "", -1, -1, -1, "Velious", 0, kNoDescription, "127:15:0 134:60:5"},
    {2006, "Extended Enhancement I", "", "Self", "", "FOCUS=10", "", "", -1, -1, -1, "Classic", 0, kNoDescription, "128:10:0 138:1:0 140:10:0"},
    {2007, "Extended Range II", "", "Self", "", "FOCUS=15", "", "", -1, -1, -1, "Hate", 0, 0, "129:15:0"},
    {2008, "Reagent Conservation I", "", "Self", "", "FOCUS=20", "", "", -1, -1, -1, "Classic", 0, kNoDescription, "131:20:0"},
    {2009, "Mana Preservation III", "", "Self", "", "FOCUS=15", "", "", -1, -1, -1, "FearHateRevamp", 0, 0, "132:15:0 134:60:5 141:20:0"},
    {2010, "Minion of the Hollow Court", "", "Self", "", "FOCUS=10", "", "", -1, -1, -1, "Paineel", 0, 0, "126:10:0"},
    {2011, "Servant of Ash", "", "Self", "", "FOCUS=5", "", "", -1, -1, -1, "Fear", 0, 0, "130:5:0"},
    {2012, "Burning Affliction I", "", "Self", "", "FOCUS=8", "", "", -1, -1, -1, "Classic", 0, kNoDescription, "124:8:0 138:0:0 140:1:0 142:10:0"},
    {2013, "Emberheart Focus IV", "", "Self", "", "FOCUS=20", "", "", -1, -1, -1, "Vazlore Only", 0, 0, "124:20:25"},
    {2014, "Affliction Haste II", "", "Self", "", "FOCUS=10", "", "", -1, -1, -1, "Sky", 0, 0, "127:10:0 138:0:0 134:253:3"},
    {2101, "Worn Fortitude", "", "Self", "", "STA=10 HP=25", "1", "", -1, -1, -1, "Classic", 46},
    {2102, "Worn Might", "", "Self", "", "STR=12 ATK=10", "", "", -1, -1, -1, "Classic", 47},
    {2103, "Worn Clarity", "", "Self", "", "MPT=1", "", "", -1, -1, -1, "Hate", 48},
    {2104, "Lesser Regeneration", "", "Self", "", "HPT=2", "", "", -1, -1, -1, "Classic", 49},
    {2105, "Mana Regen Aura", "", "Self", "", "MPT=2", "", "", -1, -1, -1, "Sky", 48},
    {2106, "Worn Warding", "", "Self", "", "AC=8 MR=10", "", "", -1, -1, -1, "Kunark", 50},
    {2201, "Gleaming Aegis", "BUFF", "Self", "", "AC=12 HP=50", "8", "20 min", 0, 3000, 600000, "Classic", 51},
    {2202, "Draught of Vigor", "BUFF", "Self", "", "STA=15", "1", "30 min", 0, 1000, -1, "Classic", 52},
    {2203, "Ember Flare", "DAMAGE", "Single", "", "DD=60", "", "", 0, 500, 30000, "Classic", 53, kDetrimental},
    {2204, "Featherfall", "UTILITY", "Self", "", "LEV=1", "", "20 min", 0, 1000, -1, "Sky", 54},
    {2205, "Surge of Swiftness", "BUFF", "Self", "", "HASTE=25", "14", "3 min", 0, 0, 300000, "Kunark", 55},
    {2301, "Elixir of the Bear", "BUFF", "Self", "", "STR=20", "2", "1 hr", 0, 1000, -1, "Classic", 56},
    {2302, "Tonic of Focus", "BUFF", "Self", "", "MPT=3", "13", "30 min", 0, 1000, -1, "Hate", 57},
    {2401, "Searing Strike", "DAMAGE", "Single", "", "DD=85", "", "", 0, 0, -1, "Velious", 58, kDetrimental},
    {2402, "Venom Bite", "DAMAGE", "Single", "", "DOT=12", "", "42 sec", 0, 0, -1, "Warrens", 59, kDetrimental},
    {2403, "Battle Rush", "BUFF", "Self", "", "ATK=20", "11", "1 min", 0, 0, -1, "Paineel", 60},
    {2404, "Chilling Touch", "CONTROL", "Single", "", "SNARE=25", "", "24 sec", 0, 0, -1, "Velious", 61, kDetrimental},

    // Pet summons.
    {3001, "Kindle Ember Servant", "PET_SUMMON", "Self", "MAG:4", "PET=1", "", "Permanent", 40, 6000, -1, "Classic", 62},
    {3002, "Call Earthen Guardian", "PET_SUMMON", "Self", "MAG:24", "PET=1", "", "Permanent", 180, 8000, -1, "Classic", 63},
    {3003, "Call Tidecaller", "PET_SUMMON", "Self", "MAG:39", "PET=1", "", "Permanent", 300, 9000, -1, "Kunark", 64},
    {3004, "Raise Bone Thrall", "PET_SUMMON", "Self", "NEC:1*", "PET=1", "", "Permanent", 20, 6000, -1, "Classic", 65},
    {3005, "Raise Gravewalker", "PET_SUMMON", "Self", "NEC:34 SHD:44", "PET=1", "", "Permanent", 260, 9000, -1, "Fear", 65},
    {3006, "Bind Spirit Wolf", "PET_SUMMON", "Self", "BST:9", "PET=1", "", "Permanent", 60, 6000, -1, "Classic", 66},
    {3007, "Bind Dire Warder", "PET_SUMMON", "Self", "BST:49", "PET=1", "", "Permanent", 320, 9000, -1, "Kunark", 66},
    {3008, "Animate Blade", "PET_SUMMON", "Self", "ENC:16", "PET=1", "", "Permanent", 90, 7000, -1, "Classic", 67},
    {3009, "Summon Shade", "PET_SUMMON", "Self", "SHD:22", "PET=1", "", "Permanent", 150, 8000, -1, "Hate", 68},
    {3010, "Call of the Wildwood", "PET_SUMMON", "Self", "DRU:49 RNG:58", "PET=1", "", "Permanent", 350, 9000, -1, "Velious", 69},

    // Damage, healing, control and utility.
    {4001, "Ember Bolt", "DAMAGE", "Single", "WIZ:1* MAG:4", "DD=12", "", "", 8, 1500, 1500, "Classic", 70, kDetrimental},
    {4002, "Searing Lance", "DAMAGE", "Single", "WIZ:24 MAG:29", "DD=180", "", "", 90, 3000, 1500, "Classic", 71, kDetrimental, {}, "Searing Lance (Wizard)"},
    {4003, "Frost Shard", "DAMAGE", "Single", "WIZ:8", "DD=40", "", "", 25, -1, 1500, "Classic", 72, kDetrimental},
    {4004, "Starfall", "DAMAGE", "Single", "WIZ:49", "DD=620", "", "", 320, -1, 6000, "Kunark", 73, kDetrimental},
    {4005, "Blight", "DAMAGE", "Single", "NEC:9 SHD:14", "DOT=6", "", "36 sec", 30, 2500, 1500, "Classic", 74, kDetrimental},
    {4006, "Soul Rot", "DAMAGE", "Single", "NEC:39", "DOT=40", "", "54 sec", 180, 3000, 1500, "Temple", 74, kDetrimental},
    {4007, "Smite", "DAMAGE", "Single", "CLR:5 PAL:19", "DD=30", "", "", 20, 2500, 1500, "Classic", 75, kDetrimental},
    {4008, "Thornlash", "DAMAGE", "Single", "DRU:14 RNG:24", "DD=70", "", "", 45, 2500, 1500, "Classic", 76, kDetrimental},
    {4009, "Spirit Strike", "DAMAGE", "Single", "SHM:4 BST:14", "DD=20", "", "", 15, 2000, 1500, "Classic", 77, kDetrimental},
    {4010, "Shadow Spike", "DAMAGE", "Single", "SHD:14", "DD=45", "", "", 30, 2500, 1500, "Hate", 78, kDetrimental},
    {4011, "Chant of Embers", "DAMAGE", "Targeted AE", "BRD:12", "DOT=8", "", "18 sec", 0, 3000, -1, "Classic", 79, kDetrimental | kSong},
    {4020, "Soothe Wounds", "HEAL", "Single", "CLR:1* DRU:1 SHM:1 PAL:9 RNG:9 BST:9", "HEAL=20", "", "", 10, 1500, 1500, "Classic", 80},
    {4021, "Mend Flesh", "HEAL", "Single", "CLR:14 DRU:19 SHM:19 PAL:29", "HEAL=150", "", "", 60, 3000, 1500, "Classic", 80},
    {4022, "Greater Mending", "HEAL", "Single", "CLR:34 DRU:39 SHM:39", "HEAL=600", "", "", 200, 3500, 1500, "Fear", 81},
    {4023, "Radiant Renewal", "HEAL", "Single", "CLR:54", "HEAL=1400", "", "", 400, 4000, 1500, "Velious", 82, 0, {}, "Radiant Renewal (Cleric)"},
    {4024, "Healing Rain", "HEAL", "Group v2", "DRU:44", "HEAL=500", "", "", 420, 4500, 12000, "Kunark", 83},
    {4030, "Lull", "CONTROL", "Single", "ENC:1 BRD:8", "CALM=25", "", "", 10, 2000, 1500, "Classic", 84, kDetrimental},
    {4031, "Enthrall", "CONTROL", "Single", "ENC:14", "MEZ=30", "", "24 sec", 40, 2500, 1500, "Classic", 85, kDetrimental},
    {4032, "Root of Ages", "CONTROL", "Single", "DRU:4 RNG:9 SHM:14", "ROOT=1", "", "48 sec", 20, 2000, 1500, "Classic", 86, kDetrimental},
    {4033, "Snaring Vines", "CONTROL", "Single", "DRU:9 RNG:14", "SNARE=40", "", "1 min 12 sec", 25, 2000, 1500, "Classic", 87, kDetrimental},
    {4034, "Stunning Blow", "CONTROL", "Single", "CLR:9 PAL:14", "STUN=2", "", "", 25, 1000, 6000, "Classic", 88, kDetrimental},
    {4040, "Homeward Step", "UTILITY", "Self", "CLR:4 DRU:4 SHM:4 NEC:4 WIZ:4 MAG:4 ENC:4", "GATE=1", "", "", 70, 5000, -1, "Classic", 89},
    {4041, "Veil of Sight", "UTILITY", "Single", "ENC:4 WIZ:4 SHM:9", "SEEINV=1", "", "27 min", 10, 2000, 1500, "Classic", 90},
    {4042, "Drifting Step", "UTILITY", "Single", "DRU:14 SHM:14 WIZ:24", "LEV=1", "", "27 min", 25, 2000, 1500, "Classic", 54},
    {4043, "Summon Waybread", "UTILITY", "Self", "MAG:1*", "FOOD=1", "", "", 5, 1500, -1, "Classic", 91},
    {4050, "Drake's Breath", "DAMAGE", "Frontal AE", "WIZ:30", "DD=900", "", "", 0, 1000, 30000, "Kunark", 92, kDetrimental | kNpcOnly},
    // Two spells whose names differ only by a backtick and an apostrophe: one name key.
    {4070, "Vaelen`s Ward", "BUFF", "Self", "ENC:20", "RUNE=150", "", "1 hr", 90, 3500, 1500, "Hate", 93},
    {4071, "Vaelen's Ward", "BUFF", "Self", "ENC:44", "RUNE=400", "", "1 hr", 200, 4000, 1500, "Velious", 93},
});

// Buff members that come from consumables rather than item effects: line, spell id, raw name,
// source items and value. The first two name spells 2301 and 2302, which have no class levels and
// whose amounts (STR=20, MPT=3) match the values here. Item effects naming these ids are skipped,
// so each appears once, as a CONSUMABLE member. Honeyed Mead has spell id 0, so its member has a
// NULL spell id and no spell_buff_line link. Because 0 joins the skip set, item effect words
// yielding spell id 0 are skipped too.
constexpr std::array<ConsumableDef, 3> kConsumables{{
    {2, 2301, "Elixir of the Bear", "Elixir of the Bear", 20},
    {13, 2302, "Tonic of Focus", "Tonic of Focus", 3},
    {7, 0, "Honeyed Mead", "Flagon of Honeyed Mead", 8},
}};

// One row per summon spell, 3001 to 3010 in spell table order. Pet classes are slash-separated
// codes such as "WAR/BST", and 0 or empty text marks an unknown number or classes. Rows 3003, 3005
// and 3007 have gaps that the estimate rows for the same spells fill: 3003 lacks everything, 3005
// has only hit points, and 3007 has numbers but no classes. Row 3008 knows nothing and has no
// estimate row.
constexpr std::array<PetSummonDef, 10> kPets{{
    {3001, "WAR", 6, 90, 8},
    {3002, "WAR", 24, 900, 30},
    {3003, "WAR/BST", 0, 0, 0},   // filled from the estimates
    {3004, "WAR", 4, 60, 6},
    {3005, "ROG", 0, 1100, 0},    // level and hit from an estimate without a confidence text
    {3006, "MNK/BST", 10, 150, 12},
    {3007, "", 44, 2400, 55},     // the estimate brings only the classes
    {3008, "", 0, 0, 0},          // nothing known, no estimate
    {3009, "WAR", 20, 500, 20},
    {3010, "WAR", 44, 2600, 52},
}};

// Estimated pet numbers keyed by spell id, with 0 or empty text for none. Three rows match summon
// rows, and the fourth names 4001, Ember Bolt, a damage spell with no summon row. The 3005 row has
// level and hit but no hit points, classes or confidence text, the reverse of its summon row. The
// 3007 row brings only classes and a confidence text.
constexpr std::array<PetEstimateDef, 4> kEstimates{{
    {3003, 38, 1800, 40, "WAR/BST", "research workbook v3"},
    {3005, 32, 0, 34, "", ""},
    {3007, 0, 0, 0, "MNK/BST", "community notes"},
    {4001, 10, 100, 10, "", "stray row for a spell that summons nothing"},
}};

}  // namespace

// Each span views a static table, so it stays valid for the program's lifetime and lists rows in
// table order. Spell order matters, because write_spell_sources gives each class spell the next
// source kind in turn. Inserting a class spell therefore shifts the kinds of every later one, and
// buff members within a line also keep this order. Songs with lines (1133, 1180, 1181, 1190, 1191,
// 1195) get an instrument value. Chant of Embers is a song without lines, so it gets no member.
std::span<const SpellDef> sample_spells() { return kSpells; }
std::span<const BuffLineDef> sample_buff_lines() { return kLines; }
// Read twice by add_item_members: first to collect the spell ids to skip among item effects, then
// to append one CONSUMABLE member per row after the item members.
std::span<const ConsumableDef> sample_consumables() { return kConsumables; }
// Summon rows in spell id order, where 0 and empty values mean unknown. The estimates table holds
// the extra numbers for three of them.
std::span<const PetSummonDef> sample_pet_summons() { return kPets; }
// Estimate rows in table order. One row, for spell 4001, matches no summon row.
std::span<const PetEstimateDef> sample_pet_estimates() { return kEstimates; }

// Among the item-only spells, 2101, 2201, 2202, 2205, 2301, 2302 and 2403 fill buff lines, so they
// are the ones add_item_members can turn into members. Spells 4002 and 4023 have page titles,
// which effect_name uses in place of their names.
const SpellDef* find_sample_spell(int id) {
  // Linear scan in table order, so the first row with the id wins. The returned pointer refers to
  // static storage.
  for (const SpellDef& s : kSpells)
    if (s.id == id) return &s;
  // Returns nullptr for ids absent from the table. add_item_members then skips the key, and
  // effect_name falls back to an ornament name built from the item.
  return nullptr;
}

}  // namespace vaz::sample_wiki
