// Where things come from in the sample world: zones with their mobs, what the mobs drop, and
// how each spell is acquired.
#include <array>
#include <set>
#include <string>

#include "tools/sample_wiki/sample_writers.hpp"
#include "tools/sample_wiki/vocabulary.hpp"
#include "tools/sample_wiki/word_lists.hpp"

namespace vaz::sample_wiki {

namespace {

// The mobs array holds three common mobs followed by the boss. The low field is the base level
// from which write_mobs derives every mob's level.
struct ZoneDef {
  std::string_view era;
  std::string_view zone;
  std::array<std::string_view, 4> mobs;  // the last is the zone's named boss
  int low;                               // level of the zone's common mobs
};

// One zone per era, and drops and spell sources pick a zone by era text. A mob name can recur
// across zones ("a restless shade" appears in two), so mob rows are not unique by name.
constexpr std::array<ZoneDef, 15> kZones{{
    {"Classic",
     "Hollowmere Fen",
     {"a fen lurker", "a mire hound", "a restless shade", "Grubnak the Sodden"},
     4},
    {"Fear",
     "Dreadspire Keep",
     {"a dread sentinel", "a shrieking wraith", "a spire gargoyle", "Lady Vesh the Unquiet"},
     42},
    {"Hate",
     "Halls of Spite",
     {"a spiteful knight", "a bitter acolyte", "a grudge wight", "Malgrave the Embittered"},
     44},
    {"Hole",
     "The Sunken Hollow",
     {"a hollow digger", "a cave crawler", "a restless shade", "Foreman Drusk"},
     30},
    {"Sky",
     "Skyreach Isles",
     {"a sky wyrmling", "an azure sylph", "a gale harpy", "Thunderwing Matriarch"},
     46},
    {"Stonebrunt",
     "Frostpelt Peaks",
     {"a frostpelt kerran", "a mountain yeti", "a snow panther", "Elder Whitemane"},
     25},
    {"Temple",
     "Temple of the Ember Eye",
     {"an ember zealot", "a temple warden", "a cinder priest", "High Pyrelord Ossun"},
     35},
    {"Warrens",
     "The Burrows of Kesh",
     {"a kesh burrower", "a tunnel rat", "a kesh shaman", "Chieftain Gnarltooth"},
     18},
    {"Paineel",
     "Seer's Undercity",
     {"a robed seer", "a mindbound thrall", "an arcane sentry", "Archseer Velloth"},
     38},
    {"Kunark",
     "Scalebreak Jungle",
     {"a scaled raider", "a jungle drake", "a swamp basilisk", "Ssorath the Venomous"},
     40},
    {"Chardok Revamp",
     "Broodwarden Hive",
     {"a brood soldier", "a hive queen's guard", "a chitin drone", "Broodmother Xal"},
     48},
    {"Epic Quests",
     "Vault of Legends",
     {"a vault keeper", "an echo of valor", "a gilded construct", "The Unbroken Champion"},
     50},
    {"Velious",
     "Rimefang Glacier",
     {"a rimefang giant", "a glacier wolf", "an ice revenant", "Jarl Hrothgeir"},
     50},
    {"FearHateRevamp",
     "Nightmare Rift",
     {"a rift horror", "a nightmare steed", "a dread shade", "The Weeping Maw"},
     55},
    {"Vazlore Only",
     "Vazlorn Reaches",
     {"a vazlorn strider", "a reach stalker", "a starlit wisp", "Keeper Ilvanthe"},
     52},
}};

// The empty last entry becomes a NULL rarity. The first drop row cycles through all five entries,
// while the second uses (n + 2) % 4 and so never reaches it.
constexpr std::array<std::string_view, 5> kRarities{"common", "uncommon", "rare", "very rare", ""};

// An era that matches no zone falls back to the first zone, Hollowmere Fen.
const ZoneDef& zone_of_era(std::string_view era) {
  for (const ZoneDef& z : kZones)
    if (z.era == era) return z;
  return kZones.front();
}

Value optional_text(std::string_view v) {
  return v.empty() ? Value(nullptr) : Value(v);
}

// Writes four rows per zone plus one extra wanderer with no zone and no level.
void write_mobs(Database& db) {
  TableWriter mobs(db, "mobs", {"name", "zone", "level"});
  for (const ZoneDef& z : kZones) {
    for (size_t i = 0; i < z.mobs.size(); ++i) {
      // The boss is the last of the four mobs.
      const bool boss = i + 1 == z.mobs.size();
      // Bosses have one level, stored as a number; the others a range of text.
      const std::string range =
          std::to_string(z.low + int(i)) + "-" + std::to_string(z.low + int(i) + 4);
      // The level column mixes numbers and text. With low 4, the common mobs get "4-8", "5-9" and
      // "6-10", and the boss gets the number 12.
      const Value level = boss ? Value(z.low + 8) : Value(range);
      mobs.row({z.mobs[i], z.zone, level});
    }
  }
  // A wanderer seen everywhere and nowhere in particular.
  mobs.row({"a lost wisp", nullptr, nullptr});
}

std::string apostrophes(std::string text) {
  for (char& c : text)
    if (c == '`') c = '\'';
  return text;
}

// n counts only the items that get drop rows, and it drives every choice of mob and rarity below.
void write_drops(Database& db, const std::vector<ItemDef>& items) {
  TableWriter drops(db, "drops", {"item_name", "mob_name", "rarity"});
  size_t n = 0;
  for (const ItemDef& item : items) {
    // Items with no era, and items whose flags are exactly ORNAMENTATION, get no drop rows and do
    // not advance n.
    if (item.era.empty() || item.flags == "ORNAMENTATION") continue;
    const ZoneDef& z = zone_of_era(item.era);
    // The drop table writes backticks of item names as apostrophes.
    const std::string name = apostrophes(item.name);
    // Items with page ids below 1000 drop from the zone boss and always get a second row. Other
    // items cycle through the three common mobs.
    const bool special = item.pageid < 1000;
    drops.row({name, z.mobs[special ? 3 : n % 3], optional_text(kRarities[n % kRarities.size()])});
    // Trace for the first counted item, n = 0. It gets rows from mob 0 (or the boss) as common and
    // from mob 1 as rare. It also gets a row from the peddler as rare and from the lost wisp with
    // no rarity.
    if (special || n % 7 == 0)
      drops.row({name, z.mobs[(n + 1) % 3], optional_text(kRarities[(n + 2) % 4])});
    if (n % 11 == 0) drops.row({name, "a wandering peddler", "rare"});
    if (n % 13 == 0) drops.row({name, "a lost wisp", nullptr});
    ++n;
  }
}

// Each class spell takes the next kind in turn, wrapping after NOTE.
constexpr std::array<std::string_view, 6> kSourceKinds{"VENDOR", "CLASS_VENDOR", "RESEARCH",
                                                       "DROP",   "QUEST",        "NOTE"};

// Looks the code up in kClasses and returns the code itself when no class has it.
std::string_view class_name(std::string_view code) {
  for (const ClassInfo& c : kClasses)
    if (c.code == code) return c.name;
  return code;
}

// Spells without class levels are skipped and do not advance n. A spell's source kind therefore
// depends on how many class spells come before it in the spell table.
void write_spell_sources(Database& db, std::set<std::pair<int, std::string>>& scrolls) {
  TableWriter rows(db, "spell_source",
                   {"id", "spell_id", "source_type", "zone_name", "npc_name", "area", "loc",
                    "class_source", "raw_text"});
  int id = 0, n = 0;
  for (const SpellDef& s : sample_spells()) {
    const auto classes = split_pairs(s.classes, ':');
    if (classes.empty()) continue;
    const ZoneDef& z = zone_of_era(s.era);
    // The first class listed, such as SHM in "SHM:9 BST:19", names the guild for CLASS_VENDOR
    // rows.
    const std::string_view first_class = class_name(classes.front().key);
    const std::string_view kind = kSourceKinds[n++ % kSourceKinds.size()];
    auto add = [&](std::string_view type) {
      if (type == "VENDOR") {
        rows.row({++id, s.id, type, z.zone, "Scribe Olvenna", "Market Row", "+120, -45", nullptr,
                  nullptr});
      } else if (type == "CLASS_VENDOR") {
        rows.row({++id, s.id, type, z.zone, "Guildmaster Tarvyn", "Guild Hall", "-30, +210",
                  std::string(first_class) + " guild", nullptr});
      } else if (type == "RESEARCH") {
        rows.row({++id, s.id, type, nullptr, nullptr, nullptr, nullptr, nullptr,
                  "Research: bind three faded pages at a scribing table"});
      } else if (type == "DROP") {
        rows.row({++id, s.id, type, z.zone, z.mobs[3], nullptr, nullptr, nullptr, nullptr});
        // A drop source also records the spell's scroll as an item that carries the spell.
        scrolls.insert({s.id, "Spell: " + std::string(s.name)});
      } else if (type == "QUEST") {
        rows.row({++id, s.id, type, z.zone, "Elder Thessaly", "Elders' Grove", nullptr, nullptr,
                  "Reward for returning the lost reliquary"});
      } else if (type == "NOTE") {
        rows.row({++id, s.id, type, nullptr, nullptr, nullptr, nullptr, nullptr,
                  "Taught by your guild trainer on reaching the level"});
      } else {
        rows.row({++id, s.id, type, nullptr, nullptr, nullptr, nullptr, nullptr,
                  "source not yet recorded"});
      }
    };
    add(kind);
    // Trace: 1001 is the first class spell (n = 0), so it gets VENDOR, and 1001 % 7 == 0 adds an
    // UNKNOWN row. 1004 is fourth and gets DROP, and 1004 % 4 == 0 adds a VENDOR row.
    if (s.id % 4 == 0 && kind != "VENDOR") add("VENDOR");
    if (s.id % 7 == 0) add("UNKNOWN");
  }
}

}  // namespace

void write_sample_sources(Database& db, const std::vector<ItemDef>& items) {
  write_mobs(db);
  write_drops(db, items);
  // Spell sources run first, so scroll names and item names land in one set. The set is
  // deduplicated and sorted by spell id, then by name.
  std::set<std::pair<int, std::string>> carriers;  // (spell, item name), written sorted
  write_spell_sources(db, carriers);
  for (const ItemDef& item : items) {
    for (std::string_view word : split_words(item.effects)) {
      const size_t colon = word.find(':'), at = word.find('@');
      const int spell_id = to_int(word.substr(colon + 1, at - colon - 1));
      // Spell ids of 0 are left out of the carrier rows.
      if (spell_id > 0) carriers.insert({spell_id, item.name});
    }
  }
  TableWriter rows(db, "spell_item_source", {"spell_id", "item_name"});
  for (const auto& [spell, name] : carriers) rows.row({spell, name});
}

}  // namespace vaz::sample_wiki
