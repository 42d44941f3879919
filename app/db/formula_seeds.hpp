/*
 * Compile-time tables of the shipped formula rows and of the corrections to their outdated values,
 * every field a string view into static text, so even numbers and lists are kept as text. Each
 * correction names the key of one entry in FORMULA_SEEDS, and that seed's fields are the values
 * the row receives. The array sizes are written out. A seed added without raising the count fails
 * to compile. A count raised past the entries leaves rows of empty views at the end.
 */
#pragma once
// The game rules shipped with the planner: the rows the store re-creates when missing, and the
// outdated shipped values it corrects when the user never edited them.
#include <array>
#include <string_view>

namespace vaz {

// One shipped row: key names the formula, value holds its setting as text, status is its
// verification label, and description and source are free text carried with the row.
struct FormulaSeed {
  std::string_view key;
  // Lists are text as well: space-separated KEY=number pairs per class, or comma-separated blend
  // weights such as 1.0,1.0,0.0 for three classes.
  std::string_view value;
  // The labels used here sort alphabetically rather than by confidence, so a listing ordered by
  // this text puts NEEDS_INGAME_TEST before PARTIALLY_VERIFIED.
  std::string_view status;
  std::string_view description;
  std::string_view source;
};

// Keys are distinct within this table, and corrections find their seed by key alone, so a second
// entry under one key would make a correction's target ambiguous.
inline constexpr std::array<FormulaSeed, 24> FORMULA_SEEDS{{
    {"class_attr_combine", "SUM", "PARTIALLY_VERIFIED",
     "multiclass attribute combine: race base + each class's +30 points, additive",
     "community tools site, Attributes page (client-mined: each class contributes exactly 30)"},
    {"multi_class_hp_combine", "TOP2_SUM", "PARTIALLY_VERIFIED",
     "HP from the TWO highest classes summed; the third is dropped",
     "community tools site, Attributes page (client-mined; also applies to endurance)"},
    {"multi_class_mana_combine", "TOP2_SUM", "PARTIALLY_VERIFIED",
     "mana from the TWO highest classes summed; a third caster adds NO mana",
     "community tools site, Attributes page (client-mined)"},
    {"stat_naked_ceiling", "150", "NEEDS_INGAME_TEST",
     "naked (unbuffed, ungeared) per-attribute ceiling players report; not client-enforced",
     "community tools site, Attributes page (player-reported)"},
    {"multi_class_skill_combine", "BEST_OF", "NEEDS_INGAME_TEST", "multiclass skill combine",
     "plan §4.7 gap 7"},
    {"spell_tier_scaling", "", "NEEDS_INGAME_TEST",
     "+10%/tier, round down, min +1 (mirrors item rule)", "plan §4.7 gap 6"},
    {"stat_cap", "510", "PARTIALLY_VERIFIED", "buffed attribute hard cap (STR..CHA)",
     "game community chat server, community-reported 2026-07-21"},
    {"resist_cap", "1000", "PARTIALLY_VERIFIED", "buffed resist/save hard cap (SV MAGIC..DISEASE)",
     "game community chat server, community-reported 2026-07-21"},
    {"item_tier_scaling_pct", "10", "VERIFIED_INGAME",
     "DEPRECATED for items (2026-07-23): the exact community rule is hardcoded (<=10 +1/tier; >10 "
     "& dmg "
     "INT(B+ROUND(B*T)/10); haste +1/tier; negatives MIN(0,B+T))",
     "community stat-estimator spreadsheet, Items sheet (100% parity; confirmed by Vev Rozedi)"},
    {"spell_tier_scaling_pct", "6", "PARTIALLY_VERIFIED",
     "spell damage/healing: +6% of base per tier, LINEAR, floor (also scales buff values in this "
     "planner — "
     "stat-buff scaling itself is unverified)",
     "community-reconstructed 2026-07 (Ice Comet 808 -> ~1050 @T5); official 7/7 notes confirm "
     "dmg+heal scale but "
     "not the %"},
    {"spell_tier_mana_pct", "6", "NEEDS_INGAME_TEST",
     "spell mana cost: ~-6% of base per tier, rounded — PROVISIONAL (min-mana floors + rounding; "
     "Minor Healing "
     "stays 10 at T2)",
     "player reports ~60% cheaper at T10; needs per-spell verification"},
    {"spell_tier_mana_floor", "20", "NEEDS_INGAME_TEST",
     "base mana below this never shows tier reduction (observed: 10-mana Minor Healing unchanged "
     "at T2)",
     "wiki Minor Healing T2 screenshot"},
    {"spell_tier_cast_pct", "4", "PARTIALLY_VERIFIED",
     "cast/recovery/reuse time: -4% of base per tier (wiki: 1.50s -> 1.38s at T2)",
     "wiki Spell_Upgrading guide + Minor-healing-2 screenshot"},
    {"reagent_conserve_pct_per_tier", "10", "WIKI_CONFIRMED",
     "chance per tier to conserve reagents (100% at T10)", "official 7/7/2026 patch notes"},
    {"buff_slot_cap", "30", "NEEDS_INGAME_TEST",
     "max simultaneous buffs (wiki says 15 incl. songs, but in-game is higher — count and set "
     "here)",
     "wiki Buff Lines page contradicted by live game"},
    {"class_2_unlock_level", "1", "NEEDS_INGAME_TEST",
     "level at which the SECOND class unlocks (contributes spells)",
     "unknown — user reports the third unlocks at 11; second assumed from start"},
    {"class_3_unlock_level", "11", "PARTIALLY_VERIFIED",
     "level at which the THIRD class unlocks (contributes spells)", "user report 2026-07-17"},
    {"exaltation_extract_min_tier", "4", "VERIFIED_INGAME",
     "item tier at which its effect can be extracted as an Exaltation augment (regen effects "
     "excluded so far)",
     "user report 2026-07-15, live game"},
    {"hp_model", "ESTIMATOR", "PARTIALLY_VERIFIED",
     "base-HP model: ESTIMATOR (community curves; default) | THOUGHT_EXPERIMENT (coefficient "
     "placeholder) | OFF",
     "community stat-estimator spreadsheet v0.1.4 (imported by its curve import script); validated "
     "against live "
     "screenshots"},
    {"mana_model", "ESTIMATOR", "PARTIALLY_VERIFIED",
     "base-mana model: ESTIMATOR (community curves; default) | OFF",
     "community stat-estimator spreadsheet v0.1.4; mana within ~2-3% of live screenshots"},
    {"hp_per_level_by_class",
     "WAR=40 BER=35 MNK=34 RNG=33 BST=33 ROG=32 BRD=32 PAL=30 SHD=30 CLR=30 SHM=30 DRU=29 ENC=24 "
     "MAG=24 NEC=24 WIZ=24",
     "NEEDS_INGAME_TEST", "base HP per level per class (placeholder curve, top-2 blended)",
     "calibrated 2026-07-23 vs IMG_8810/8811 anchors"},
    {"hp_sta_coeff_by_class",
     "WAR=6 PAL=5 SHD=5 MNK=4 RNG=4 ROG=4 BRD=4 BST=4 BER=4 CLR=3.5 DRU=3.5 SHM=3.5 ENC=2 MAG=2 "
     "NEC=2 WIZ=2",
     "NEEDS_INGAME_TEST",
     "HP per point of STA per class (archetype returns: tank 6, knights 5, melee/priest 3-4, "
     "casters 2)",
     "user thought experiment 2026-07-23"},
    {"hp_weights", "1.0,1.0,0.0", "NEEDS_INGAME_TEST",
     "multiclass blend weights w1,w2,w3 (defaults follow the community tools site's TOP2_SUM rule: "
     "top two full, "
     "third dropped)",
     "community tools site TOP2_SUM rule + thought-experiment structure"},
    {"hp_post50_growth", "1.10", "NEEDS_INGAME_TEST",
     "exponential phase stub: class-base HP multiplier per level past 50",
     "user thought experiment 2026-07-23 (phase 2 unmeasured)"},
}};

// A correction: while a row still holds `outdated` (and was never edited), it gets the values of
// its seed; `status_was`, when given, must match as well.
struct FormulaCorrection {
  // Must equal the key of a seed. Each of the six keys below matches one entry of FORMULA_SEEDS.
  std::string_view key;
  // Compared with the row's stored value. For class_attr_combine the outdated value SUM equals the
  // current seed value, so only status_was tells an outdated row from a current one, and the
  // correction then changes only its status and notes.
  std::string_view outdated;
  // Empty means the status is not compared, so five of the six corrections fire on the value
  // alone.
  std::string_view status_was;
};

// Example: a never-edited stat_cap row still holding 255 is set to the seed's 510 with status
// PARTIALLY_VERIFIED, while a row the user edited to 255 is left as it is.
inline constexpr std::array<FormulaCorrection, 6> FORMULA_CORRECTIONS{{
    {"multi_class_hp_combine", "BEST_OF", ""},
    {"multi_class_mana_combine", "BEST_OF", ""},
    {"class_attr_combine", "SUM", "NEEDS_INGAME_TEST"},
    {"spell_tier_scaling_pct", "10", ""},
    {"stat_cap", "255", ""},
    {"hp_model", "THOUGHT_EXPERIMENT", ""},
}};

// The hp_model correction leaves out the seed source's closing note.
inline constexpr std::string_view HP_MODEL_CORRECTED_SOURCE =
    "community stat-estimator spreadsheet v0.1.4 (imported by its curve import script)";

}  // namespace vaz
