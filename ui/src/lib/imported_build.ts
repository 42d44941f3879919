// A build file may hold anything its JSON types allow: a level of 999, four classes, a slot that
// does not exist. Before such a build replaces the page's, it is brought into the ranges the
// page's own controls can produce, so every number shown is one the controls can also change.

import { MAX_MNEMONIC_RETENTION, parse_points } from './aa';
import { canonical_classes, class_code, left_out_classes_note } from './classes';
import { MAX_CLASSES, MAX_LEVEL, MIN_LEVEL, PAPERDOLL_GROUPS, PET_PREFIX } from './domain';
import type { BuildInput } from './types';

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

export function fit_imported_build(b: BuildInput): FittedBuild {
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
  const equipment_tiers = keep_keys(b.equipment_tiers, is_any_slot, dropped);
  const augments = keep_keys(b.augments, is_any_slot, dropped);
  if (dropped.size) notes.push(`left out unknown slots ${[...dropped].join(', ')}`);

  // As stored builds are read: the old Mnemonic Retention field within its range, no negative
  // points; and no more points than the AA tab's field takes.
  const aa_mnemonic_retention = clamp(Math.floor(b.aa_mnemonic_retention), 0, MAX_MNEMONIC_RETENTION);
  const aa_points_available = parse_points(b.aa_points_available);
  if (aa_points_available !== b.aa_points_available) notes.push(`AA points set to ${aa_points_available}`);

  return {
    build: { ...b, level, classes, equipment, pet_equipment, equipment_tiers, augments, aa_mnemonic_retention, aa_points_available },
    notes,
  };
}

/** The flash after an import: the plain confirmation, then what had to change. */
export const imported_flash = (notes: readonly string[]) =>
  notes.length ? `build imported — ${notes.join(' · ')}` : 'build imported';
