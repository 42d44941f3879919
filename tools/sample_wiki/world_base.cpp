#include "tools/sample_wiki/world_base.hpp"

#include <algorithm>
#include <cmath>

#include "tools/sample_wiki/vocabulary.hpp"

namespace vaz::sample_wiki {

namespace {

double two_decimals(double v) {
  return std::round(v * 100.0) / 100.0;
}

// Hybrids learn their first spells at level 9 and have no pool before that.
constexpr int kHybridFirstSpellLevel = 9;

}  // namespace

void write_classes_and_races(Database& db) {
  TableWriter classes(db, "class", {"id", "abbr", "name"});
  TableWriter mods(db, "class_stat_mod",
                   {"class_id", "str", "sta", "agi", "dex", "wis", "intel", "cha"});
  for (const ClassInfo& c : kClasses) {
    const int id = class_id(c.code);
    classes.row({id, c.code, c.name});
    const auto& m = c.mods;
    mods.row({id, m[0], m[1], m[2], m[3], m[4], m[5], m[6]});
  }
  TableWriter races(db, "race", {"id", "name"});
  TableWriter base(db, "race_base_stats", {"race_id", "stat", "value"});
  int race_id = 0;
  for (const RaceInfo& r : kRaces) {
    races.row({++race_id, r.name});
    for (size_t i = 0; i < kAttributes.size(); ++i) base.row({race_id, kAttributes[i], r.base[i]});
  }
}

// The curve is what the hit-point estimator reads as floor(hp_fac x STA + hp) and
// floor(mana_fac x casting stat + mana): a flat part growing with level plus a per-point part.
void write_class_base_curve(Database& db) {
  TableWriter curve(db, "class_base_curve", {"level", "class", "hp", "hp_fac", "mana", "mana_fac"});
  for (int level = 1; level <= kMaxLevel; ++level) {
    for (const ClassInfo& c : kClasses) {
      const double hp = two_decimals(c.hp_per_level * level * 0.85 + 10.0);
      const double hp_fac = two_decimals(c.sta_coeff * level / 55.0);
      double mana = 0.0, mana_fac = 0.0;
      if (c.mana_stat != ManaStat::None) {
        if (!c.hybrid) {
          mana = 12.0 * level;
          mana_fac = two_decimals(level / 9.0);
        } else if (level >= kHybridFirstSpellLevel) {
          mana = 5.0 * level;
          mana_fac = two_decimals(level / 18.0);
        }
      }
      curve.row({level, c.code, hp, hp_fac, mana, mana_fac});
    }
  }
}

}  // namespace vaz::sample_wiki
