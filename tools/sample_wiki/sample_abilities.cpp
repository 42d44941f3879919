// Alternate abilities, class skills, stances and invocations of the sample world.
#include <array>
#include <string>

#include "tools/sample_wiki/sample_writers.hpp"
#include "tools/sample_wiki/vocabulary.hpp"
#include "tools/sample_wiki/word_lists.hpp"

namespace vaz::sample_wiki {

namespace {

// Writes the sample world's alternate abilities, class skills, stances and invocations from the
// constant tables here. write_sample_abilities numbers the abilities from 101 in table order. It
// writes empty class codes, messages and descriptions as nulls, and a required level of 0 as null.
// Class skills are stored compactly, one string of per-class entries per skill, and write_skill
// expands each string into one row per class.
struct AaDef {
  std::string_view name, category, class_abbr;
  // Equals the number of costs in each entry except Planar Reflexes, whose list is empty.
  int max_rank;
  std::string_view costs;  // JSON array of per-rank costs, null for a cost the data lacks
  // True only when every rank has a cost; each entry below with a null cost or an empty list
  // carries false.
  bool complete;
  int required_level;  // 0 for none
  std::string_view description;
};

// Abilities outside CLASS leave class_abbr empty, which becomes null; ids follow this order, so
// inserting an entry renumbers the ones after it.
constexpr auto kAas = std::to_array<AaDef>({
    {"Mnemonic Retention", "GENERAL", "", 6, "[3,3,4,4,5,5]", true, 51,
     "Each rank opens one more spell gem, up to fourteen."},
    {"Innate Vigor", "GENERAL", "", 5, "[1,2,3,4,5]", true, 0, "Raises stamina by 2 per rank."},
    {"Innate Might", "GENERAL", "", 5, "[1,2,3,4,5]", true, 0, "Raises strength by 2 per rank."},
    {"Innate Agility", "GENERAL", "", 5, "[1,2,3,4,5]", true, 0, "Raises agility by 2 per rank."},
    {"Innate Deftness", "GENERAL", "", 5, "[1,2,3,4,5]", true, 0,
     "Raises dexterity by 2 per rank."},
    {"Innate Insight", "GENERAL", "", 5, "[1,2,3,4,5]", true, 0, "Raises wisdom by 2 per rank."},
    {"Innate Lore", "GENERAL", "", 5, "[1,2,3,4,5]", true, 0, "Raises intelligence by 2 per rank."},
    {"Innate Presence", "GENERAL", "", 5, "[1,2,3,4,5]", true, 0, "Raises charisma by 2 per rank."},
    {"Elemental Hardiness", "GENERAL", "", 3, "[2,4,6]", true, 0,
     "Raises fire, cold and magic resists by 5 per rank."},
    {"Swift Recovery", "GENERAL", "", 3, "[3,null,null]", false, 0,
     "Regenerate hit points faster out of combat."},
    {"Planar Reflexes", "GENERAL", "", 2, "[]", false, 55,
     "Slightly faster reactions; the ranks' costs are not recorded."},
    {"Keen Senses", "GENERAL", "", 1, "[5]", true, 55, "See farther in the dark."},
    {"Channeling Focus", "ARCHETYPE", "", 3, "[2,4,6]", true, 0,
     "Spells are interrupted less often."},
    {"Combat Agility", "ARCHETYPE", "", 3, "[2,4,6]", true, 0, "Avoid more melee blows."},
    {"Combat Stability", "ARCHETYPE", "", 3, "[2,4,6]", true, 0, "Take less melee damage."},
    {"Healing Adept", "ARCHETYPE", "", 3, "[2,4,6]", true, 51, "Healing spells heal more."},
    {"Spell Casting Mastery", "ARCHETYPE", "", 3, "[4,null,8]", false, 55,
     "Fewer fizzles on spells of your level."},
    {"Fleet of Foot", "ARCHETYPE", "", 2, "[3,3]", true, 0, "Run faster."},
    {"Warlord's Resolve", "CLASS", "WAR", 3, "[3,6,9]", true, 51, "More hit points in battle."},
    {"Shield Mastery", "CLASS", "WAR", 2, "[4,8]", true, 0, "Block with a shield more often."},
    {"Divine Resurgence", "CLASS", "CLR", 3, "[3,6,9]", true, 55,
     "Heals land a second time now and then."},
    {"Celestial Grace", "CLASS", "CLR", 2, "[4,8]", true, 0, "Healing costs less mana."},
    {"Hand of Devotion", "CLASS", "PAL", 3, "[3,6,9]", true, 0, "Lay hands heals more."},
    {"Steadfast Oath", "CLASS", "PAL", 2, "[4,null]", false, 0, "Resist being stunned."},
    {"Trueshot Training", "CLASS", "RNG", 3, "[3,6,9]", true, 0, "Arrows hit harder."},
    {"Wildstride", "CLASS", "RNG", 2, "[4,8]", true, 0, "Move faster outdoors."},
    {"Soul Harvest", "CLASS", "SHD", 3, "[3,6,9]", true, 0, "Life taps return more."},
    {"Dread Aura", "CLASS", "SHD", 2, "[4,8]", true, 51, "Foes near you hit less often."},
    {"Spirit of the Grove", "CLASS", "DRU", 3, "[3,6,9]", true, 0,
     "Regeneration spells last longer."},
    {"Tangling Wilds", "CLASS", "DRU", 2, "[4,8]", true, 0, "Roots hold longer."},
    {"Flowing Stance", "CLASS", "MNK", 3, "[3,6,9]", true, 0, "Strike faster unarmed."},
    {"Crane's Poise", "CLASS", "MNK", 2, "[4,8]", true, 0, "Feign death fails less often."},
    {"Resonant Voice", "CLASS", "BRD", 3, "[3,6,9]", true, 0, "Songs reach farther."},
    {"Harmonic Echo", "CLASS", "BRD", 2, "[4,8]", true, 55, "Songs linger a moment longer."},
    {"Shadowstep", "CLASS", "ROG", 3, "[3,6,9]", true, 0, "Vanish from sight at will."},
    {"Poison Mastery", "CLASS", "ROG", 2, "[4,8]", true, 0, "Applied poisons last longer."},
    {"Ancestral Ward", "CLASS", "shm", 3, "[3,6,9]", true, 0, "Wards absorb more damage."},
    {"Spirit Call", "CLASS", "SHM", 2, "[4,8]", true, 0, "Call a spirit companion faster."},
    {"Lifeburn Pact", "CLASS", "NEC", 3, "[3,6,9]", true, 0,
     "Trade health for mana at a better rate."},
    {"Deathly Pet Mastery", "CLASS", "NEC", 2, "[4,8]", true, 0, "Undead companions hit harder."},
    {"Arcane Overflow", "CLASS", "WIZ", 3, "[3,6,9]", true, 0, "Spells crit more often."},
    {"Elemental Precision", "CLASS", "WIZ", 2, "[4,8]", true, 0, "Spells are resisted less."},
    {"Elemental Pact", "CLASS", "MAG", 3, "[3,6,9]", true, 0,
     "Elemental companions have more health."},
    {"Conjurer's Bond", "CLASS", "MAG", 2, "[4,8]", true, 0, "Conjured items last longer."},
    {"Mind Over Matter", "CLASS", "ENC", 3, "[3,6,9]", true, 0, "Take damage from mana first."},
    {"Illusory Ally", "CLASS", "ENC", 2, "[4,8]", true, 0, "Animated blades last longer."},
    {"Feral Bond", "CLASS", "BST", 3, "[3,6,9]", true, 0, "The warder shares your strength."},
    {"Warder's Fury", "CLASS", "BST", 2, "[4,8]", true, 0, "The warder strikes faster."},
    {"Blood Rage", "CLASS", "BER", 3, "[3,6,9]", true, 0, "Hit harder when wounded."},
    {"Reckless Swing", "CLASS", "BER", 2, "[4,8]", true, 0, "Two-handed blows land more often."},
    {"Vazlore Veteran's Gift", "SPECIAL", "", 1, "[0]", true, 0,
     "A token from the keepers of the realm."},
    {"Lesson of the Wanderer", "SPECIAL", "", 1, "[0]", true, 0,
     "Gain experience faster for a while."},
    {"Ancient Pact", "SPECIAL", "", 2, "[null,null]", false, 0, "Terms unknown."},
    {"Tradeskill Mastery", "TRADESKILL", "", 3, "[1,1,1]", true, 0, "Fewer failed combines."},
});

// Skill, then per class "trained/cap" ("-" for not recorded); ALL stands for every class.
struct SkillDef {
  std::string_view name;
  // "ALL:1/-" for Swimming gives every class trained 1 and a null cap, and "ALL:-/-" leaves both
  // null.
  std::string_view classes;
};

// Hand to Hand gives MNK 1/250, BST 1/225 and every other class 1/100.
constexpr auto kSkills = std::to_array<SkillDef>({
    {"1H Slashing", "WAR:1/200 PAL:1/200 SHD:1/200 RNG:1/200 BRD:1/180 ROG:1/200 BER:1/210"},
    {"2H Slashing", "WAR:1/200 PAL:1/200 SHD:1/200 RNG:1/200 BER:1/225"},
    {"1H Blunt",
     "WAR:1/200 CLR:1/175 PAL:1/200 SHD:1/200 DRU:1/175 MNK:1/225 SHM:1/175 NEC:1/110 WIZ:1/110 "
     "MAG:1/110 ENC:1/110 BST:1/200"},
    {"2H Blunt",
     "WAR:1/200 CLR:1/175 PAL:1/200 SHD:1/200 DRU:1/175 MNK:1/225 SHM:1/175 NEC:1/110 WIZ:1/110 "
     "MAG:1/110 ENC:1/110 BER:1/200"},
    {"1H Piercing",
     "WAR:1/200 RNG:1/200 BRD:1/180 ROG:1/250 SHM:1/150 NEC:1/110 WIZ:1/110 MAG:1/110 ENC:1/110 "
     "BST:1/200"},
    {"2H Piercing", "WAR:1/200 PAL:1/190 SHD:1/190 RNG:1/200 BST:1/200"},
    {"Hand to Hand", "ALL:1/100 MNK:1/250 BST:1/225"},
    {"Archery", "WAR:1/200 PAL:1/75 SHD:1/75 RNG:1/240 ROG:1/200"},
    {"Throwing", "WAR:1/113 MNK:1/113 ROG:1/220 BER:1/200"},
    {"Defense",
     "ALL:1/145 WAR:1/252 PAL:1/252 SHD:1/252 MNK:1/252 RNG:1/200 ROG:1/200 BRD:1/200 BST:1/200 "
     "BER:1/210"},
    {"Offense",
     "ALL:1/140 WAR:1/252 PAL:1/225 SHD:1/225 MNK:1/252 RNG:1/252 ROG:1/252 BRD:1/225 BST:1/252 "
     "BER:1/252"},
    {"Dodge",
     "ALL:22/75 WAR:6/140 PAL:10/140 SHD:10/140 MNK:1/250 RNG:8/140 ROG:4/150 BRD:10/140 "
     "BST:10/140 BER:6/140"},
    {"Parry", "WAR:10/200 PAL:17/175 SHD:17/175 RNG:18/185 ROG:12/200 BRD:53/120 BER:10/175"},
    {"Riposte", "WAR:25/200 PAL:30/175 SHD:30/175 RNG:35/150 ROG:30/200 MNK:35/200 BRD:58/75"},
    {"Dual Wield", "WAR:13/210 RNG:17/210 ROG:13/210 MNK:1/252 BRD:17/210 BST:17/210 BER:1/210"},
    {"Double Attack",
     "WAR:15/205 PAL:20/200 SHD:20/200 RNG:20/200 ROG:16/200 MNK:15/210 BST:20/200 BER:15/220"},
    {"Bash", "WAR:6/220 PAL:6/175 SHD:6/175 CLR:25/50"},
    {"Kick", "WAR:1/149 RNG:5/149 MNK:1/200 BST:5/149 BER:1/149"},
    {"Backstab", "ROG:10/225"},
    {"Taunt", "WAR:1/200 PAL:1/180 SHD:1/180 RNG:10/150"},
    {"Meditate",
     "CLR:8/235 DRU:8/235 SHM:8/235 NEC:8/235 WIZ:8/235 MAG:8/235 ENC:8/235 PAL:12/200 RNG:12/200 "
     "SHD:12/200 BST:12/200"},
    {"Channeling",
     "CLR:4/200 DRU:4/200 SHM:4/200 NEC:4/200 WIZ:4/200 MAG:4/200 ENC:4/200 PAL:9/175 RNG:9/175 "
     "SHD:9/175 BST:9/175"},
    {"Evocation",
     "CLR:1/235 DRU:1/235 SHM:1/235 NEC:1/235 WIZ:1/235 MAG:1/235 ENC:1/235 PAL:9/200 RNG:9/200 "
     "SHD:9/200 BST:9/200"},
    {"Abjuration",
     "CLR:1/235 DRU:1/235 SHM:1/235 NEC:1/235 WIZ:1/235 MAG:1/235 ENC:1/235 PAL:9/200 RNG:9/200 "
     "SHD:9/200 BST:9/200"},
    {"Sneak", "ROG:1/200 MNK:8/113 BRD:17/75"},
    {"Hide", "ROG:3/200 SHD:35/75"},
    {"Tracking", "RNG:1/200 DRU:20/50 BRD:35/100"},
    {"Singing", "BRD:1/235"},
    {"Wind Instruments", "BRD:5/235"},
    {"Swimming", "ALL:1/-"},
    {"Fishing", "ALL:-/200"},
    {"Alcohol Tolerance", "ALL:-/-"},
});

// A stance or invocation; an empty message or description is written as null.
struct ModeDef {
  std::string_view id, name, message, description;
};

// Poised Stance has no message, so its row gets a null message.
constexpr std::array<ModeDef, 3> kStances{{
    {"stance_bulwark", "Bulwark Stance", "You plant your feet and raise your guard.",
     "+10% mitigation, -10% melee damage."},
    {"stance_fury", "Fury Stance", "You give yourself over to the fight.",
     "+10% melee damage, -10% mitigation."},
    {"stance_poise", "Poised Stance", "", "+5% avoidance while below half health."},
}};

// Gale has neither message nor description, so both are null.
constexpr std::array<ModeDef, 3> kInvocations{{
    {"invoke_ember", "Invocation of Embers", "Embers gather around your hands.",
     "Spells deal +5% fire damage; mana costs +5%."},
    {"invoke_tide", "Invocation of the Tide", "A cool calm settles over you.",
     "+2 mana per tick; spell damage -5%."},
    {"invoke_gale", "Invocation of the Gale", "", ""},
}};

Value optional_text(std::string_view v) {
  return v.empty() ? Value(nullptr) : Value(v);
}

// Expands one SkillDef into class_skill rows: each word is cut at its first ':' and first '/', and
// "-" becomes null.
void write_skill(TableWriter& rows, const SkillDef& skill) {
  for (const auto& word : split_words(skill.classes)) {
    const size_t colon = word.find(':'), slash = word.find('/');
    const std::string_view code = word.substr(0, colon);
    // For "ROG:10/225" the colon is at 3 and the slash at 6, which gives code ROG, trained 10 and
    // cap 225.
    const std::string_view trained = word.substr(colon + 1, slash - colon - 1);
    const std::string_view cap = word.substr(slash + 1);
    auto number = [](std::string_view t) { return t == "-" ? Value(nullptr) : Value(to_int(t)); };
    if (code != "ALL") {
      // A named class writes exactly one row for this skill.
      rows.row({skill.name, code, number(trained), number(cap)});
      continue;
    }
    // ALL gives every class that the skill's own entries do not name.
    for (const ClassInfo& c : kClasses) {
      // The search runs over the whole classes string, so a class named after ALL, as MNK is in
      // Hand to Hand, is still left out.
      if (skill.classes.find(std::string(c.code) + ":") != std::string_view::npos) continue;
      rows.row({skill.name, c.code, number(trained), number(cap)});
    }
  }
}

}  // namespace

void write_sample_abilities(Database& db) {
  TableWriter aa(db, "aa",
                 {"id", "name", "category", "class_abbr", "max_rank", "cost_json", "cost_complete",
                  "required_level", "description"});
  // Pre-increment makes the first id 101.
  int id = 100;
  for (const AaDef& a : kAas) {
    // Costs pass through as JSON text unchanged, so Mnemonic Retention gets id 101, required level
    // 51 and cost_complete 1.
    aa.row({++id, a.name, a.category, optional_text(a.class_abbr), a.max_rank, a.costs,
            a.complete ? 1 : 0, a.required_level ? Value(a.required_level) : Value(nullptr),
            a.description});
  }
  TableWriter skills(db, "class_skill", {"name", "class_abbr", "trained_at", "cap"});
  for (const SkillDef& s : kSkills) write_skill(skills, s);
  TableWriter stances(db, "stance", {"id", "name", "message", "description"});
  for (const ModeDef& m : kStances)
    stances.row({m.id, m.name, optional_text(m.message), optional_text(m.description)});
  TableWriter invocations(db, "invocation", {"id", "name", "message", "description"});
  for (const ModeDef& m : kInvocations)
    invocations.row({m.id, m.name, optional_text(m.message), optional_text(m.description)});
}

}  // namespace vaz::sample_wiki
