/*
 * Scores an item in two steps: its AC and stats become a ScoreInputs record, and a profile formula
 * turns that record into a weighted sum. score_inputs reads each stat code through a sorted lookup
 * table. It collects resists by position and derives the attribute sum and the caster stat.
 * gear_score then adds haste and the weapon ratio, which stats_only_score leaves at 0.
 */
#include "engine/optimize/item_score.hpp"

#include <algorithm>
#include <array>
#include <string_view>

#include "engine/model/vocabulary.hpp"

namespace vaz {

namespace {

// The numbers a score reads, as doubles; absent values are 0.
struct ScoreInputs {
  // attrs, ratio and casterstat are derived; stats never set them directly.
  double ac = 0, hp = 0, mana = 0, sta = 0, str = 0, dex = 0, agi = 0, cha = 0, int_ = 0, wis = 0,
         atk = 0, haste = 0, resists = 0, attrs = 0, ratio = 0, casterstat = 0;
};

// The stat codes a score reads, each with the input it fills. Resists are summed afterwards, in
// the order of RESIST_STATS, so the sum does not depend on the order the item lists them in.
enum class ScoreStat { HP, MANA, STA, STR, DEX, AGI, CHA, INT, WIS, ATK, RESIST };

struct ScoreStatCode {
  std::string_view code;
  ScoreStat stat;
  std::size_t resist = 0;  // the position in RESIST_STATS, for RESIST
};

// The table must stay sorted by code for the binary search, and its size must match its entry
// count.
constexpr std::array<ScoreStatCode, 15> kScoreStatCodes{{
    {"AGI", ScoreStat::AGI},
    {"ATK", ScoreStat::ATK},
    {"CHA", ScoreStat::CHA},
    {"DEX", ScoreStat::DEX},
    {"HP", ScoreStat::HP},
    {"INT", ScoreStat::INT},
    {"MANA", ScoreStat::MANA},
    {"STA", ScoreStat::STA},
    {"STR", ScoreStat::STR},
    {"SV COLD", ScoreStat::RESIST, 2},
    {"SV DISEASE", ScoreStat::RESIST, 4},
    {"SV FIRE", ScoreStat::RESIST, 1},
    {"SV MAGIC", ScoreStat::RESIST, 0},
    {"SV POISON", ScoreStat::RESIST, 3},
    {"WIS", ScoreStat::WIS},
}};

// A strictly ascending order also rules out duplicate codes; the second loop ties each resist
// position to the same code in RESIST_STATS.
constexpr bool codes_sorted_and_resists_match() {
  for (std::size_t i = 1; i < kScoreStatCodes.size(); ++i) {
    if (!(kScoreStatCodes[i - 1].code < kScoreStatCodes[i].code)) return false;
  }
  for (const auto& entry : kScoreStatCodes) {
    if (entry.stat == ScoreStat::RESIST && RESIST_STATS[entry.resist] != entry.code) return false;
  }
  return true;
}
static_assert(codes_sorted_and_resists_match());

const ScoreStatCode* score_stat_code(std::string_view code) {
  // Codes absent from the table yield null and are ignored by the score.
  const auto found = std::ranges::lower_bound(kScoreStatCodes, code, {}, &ScoreStatCode::code);
  return found != kScoreStatCodes.end() && found->code == code ? &*found : nullptr;
}

double& input_for(ScoreInputs& in, ScoreStat stat) {
  switch (stat) {
    case ScoreStat::HP:
      return in.hp;
    case ScoreStat::MANA:
      return in.mana;
    case ScoreStat::STA:
      return in.sta;
    case ScoreStat::STR:
      return in.str;
    case ScoreStat::DEX:
      return in.dex;
    case ScoreStat::AGI:
      return in.agi;
    case ScoreStat::CHA:
      return in.cha;
    case ScoreStat::INT:
      return in.int_;
    case ScoreStat::WIS:
      return in.wis;
    case ScoreStat::ATK:
      return in.atk;
    // score_inputs never passes RESIST here, because it routes resists into its own array.
    case ScoreStat::RESIST:
      break;
  }
  return in.resists;
}

double number(std::optional<int64_t> value) {
  return value ? static_cast<double>(*value) : 0.0;
}

double weapon_ratio(const Item& item) {
  // A missing or non-positive delay gives 0 and avoids dividing by zero. For example, dmg 10 and
  // delay 25 give 10 / 25 * 100 = 40.
  if (!item.dmg || !item.atk_delay || *item.atk_delay <= 0) return 0.0;
  return static_cast<double>(*item.dmg) / static_cast<double>(*item.atk_delay) * 100.0;
}

// One walk over the item's stats (any container of code and value pairs with unique codes).
template <class Stats>
ScoreInputs score_inputs(std::optional<int64_t> ac, const Stats& stats,
                         const ClassGroupFlags& flags) {
  ScoreInputs in;
  in.ac = number(ac);
  std::array<double, RESIST_STATS.size()> resists{};
  for (const auto& [code, value] : stats) {
    const ScoreStatCode* read = score_stat_code(code);
    if (!read) continue;
    if (read->stat == ScoreStat::RESIST) {
      // Assignment, not addition: each position holds one value, and the positions are summed
      // below.
      resists[read->resist] = static_cast<double>(value);
    } else {
      input_for(in, read->stat) = static_cast<double>(value);
    }
  }
  for (const double resist : resists) in.resists += resist;
  // Each attribute counts twice, once on its own and once in attrs; in OPTIMAL, stamina is worth 2
  // + 0.5 = 2.5 per point.
  in.attrs = in.sta + in.str + in.agi + in.dex + in.wis + in.int_ + in.cha;
  // A class list with both an INT and a WIS caster counts INT + WIS.
  in.casterstat = (flags.int_caster ? in.int_ : 0.0) + (flags.wis_caster ? in.wis : 0.0);
  return in;
}

double optimal_score(const ScoreInputs& in, const ClassGroupFlags& flags) {
  // j cuts the melee terms to 0.3 for non-melee classes. For example, AC 10 and HP 50 on a
  // non-caster give 30 + 12.5 = 42.5.
  const double j = flags.melee ? 1.0 : 0.3;
  const double mana = flags.caster() ? 0.12 * in.mana : 0.0;
  return 3 * in.ac + 0.25 * in.hp + 2 * in.sta + 1.5 * in.resists + 0.8 * in.casterstat + mana +
         0.5 * in.attrs + 0.4 * in.atk * j + 0.5 * in.haste + 0.5 * in.ratio * j;
}

double minmax_score(const ScoreInputs& in, const ClassGroupFlags& flags) {
  // For a melee class, STR 10 scores 15 + 2 (through attrs) = 17; for a non-melee class, 3 + 2 =
  // 5.
  const double j = flags.melee ? 1.0 : 0.2;
  const double k = flags.caster() ? 1.0 : 0.2;
  return 3 * in.ratio * j + 2 * in.atk * j + 2 * in.haste + 1.5 * in.str * j + 1.2 * in.dex * j +
         0.3 * in.agi + 1.5 * in.casterstat * k + 0.05 * in.mana * k + 0.2 * in.attrs +
         0.3 * in.ac + 0.05 * in.hp;
}

double profile_score(const ScoreInputs& in, OptimizeProfile profile, const ClassGroupFlags& flags) {
  // Any profile other than OPTIMAL is scored as MINMAX.
  return profile == OptimizeProfile::OPTIMAL ? optimal_score(in, flags) : minmax_score(in, flags);
}

}  // namespace

double gear_score(const Item& item, OptimizeProfile profile, const ClassGroupFlags& flags) {
  ScoreInputs in = score_inputs(item.ac, item.stats, flags);
  // Haste and ratio are set after score_inputs because stats_only_score must leave them 0.
  in.haste = number(item.haste_pct);
  in.ratio = weapon_ratio(item);
  return profile_score(in, profile, flags);
}

double stats_only_score(std::optional<int64_t> ac, const std::map<std::string, int64_t>& stats,
                        OptimizeProfile profile, const ClassGroupFlags& flags) {
  return profile_score(score_inputs(ac, stats, flags), profile, flags);
}

}  // namespace vaz
