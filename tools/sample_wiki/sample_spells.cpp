/*
 * Fills the spell tables of the sample database from sampled spell definitions, with one
 * TableWriter per table and null written wherever a spell leaves a field open. Each writer walks
 * sample_spells() on its own, and write_sample_spells runs them in a fixed order: spell rows,
 * class levels, effects, then client rows. A spell's effects come either from its client effect
 * words or from its effect pairs, never both. Tests on the id (odd or even, multiples of 3,
 * remainder 3 of 10) choose which spells reach which client table, so both the main and the
 * fallback columns get data.
 */
#include <cmath>
#include <string>

#include "tools/sample_wiki/effect_tokens.hpp"
#include "tools/sample_wiki/sample_writers.hpp"
#include "tools/sample_wiki/vocabulary.hpp"
#include "tools/sample_wiki/word_lists.hpp"

namespace vaz::sample_wiki {

namespace {

// A negative value means unknown and becomes null, while 0 is kept: -1 gives null and 0 gives 0.
Value optional_int(int v) {
  return v < 0 ? Value(nullptr) : Value(v);
}
Value optional_text(std::string_view v) {
  return v.empty() ? Value(nullptr) : Value(v);
}
// Converts milliseconds to seconds as a double, so 2500 gives 2.5 and any negative value gives
// null.
Value optional_seconds(int ms) {
  return ms < 0 ? Value(nullptr) : Value(ms / 1000.0);
}

// Beneficial spells get an empty string, which optional_text turns into null. The name checks run
// in order and are case-sensitive, so the first match wins: a name holding both "Ember" and
// "Frost" is Fire. A detrimental spell that matches no word is Magic.
std::string_view resist_type(const SpellDef& s) {
  if (!(s.flags & kDetrimental)) return {};
  const std::string_view n = s.name;
  if (n.find("Ember") != n.npos || n.find("Sear") != n.npos || n.find("Star") != n.npos)
    return "Fire";
  if (n.find("Frost") != n.npos || n.find("Chill") != n.npos) return "Cold";
  if (n.find("Venom") != n.npos || n.find("Blight") != n.npos) return "Poison";
  if (n.find("Rot") != n.npos) return "Disease";
  return "Magic";
}

// Effect keys with no known token are skipped. If no key is known, the result is an empty string
// with no period, which the spell row stores as null. Two known effects give "A; B.".
std::string description(const SpellDef& s) {
  std::string text;
  for (const auto& e : split_pairs(s.effects, '=')) {
    const EffectToken* t = find_effect_token(e.key);
    if (!t) continue;
    text += text.empty() ? "" : "; ";
    text += effect_text(*t, e.number);
  }
  return text.empty() ? std::string() : text + ".";
}

// Spells without a cast time of their own, and every tenth spell's mana, live only in the
// client file, so the spell lists exercise the fallback columns.
bool mana_only_in_client_file(const SpellDef& s) {
  // For example, id 23 with mana 40 gives true, so spell.mana is null and the 40 shows up only in
  // spell_client_file. Id 23 with mana -1 gives false, because there is no mana to move.
  return s.id % 10 == 3 && s.mana >= 0;
}

// 1 or 0 by the flag, or null when the spell leaves it open.
Value flag_value(int flags, int flag, int unknown) {
  // The unknown bit takes priority, so a spell carrying both kSong and kSongUnknown gets null, not
  // 1.
  if (flags & unknown) return Value(nullptr);
  return (flags & flag) ? 1 : 0;
}

// The values in each row must follow the column order given here, one value per column.
void write_spell_rows(Database& db) {
  TableWriter spell(db, "spell",
                    {"id", "name", "page_title", "description", "target_type_raw", "spell_type_raw",
                     "resist_type", "role", "era", "duration_raw", "icon", "mana", "casting_time",
                     "recast_time", "is_beneficial", "is_song", "is_npc_only"});
  for (const SpellDef& s : sample_spells()) {
    const std::string text = description(s);
    // Some instant damage spells carry an empty duration text rather than none: durations are
    // only those that say something.
    const Value duration_value = !s.duration.empty()                           ? Value(s.duration)
                                 : ((s.flags & kDetrimental) && s.id % 2 == 0) ? Value("")
                                                                               : Value(nullptr);
    // The same test fills both spell_type_raw ("Beneficial"/"Detrimental") and is_beneficial
    // (1/0), so the two columns always agree.
    const bool beneficial = !(s.flags & kDetrimental);
    // Icon 0 becomes an empty string and then null in the row.
    const std::string icon = s.icon ? std::to_string(s.icon) : std::string();
    // The description is null when the spell is flagged kNoDescription or when none of its effect
    // keys is known.
    spell.row(
        {s.id, s.name, optional_text(s.page_title),
         (s.flags & kNoDescription) || text.empty() ? Value(nullptr) : Value(text),
         optional_text(s.target), beneficial ? "Beneficial" : "Detrimental",
         optional_text(resist_type(s)), optional_text(s.role), optional_text(s.era), duration_value,
         optional_text(icon), mana_only_in_client_file(s) ? Value(nullptr) : optional_int(s.mana),
         optional_seconds(s.cast_ms), optional_seconds(s.recast_ms), beneficial ? 1 : 0,
         flag_value(s.flags, kSong, kSongUnknown), flag_value(s.flags, kNpcOnly, kNpcOnlyUnknown)});
  }
}

// Writes one row for each class pair of each spell: the pair key maps to a class id, the number
// gives the required level and the flag gives is_autogranted. A spell with no class pairs adds no
// rows.
void write_class_levels(Database& db) {
  TableWriter levels(db, "spell_class_level",
                     {"spell_id", "class_id", "required_class_level", "is_autogranted"});
  for (const SpellDef& s : sample_spells())
    for (const auto& c : split_pairs(s.classes, ':'))
      levels.row({s.id, class_id(c.key), c.number, c.flag ? 1 : 0});
}

void write_effect_rows(Database& db) {
  TableWriter effect(db, "spell_effect",
                     {"spell_id", "slot_number", "opcode", "base_amount", "max_amount", "raw_text",
                      "stat", "is_percent"});
  TableWriter client(db, "spell_client_effect",
                     {"spell_id", "slot", "spa", "base", "base2", "max"});
  for (const SpellDef& s : sample_spells()) {
    // The slot count restarts for each spell and is incremented before use, so slots start at 1.
    int slot = 0;
    if (!s.client_effects.empty()) {
      for (std::string_view word : split_words(s.client_effects)) {
        const auto parts = split_words(word, ':');
        // A malformed word is skipped before the increment, so it uses no slot number.
        if (parts.size() != 3) continue;
        const int spa = to_int(parts[0]), base = to_int(parts[1]), base2 = to_int(parts[2]);
        ++slot;
        // max is |base2| when base2 is non-zero, otherwise |base|. Base -5 with base2 0 gives 5,
        // and base 3 with base2 -10 gives 10.
        client.row({s.id, slot, spa, base, base2, base2 != 0 ? std::abs(base2) : std::abs(base)});
        // The same slot is mirrored into spell_effect, with opcode "FOCUS_<spa>", a null stat and
        // is_percent set to 1.
        effect.row({s.id, slot, "FOCUS_" + std::to_string(spa), double(base), double(base2),
                    focus_text(spa, base), nullptr, 1});
      }
      // Spells with client effects never have their effect pairs written.
      continue;
    }
    for (const auto& e : split_pairs(s.effects, '=')) {
      const EffectToken* t = find_effect_token(e.key);
      if (!t) continue;
      // The token's sign is applied, so sign -1 with number 30 stores -30.
      const double amount = double(t->sign * e.number);
      // max_amount repeats the amount only for flat stat effects. A negative percent on the token
      // makes is_percent null.
      const bool flat_stat = !t->stat.empty() && t->percent == 0;
      effect.row({s.id, ++slot, t->opcode, amount, flat_stat ? Value(amount) : Value(nullptr),
                  effect_text(*t, e.number), optional_text(t->stat),
                  t->percent < 0 ? Value(nullptr) : Value(t->percent)});
    }
  }
}

// Returns the number of the first effect pair, or 0 when the spell has none.
int first_number(const SpellDef& s) {
  const auto effects = split_pairs(s.effects, '=');
  return effects.empty() ? 0 : effects.front().number;
}

// Client numbers: damage and healing ranges for the spells that have them, the client's own
// mana and cast time, and the extracted file with recast times.
void write_client_rows(Database& db) {
  TableWriter client(db, "spell_client",
                     {"spell_id", "mana", "cast_ms", "dmg_min", "dmg_max", "heal_min", "heal_max",
                      "resolved_description"});
  TableWriter file(
      db, "spell_client_file",
      {"spell_id", "mana", "cast_ms", "recast_ms", "dmg_min", "dmg_max", "heal_min", "heal_max"});
  for (const SpellDef& s : sample_spells()) {
    // Spells with no classes get no client rows of either kind.
    if (s.classes.empty()) continue;
    const int n = first_number(s);
    // Only the first effect decides whether a spell counts as damage or heal.
    const bool damage = s.effects.starts_with("DD=") || s.effects.starts_with("DOT=");
    const bool heal = s.effects.starts_with("HEAL=");
    // The range runs from n to n + n/4 using integer division: n=100 gives 100 to 125, and n=3
    // gives 3 to 3.
    const Value lo = Value(n), hi = Value(n + n / 4);
    std::string text = description(s);
    if (damage)
      text = "Strikes the target for " + std::to_string(n) + " to " + std::to_string(n + n / 4) +
             " damage.";
    if (heal)
      text = "Restores " + std::to_string(n) + " to " + std::to_string(n + n / 4) + " hit points.";
    // spell_client gets every even id plus every damage or heal spell.
    if (s.id % 2 == 0 || damage || heal) {
      client.row({s.id, optional_int(s.mana), s.cast_ms < 0 ? Value(nullptr) : Value(s.cast_ms),
                  damage ? lo : Value(nullptr), damage ? hi : Value(nullptr),
                  heal ? lo : Value(nullptr), heal ? hi : Value(nullptr), text});
    }
    // spell_client_file gets multiples of 3, spells with no cast time and the
    // mana_only_in_client_file spells. A missing cast time is written as 2500 and a missing recast
    // time as 0.
    if (s.id % 3 == 0 || s.cast_ms < 0 || mana_only_in_client_file(s)) {
      file.row({s.id, optional_int(s.mana), s.cast_ms < 0 ? 2500 : s.cast_ms,
                s.recast_ms < 0 ? 0 : s.recast_ms, damage ? lo : Value(nullptr),
                damage ? hi : Value(nullptr), heal ? lo : Value(nullptr),
                heal ? hi : Value(nullptr)});
    }
  }
}

}  // namespace

// The four writers are independent of each other, and the client rows come last.
void write_sample_spells(Database& db) {
  write_spell_rows(db);
  write_class_levels(db);
  write_effect_rows(db);
  write_client_rows(db);
}

// Unlike optional_int, values of 0 or below become null here, so a base level of 0 is treated as
// unknown.
void write_sample_pets(Database& db) {
  TableWriter summon(
      db, "spell_pet_summon",
      {"spell_id", "pet_classes", "base_pet_level", "pet_hp_numeric", "pet_max_hit"});
  for (const PetSummonDef& p : sample_pet_summons()) {
    auto known = [](int v) { return v > 0 ? Value(v) : Value(nullptr); };
    summon.row({p.spell_id, optional_text(p.pet_classes), known(p.base_level), known(p.hp),
                known(p.max_hit)});
  }
  TableWriter estimate(
      db, "pet_summon_estimate",
      {"spell_id", "base_pet_level", "hp_est", "max_hit_est", "pet_classes", "confidence"});
  for (const PetEstimateDef& e : sample_pet_estimates()) {
    auto known = [](int v) { return v > 0 ? Value(v) : Value(nullptr); };
    estimate.row({e.spell_id, known(e.base_level), known(e.hp), known(e.max_hit),
                  optional_text(e.pet_classes), optional_text(e.confidence)});
  }
}

}  // namespace vaz::sample_wiki
