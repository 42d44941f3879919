// A build file may hold anything its JSON types allow: a level of 999, four classes, a slot that
// does not exist. Before such a build replaces the page's, it is brought into the ranges the
// page's own controls can produce, so every number shown is one the controls can also change.

import { MAX_MNEMONIC_RETENTION, parse_points } from './aa';
import { canonical_classes, class_code, left_out_classes_note } from './classes';
import { MAX_CLASSES, MAX_ITEM_TIER, MAX_LEVEL, MIN_LEVEL, PAPERDOLL_GROUPS, PET_PREFIX } from './domain';
import type { Aa, BuildInput } from './types';

export interface FittedBuild {
  build: BuildInput;
  /** What was changed, for the user: empty when the file was already in range. */
  notes: string[];
}

const clamp = (v: number, lo: number, hi: number) => Math.min(hi, Math.max(lo, v));

const PAPERDOLL_SLOTS: ReadonlySet<string> = new Set(PAPERDOLL_GROUPS.flat());
const is_slot = (key: string) => PAPERDOLL_SLOTS.has(key);
const is_pet_slot = (key: string) => key.startsWith(PET_PREFIX) && is_slot(key.slice(PET_PREFIX.length));
const is_any_slot = (key: string) => is_slot(key) || is_pet_slot(key);

// The entries of `map` whose key passes; the keys left out are added to `dropped`.
function keep_keys<V>(map: Record<string, V>, test: (key: string) => boolean, dropped: Set<string>): Record<string, V> {
  const kept: Record<string, V> = {};
  for (const [key, value] of Object.entries(map)) {
    if (test(key)) kept[key] = value;
    else dropped.add(key);
  }
  return kept;
}

// Every tier above the cap, lowered to it; each one lowered is named in `notes` by `label(key)`.
function cap_tiers(tiers: Record<string, number>, label: (key: string) => string, notes: string[]): Record<string, number> {
  const capped: Record<string, number> = {};
  for (const [key, tier] of Object.entries(tiers)) {
    capped[key] = Math.min(tier, MAX_ITEM_TIER);
    if (tier > MAX_ITEM_TIER) notes.push(`${label(key)} tier ${tier} set to ${MAX_ITEM_TIER}`);
  }
  return capped;
}

// Each rank above its AA's max rank in the game data, lowered to it (a max rank of 0 leaves the
// AA out, as the AA tab's stepper does at 0). An AA the game data does not list keeps its rank.
function cap_ranks(ranks: Record<string, number>, aas: readonly Aa[], notes: string[]): Record<string, number> {
  const by_id = new Map(aas.map((aa) => [String(aa.id), aa]));
  const capped: Record<string, number> = {};
  for (const [id, rank] of Object.entries(ranks)) {
    const aa = by_id.get(id);
    if (!aa || rank <= aa.max_rank) {
      capped[id] = rank;
      continue;
    }
    notes.push(`${aa.name} rank ${rank} set to ${aa.max_rank}`);
    if (aa.max_rank > 0) capped[id] = aa.max_rank;
  }
  return capped;
}

/** `aas`: the game data's AA list, whose max ranks bound the imported ranks. */
export function fit_imported_build(b: BuildInput, aas: readonly Aa[]): FittedBuild {
  const notes: string[] = [];
  const level = clamp(Math.floor(b.level), MIN_LEVEL, MAX_LEVEL);
  if (level !== b.level) notes.push(`level ${b.level} set to ${level}`);

  const { classes: known, left_out } = canonical_classes(b.classes);
  if (left_out.length) notes.push(left_out_classes_note(left_out));
  const classes = known.slice(0, MAX_CLASSES);
  const named = b.classes.filter((text) => class_code(text) !== null).length;
  if (classes.length !== named) notes.push(`classes kept: ${classes.join(' ')}`);

  const dropped = new Set<string>();
  const equipment = keep_keys(b.equipment, is_slot, dropped);
  const pet_equipment = keep_keys(b.pet_equipment, is_pet_slot, dropped);
  const slot_tiers = keep_keys(b.equipment_tiers, is_any_slot, dropped);
  const augments = keep_keys(b.augments, is_any_slot, dropped);
  if (dropped.size) notes.push(`left out unknown slots ${[...dropped].join(', ')}`);

  // The engine counts no tier above the cap, and the tier controls cannot show one.
  const equipment_tiers = cap_tiers(slot_tiers, (slot) => slot, notes);
  const spell_tiers = cap_tiers(b.spell_tiers, (id) => `spell ${id}`, notes);
  const pet_summon_tier = Math.min(b.pet_summon_tier, MAX_ITEM_TIER);
  if (pet_summon_tier !== b.pet_summon_tier) notes.push(`pet summon tier ${b.pet_summon_tier} set to ${pet_summon_tier}`);
  const aa_ranks = cap_ranks(b.aa_ranks, aas, notes);

  // As stored builds are read: the old Mnemonic Retention field within its range, no negative
  // points; and no more points than the AA tab's field takes.
  const aa_mnemonic_retention = clamp(Math.floor(b.aa_mnemonic_retention), 0, MAX_MNEMONIC_RETENTION);
  const aa_points_available = parse_points(b.aa_points_available);
  if (aa_points_available !== b.aa_points_available) notes.push(`AA points set to ${aa_points_available}`);

  return {
    build: {
      ...b,
      level,
      classes,
      equipment,
      pet_equipment,
      equipment_tiers,
      spell_tiers,
      pet_summon_tier,
      augments,
      aa_mnemonic_retention,
      aa_ranks,
      aa_points_available,
    },
    notes,
  };
}

/** The flash after an import: the plain confirmation, then what had to change. */
export const imported_flash = (notes: readonly string[]) =>
  notes.length ? `build imported — ${notes.join(' · ')}` : 'build imported';
