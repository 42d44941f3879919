/*
 * Each text is an inline constexpr std::string_view, so every file that includes the header shares
 * one definition, and a view taken of a text stays valid for the whole run. Each {} is an fmt
 * placeholder filled by position. The arguments at a use must therefore come in the order the
 * braces appear, and adding or removing a brace changes how many arguments the text needs. A text
 * with no braces needs no arguments.
 */
#pragma once
// Every user-facing text of the resolution engine, in one place. Each stage keeps its texts in its
// own block; placeholders are filled with vaz::format. The texts of the buff plan's records (the
// manual tag, the reasons of rejected lines and buffs) are written with the records, in
// engine/model/buff_plan_texts.cpp.
#include <string_view>

namespace vaz::texts {

// ---- Buff candidates ----
inline constexpr std::string_view kUnnamedSpell = "spell#{}";
// One placeholder, inside the parentheses: filled with 7 it reads "unnamed buff (7)".
inline constexpr std::string_view kUnnamedMember = "unnamed buff ({})";
inline constexpr std::string_view kWhyKindItem = "{} item";
// Same leading placeholder as kWhyKindItem, with the strict-mode suffix fixed in the text.
inline constexpr std::string_view kWhyKindItemNotEquipped = "{} item not equipped (strict)";
// Filled with X and 12 it reads "cast by X (L12)": the second argument lands right after the L.
inline constexpr std::string_view kWhyCastBy = "cast by {} (L{})";
// Three placeholders in order (caster, level, tier); it differs from kWhyCastBy only by the tier
// after the level.
inline constexpr std::string_view kWhyCastByTier = "cast by {} (L{}, tier {})";
inline constexpr std::string_view kWhyExternalCast = "cast on you by another player";
// One placeholder, the level written after the L.
inline constexpr std::string_view kWhyGroupBard = "group bard (L{})";
inline constexpr std::string_view kWhyItemGranted = "item-granted (click/proc/worn)";
inline constexpr std::string_view kWhyGrantingItemNotEquipped =
    "granting item not equipped (strict)";
inline constexpr std::string_view kWhyOnlyCastableBy = "only castable by {}";
// One placeholder inside the parentheses; the leading words are fixed.
inline constexpr std::string_view kWhyNotScribed = "not scribed (castable by {})";
inline constexpr std::string_view kWhyUnresolved = "no class-level data / unresolved";
// The placeholder comes first and everything from the dash on is fixed, so X gives "X — not
// auto-applied; enable via Add Other Buff".
inline constexpr std::string_view kWhyNotAutoApplied =
    "{} — not auto-applied; enable via Add Other Buff";
// This tag and the three after it carry no placeholders and are written in uppercase.
inline constexpr std::string_view kTagAuto = "AUTO";
inline constexpr std::string_view kTagBard = "BARD";
inline constexpr std::string_view kTagExternal = "EXTERNAL";
inline constexpr std::string_view kTagOther = "OTHER";

// ---- Classes and gear ----
inline constexpr std::string_view kItemByPageId = "item #{}";
inline constexpr std::string_view kGearItemMissing = "item missing from wiki data (DATA_MISSING)";
inline constexpr std::string_view kGearNotWearable = "not wearable by {}";
inline constexpr std::string_view kGearRaceRestricted = "race-restricted ({})";
// One placeholder inside the parentheses, after the fixed wording.
inline constexpr std::string_view kOutOfEnabledExpansions = "out of enabled expansions ({})";
inline constexpr std::string_view kGearRequiresLevel = "requires level {}";
inline constexpr std::string_view kGearDeityLocked = "deity-locked: {}";
inline constexpr std::string_view kGearWikiSlotSays = "wiki slot says {}";
// Status tokens with no placeholders, in the same uppercase form as the tags.
inline constexpr std::string_view kStatusSavedInactive = "SAVED_INACTIVE";
inline constexpr std::string_view kStatusActive = "ACTIVE";

// ---- Augment grants ----
inline constexpr std::string_view kAugSourceMissing = "source item missing from wiki data";
// Differs from kAugName only by the fixed "item #" before the placeholder; kExaltationName near
// the end holds the same text as kAugName.
inline constexpr std::string_view kAugMissingName = "item #{} (Exaltation)";
inline constexpr std::string_view kAugName = "{} (Exaltation)";
inline constexpr std::string_view kAugRegenEffect =
    "{} is a regen effect — not extractable (so far)";
// Two placeholders: the first leads the sentence, the second sits just before the word "effect".
inline constexpr std::string_view kAugNoSuchEffect = "{} has no {} effect in the wiki data";
// Three placeholders: filled with X, kAugPetClassesLabel and Y it would read "class-restricted: X
// (pet classes are Y)".
inline constexpr std::string_view kAugClassRestricted = "class-restricted: {} ({} {})";
inline constexpr std::string_view kAugPetClassesLabel = "pet classes are";
inline constexpr std::string_view kAugBuildClassesLabel = "build is";
// One placeholder, after "source fits"; the rest is fixed.
inline constexpr std::string_view kAugSlotRestricted =
    "slot-restricted: source fits {} — host doesn't share that slot";
inline constexpr std::string_view kAugNoHost = "no item equipped in this slot";

// ---- Effect overview ----
inline constexpr std::string_view kTieredItemName = "{} +{}";

// ---- Notes ----
inline constexpr std::string_view kNoteEngine =
    "VE2 engine: buff resolution WIKI-seeded (verified=0 lines), stat bases {}";
inline constexpr std::string_view kNoteStatBasesFromWiki = "from wiki Statistics page";
inline constexpr std::string_view kNoteStatBasesUnset = "unset (pick a race)";
inline constexpr std::string_view kNoteBardInGroup =
    "assumption: a group bard maintains instrument-scaled songs (IDEAL_SUSTAINED)";
// Built from adjacent literals that the compiler joins with no separator, so the trailing space of
// each piece keeps the words apart; the one placeholder is at the start.
inline constexpr std::string_view kNoteLockedClasses =
    "{} locked until higher level — contributing no spells (class slots unlock at formula-driven "
    "levels; third at 11, user-reported)";

// ---- Stats ----
inline constexpr std::string_view kConfidencePartial = "PARTIALLY_VERIFIED";
inline constexpr std::string_view kConfidenceNoRace =
    "NEEDS_INGAME_TEST (no race selected: base attributes 0)";
inline constexpr std::string_view kConfidenceThoughtExperiment =
    "NEEDS_INGAME_TEST (PLACEHOLDER base-HP model: TOP2-weighted class curves + STA return, "
    "calibrated to two live 50 screenshots — editable via the hp_* formulas; hp_model=OFF "
    "disables)";
inline constexpr std::string_view kConfidenceCurvesUnknown =
    "NEEDS_INGAME_TEST (per-class HP/mana level curves unknown; rule = two highest classes summed; "
    "shows gear+buffs only)";
inline constexpr std::string_view kConfidenceAtk =
    "NEEDS_INGAME_TEST (gear + buffs only — base attack from STR / offense skill / weapon skill is "
    "NOT modeled yet; it is most of the real value. VAZ's formula is unpublished and ~3x off "
    "classic QV, so it awaits in-game data)";
inline constexpr std::string_view kConfidenceGearAndBuffs = "WIKI_CONFIRMED (gear + buff sums)";
inline constexpr std::string_view kConfidenceEstimator =
    "PARTIALLY_VERIFIED (base from the community class-curve workbook curves — "
    "community-measured; validated vs live screenshots to ~2-7%; hp_model/mana_model=OFF "
    "disables)";

// ---- Pet ----
inline constexpr std::string_view kPetNotCastableUntil =
    "SAVED_INACTIVE: summon not castable by this build until level {} — selection kept, pet "
    "contributes nothing";
inline constexpr std::string_view kPetNotCastable =
    "SAVED_INACTIVE: summon not castable by any selected class — selection kept, pet contributes "
    "nothing";
inline constexpr std::string_view kPetOwnClassPool =
    "pet item pool = the PET's own classes, not the owner's (user-verified in game 2026-07-21: "
    "WAR/BST pet uses WAR gear the owner trio can't)";
inline constexpr std::string_view kPetOwnerClassPool =
    "pet item pool: this summon's own classes are unknown in the wiki data — falling back to the "
    "owner's classes until measured";
inline constexpr std::string_view kPetProcLevels =
    "pets always respect proc level requirements (Pet Guide, WIKI_CONFIRMED)";
inline constexpr std::string_view kPetGainedLevels =
    "only ACTUALLY GAINED levels grant stats: +6% HP, +1 base damage, +5 skill points each "
    "(official 7/7 notes) — tier ranks eaten by the player-1 cap grant nothing";
// Three placeholders in order: tier, levels attempted, levels that fit. For example, 4, 5 and 2
// read "tier 4 attempted +5 levels but only +2 fit…".
inline constexpr std::string_view kPetTierCapped =
    "tier {} attempted +{} levels but only +{} fit under player level - 1 — the capped ranks grant "
    "no stats";
inline constexpr std::string_view kPetRawTierScaling =
    "base pet level unknown: stat scaling falls back to the raw tier (may overstate a capped pet)";
inline constexpr std::string_view kPetEstimate =
    "level/HP/hit partly from the research workbook ({}) — validate in game";
// The piece "in " joins the piece "game" to read "in game"; the text has no placeholders.
inline constexpr std::string_view kPetBaseLevelUnknown =
    "base pet level unknown for this summon (wiki silent) — enter it via overrides when measured "
    "in "
    "game (checklist V1)";
// No spaces around the plus, unlike kTieredItemName: A and 5 give "A+5".
inline constexpr std::string_view kPetSlotBonus = "{}+{}";
// One placeholder before "-slot": 4 gives "over the 4-slot budget…".
inline constexpr std::string_view kPetOverCap =
    "over the {}-slot budget for this class combo — contributes nothing";
inline constexpr std::string_view kPetItemMissing = "item missing from wiki data";
// Two placeholders: the classes first, then the pool.
inline constexpr std::string_view kPetClassesOutsidePool = "classes {} outside the pet pool {}";
// Two placeholders: what is inactive, then the required level.
inline constexpr std::string_view kPetProcInactive = "{} inactive: pet requires level {}";
inline constexpr std::string_view kPetProcGateUnknown = "{} gate unknown (pet level unknown)";

// ---- Pet weapons ----
inline constexpr std::string_view kPetTwoHanderNoHands =
    "{} (2H) can't be wielded — the pet's hands are already in use";
// A short note with no placeholders, worded like the longer texts around it.
inline constexpr std::string_view kPetNoteHandsInUse = "hands already in use";
inline constexpr std::string_view kPetTwoHanderOccupies = "a two-hander occupies both hands";
inline constexpr std::string_view kPetBothHandsInUse = "both hands are already in use";
// Two placeholders: the weapon name, and the text that follows the dash.
inline constexpr std::string_view kPetCannotDualWield = "{} can't be dual-wielded — {}";
inline constexpr std::string_view kPetOffhandUnderTwoHander =
    "off-hand {} is unused — a two-handed weapon occupies both hands";
inline constexpr std::string_view kPetNoteTwoHanderOccupies = "two-hander occupies both hands";
inline constexpr std::string_view kPetOffhandOccupied =
    "off-hand {} is unused — the off-hand is already occupied";
inline constexpr std::string_view kPetNoteOffhandOccupied = "off-hand already occupied";
inline constexpr std::string_view kPetNoteNoMainWeapon = "off-hand with no main weapon";
inline constexpr std::string_view kPetWieldingTwoHanded = "wielding {} (two-handed)";
// Two placeholders, one weapon name on each side of the plus.
inline constexpr std::string_view kPetDualWielding = "dual-wielding {} + {}";
// Three placeholders: two names joined by a plus, then a third inside the parentheses.
inline constexpr std::string_view kPetMainAndOffhand = "{} + {} ({})";
inline constexpr std::string_view kPetWieldingAlone = "wielding {} (off-hand empty)";
inline constexpr std::string_view kPetHoldingAlone = "holding {} (no main weapon)";
// One placeholder, the pet's level; the threshold of 5 is fixed in the text, so changing it means
// editing the text.
inline constexpr std::string_view kPetDualWieldLevel =
    "dual wield begins at pet level 5 — this pet is level {} and may not use the second weapon yet";

// ---- AA plan ----
inline constexpr std::string_view kAaNeedsLevel = "{} (needs level {})";

// ---- Augment sources ----
inline constexpr std::string_view kExaltationName = "{} (Exaltation)";

}  // namespace vaz::texts
