// Items of the large profile, with their side tables, effects and drops.
#include <array>
#include <string>

#include "tools/sample_wiki/large_common.hpp"
#include "tools/sample_wiki/vocabulary.hpp"

namespace vaz::sample_wiki::large {

namespace {

// Generates the large profile's items deterministically. write_large_items opens one writer per
// item table and calls write_item for each index, and each index's own seeded stream drives every
// choice for that item. write_item draws the slot, name and era, then writes the stats, classes,
// slots, races and deity rows. It then asks write_effects for the effect rows and the effect names
// that fill the items row, and last writes the items row and its drops. Only the effect id counter
// is shared between items, so it is passed by reference and keeps rising across the whole run.
constexpr std::array<std::string_view, 20> kStatNames{
    "STR",     "STA",       "AGI",        "DEX",      "WIS",        "INT",      "CHA",
    "HP",      "MANA",      "ATK",        "HP REGEN", "MANA REGEN", "SV MAGIC", "SV FIRE",
    "SV COLD", "SV POISON", "SV DISEASE", "HP",       "STA",        "MANA"};
constexpr std::array<std::string_view, 12> kNouns{"Band",   "Helm",   "Cloak",  "Bracer",
                                                  "Girdle", "Boots",  "Mantle", "Blade",
                                                  "Staff",  "Shield", "Torc",   "Charm"};
constexpr std::array<std::string_view, 8> kSkills{"1H Slashing",  "2H Slashing", "1H Blunt",
                                                  "2H Blunt",     "1H Piercing", "2H Piercing",
                                                  "Hand to Hand", "Archery"};
// write_effects casts the first four positions to EffectKind, so their order decides the kind of
// effect spell; ORNAMENTATION is handled before that cast.
constexpr std::array<std::string_view, 5> kActivation{"FOCUS", "WORN", "CLICK", "PROC",
                                                      "ORNAMENTATION"};
constexpr std::array<std::string_view, 4> kRarities{"common", "uncommon", "rare", "very rare"};
constexpr std::array<std::string_view, 3> kSizes{"SMALL", "MEDIUM", "LARGE"};

// Each column list here fixes the order of the values in the rows written to that table below.
struct Writers {
  TableWriter items, classes, stats, slots, races, deities, effects, drops;
  explicit Writers(Database& db)
      : items(db, "items",
              {"pageid", "name", "slot", "ac", "dmg", "atk_delay", "weapon_skill", "haste_pct",
               "worn_effect", "focus_effect", "click_effect", "era", "required_level",
               "recommended_level", "icon_id", "flags", "weight", "size", "merchant_value"}),
        classes(db, "item_classes", {"pageid", "class"}),
        stats(db, "item_stats", {"pageid", "stat", "value"}),
        slots(db, "item_slots", {"pageid", "slot"}),
        races(db, "item_races", {"pageid", "race"}),
        deities(db, "item_deity", {"pageid", "deity"}),
        effects(db, "item_effect",
                {"id", "pageid", "effect_name", "activation_type", "required_level", "spell_id"}),
        drops(db, "drops", {"item_name", "mob_name", "rarity"}) {}
};

// An effect spell of the wanted kind: effect spells cycle through the four kinds by index.
int effect_spell(SplitMix64& rng, EffectKind kind) {
  // The chosen id lies kind places past a multiple of four from kFirstSpellId: with 400 effect
  // spells there are 100 cycles, and cycle 7 of kind 2 gives kFirstSpellId + 30.
  const int cycles = kEffectSpellCount / 4;
  return kFirstSpellId + static_cast<int>(rng.next() % cycles) * 4 + static_cast<int>(kind);
}

struct Effects {
  std::string worn, focus, click;
};

// Writes zero to two item_effect rows and returns the names of the first WORN, FOCUS and CLICK
// effects; each row takes the next effect_id, so ids stay unique across all items.
Effects write_effects(Writers& w, SplitMix64& rng, int pageid, const std::string& name,
                      int& effect_id) {
  Effects names;
  // Most items carry no effect; about four in ten carry one, a few carry two.
  const int count = (rng.chance(40) ? 1 : 0) + (rng.chance(5) ? 1 : 0);
  for (int e = 0; e < count; ++e) {
    const int k = static_cast<int>(rng.next() % kActivation.size());
    const std::string_view kind = kActivation[k];
    if (kind == "ORNAMENTATION") {
      // Ornaments have no spell and no level; their name comes from the item's own name.
      w.effects.row({++effect_id, pageid, "Ornament: " + name, kind, nullptr, nullptr});
      continue;
    }
    const int spell = effect_spell(rng, static_cast<EffectKind>(k));
    const std::string effect_name = large_spell_name(spell);
    // A zero level is written as null, not as 0.
    const int level = rng.chance(40) ? rng.between(1, 60) : 0;
    w.effects.row(
        {++effect_id, pageid, effect_name, kind, level ? Value(level) : Value(nullptr), spell});
    // Only the first effect of each kind fills the item's column; PROC effects and repeated kinds
    // still get their own rows.
    if (kind == "WORN" && names.worn.empty()) names.worn = effect_name;
    if (kind == "FOCUS" && names.focus.empty()) names.focus = effect_name;
    if (kind == "CLICK" && names.click.empty()) names.click = effect_name;
  }
  return names;
}

void write_item(Writers& w, int index, int& effect_id) {
  // Seeded by index alone, so item i comes out the same whatever item_count is.
  SplitMix64 rng(0x17E3ull * 6151ull + static_cast<uint64_t>(index));
  const int pageid = kFirstPageId + index;
  const std::string_view slot = kSlotGroups[rng.next() % kSlotGroups.size()];
  const std::string name =
      proper_name(rng) + "'s " + std::string(kNouns[rng.next() % kNouns.size()]);
  const EraInfo& era = kEras[rng.next() % kEras.size()];
  // PRIMARY and RANGE are always weapons, and SECONDARY only when the 40% chance hits; ||
  // short-circuits, so that chance is drawn only for SECONDARY.
  const bool weapon =
      slot == "PRIMARY" || slot == "RANGE" || (slot == "SECONDARY" && rng.chance(40));
  const bool armour =
      !weapon && slot != "EAR" && slot != "NECK" && slot != "FINGER" && slot != "ANY";
  const std::string_view skill =
      weapon ? (slot == "RANGE" ? "Archery" : kSkills[rng.next() % kSkills.size()])
             : std::string_view();
  // Only eras with a positive min_level can give a required level; otherwise 0, which later
  // becomes null.
  const int level = era.min_level > 0 && rng.chance(60) ? era.min_level + rng.between(0, 5) : 0;

  // Stats are drawn with replacement. HP, STA and MANA appear twice in kStatNames, so they come up
  // twice as often, and one item can list a stat more than once.
  for (int s = rng.between(4, 8); s > 0; --s)
    w.stats.row(
        {pageid, kStatNames[rng.next() % kStatNames.size()], rng.between(1, 4 * era.power + 4)});
  // Either one ALL row or one to six class codes, which may repeat.
  if (rng.chance(20)) {
    w.classes.row({pageid, "ALL"});
  } else {
    for (int c = rng.between(1, 6); c > 0; --c)
      w.classes.row({pageid, kClasses[rng.next() % kClasses.size()].code});
  }
  w.slots.row({pageid, slot});
  // The items row keeps PRIMARY while the slots table also lists SECONDARY.
  if (slot == "PRIMARY" && rng.chance(30)) w.slots.row({pageid, "SECONDARY"});
  if (rng.chance(8)) {
    for (int r = rng.between(1, 3); r > 0; --r) {
      const RaceInfo& race = kRaces[rng.next() % kRaces.size()];
      w.races.row({pageid, race.code.empty() || rng.chance(50) ? race.name : race.code});
    }
    if (rng.chance(30)) w.races.row({pageid, "except"});
  }
  if (rng.chance(3)) w.deities.row({pageid, kDeities[rng.next() % kDeities.size()]});
  // Effects must be written before the items row, which needs their names.
  const Effects effects = write_effects(w, rng, pageid, name, effect_id);

  auto text_or_null = [](const std::string& t) { return t.empty() ? Value(nullptr) : Value(t); };
  // Some item pages write the possessive with a backtick; the drop table always with an apostrophe.
  std::string page_name = name;
  // Indexes 0, 40, 80 and so on change the first apostrophe; name always holds the one added
  // above, so find cannot miss.
  if (index % 40 == 0) page_name[page_name.find('\'')] = '`';
  // ac is set only for armour, and damage and delay only for weapons. The recommended level is the
  // required level plus five, weight is drawn in tenths, and an unflagged item gets an empty
  // string rather than null.
  w.items.row(
      {pageid, page_name, slot, armour ? Value(rng.between(1, 5 * era.power)) : Value(nullptr),
       weapon ? Value(rng.between(4, 12 * era.power)) : Value(nullptr),
       weapon ? Value(rng.between(18, 48)) : Value(nullptr),
       skill.empty() ? Value(nullptr) : Value(skill),
       rng.chance(5) ? Value(rng.between(5, 40)) : Value(nullptr), text_or_null(effects.worn),
       text_or_null(effects.focus), text_or_null(effects.click), era.name,
       level ? Value(level) : Value(nullptr), level ? Value(level + 5) : Value(nullptr),
       1 + static_cast<int>(rng.next() % kItemIconCount), rng.chance(70) ? "MAGIC ITEM" : "",
       rng.between(1, 200) / 10.0, kSizes[rng.next() % kSizes.size()],
       std::to_string(rng.between(1, 90)) + "pp"});
  // Drops use name, not page_name, so items whose pages use a backtick keep an apostrophe here; a
  // draw of zero writes no drops.
  for (int d = rng.between(0, 3); d > 0; --d)
    w.drops.row({name, large_mob_name(static_cast<int>(rng.next() % kMobCount)),
                 kRarities[rng.next() % kRarities.size()]});
}

}  // namespace

void write_large_items(Database& db, int item_count) {
  Writers w(db);
  int effect_id = 0;
  for (int i = 0; i < item_count; ++i) write_item(w, i, effect_id);
}

}  // namespace vaz::sample_wiki::large
