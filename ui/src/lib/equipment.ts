// The Equipment tab's rules: the paperdoll rows, the items offered for a slot, what a well shows,
// and the edits of picking, clearing and tiering gear. Pet keys are the Pet tab's.

import { era_enabled, MAX_ITEM_TIER, paperdoll_grid, PET_PREFIX, slot_family } from './domain';
import { item_score } from './shared';
import type { BuildInput, EquipmentWarning, Item, ResolvedBuild } from './types';

/** The four display rows, keeping only listed slots, plus a row of listed slots found in none. */
export function paperdoll_rows(listed: readonly string[]): string[][] {
  const known = new Set(listed);
  const rows = paperdoll_grid()
    .map((row) => row.filter((slot) => known.has(slot)))
    .filter((row) => row.length > 0);
  const placed = new Set(rows.flat());
  const rest = listed.filter((slot) => !placed.has(slot));
  if (rest.length) rows.push(rest);
  return rows;
}

/** Whether an item's slot list (or single slot) names this slot family; ANY takes everything. */
export function fits_family(item: Pick<Item, 'slots' | 'slot'>, family: string): boolean {
  if (family === 'ANY') return true;
  return item.slots.some((s) => s.toUpperCase() === family) || item.slot?.toUpperCase() === family;
}

/** Items for a well: right family, era enabled, best `item_score` first (ties keep their order). */
export function slot_candidates(items: readonly Item[], slot: string, enabled_eras: readonly string[]): Item[] {
  const family = slot_family(slot);
  return items
    .filter((item) => fits_family(item, family) && era_enabled(item.era, enabled_eras))
    .map((item) => ({ item, score: item_score(item) }))
    .sort((a, b) => b.score - a.score)
    .map((e) => e.item);
}

export type Glow = 'yellow' | 'red' | 'green' | 'orange' | null;

export const warning_for = (result: ResolvedBuild | null, slot: string): EquipmentWarning | null =>
  result?.equipment_warnings.find((w) => w.slot === slot) ?? null;

export const warning_glow = (w: EquipmentWarning | null): Glow =>
  w === null ? null : w.status === 'SAVED_INACTIVE' ? 'red' : 'yellow';

export const warning_text = (w: EquipmentWarning) => `${w.reason} — ${w.status}`;

export function display_name(slot: string, pageid: number | undefined, item: Item | undefined, result: ResolvedBuild | null): string {
  if (pageid === undefined) return slot;
  return item?.name ?? result?.equipped_item_names[String(pageid)] ?? `item #${pageid}`;
}

export function display_icon(pageid: number | undefined, item: Item | undefined, result: ResolvedBuild | null): number | null {
  if (pageid === undefined) return null;
  return item?.icon_id ?? result?.equipped_item_icons[String(pageid)] ?? null;
}

// ---- edits ----

type GearMap = 'equipment' | 'pet_equipment';
type GearFields = Pick<BuildInput, 'equipment' | 'pet_equipment' | 'equipment_tiers' | 'augments'>;

/** A different item starts from scratch: the slot's tier and augments belonged to the old one. */
export function pick_item(build: GearFields, map: GearMap, key: string, pageid: number): void {
  const held = build[map][key];
  if (held !== undefined && held !== pageid) {
    delete build.equipment_tiers[key];
    delete build.augments[key];
  }
  build[map][key] = pageid;
}

export function clear_slot(build: GearFields, map: GearMap, key: string): void {
  delete build[map][key];
  delete build.equipment_tiers[key];
  delete build.augments[key];
}

/** Sets every worn item's tier (pet gear and empty slots untouched); answers the tier applied. */
export function set_all_tiers(build: Pick<BuildInput, 'equipment' | 'equipment_tiers'>, value: number): number {
  const t = Number.isFinite(value) ? Math.min(MAX_ITEM_TIER, Math.max(0, Math.round(value))) : 0;
  for (const key of Object.keys(build.equipment)) {
    if (key.startsWith(PET_PREFIX)) continue;
    if (t === 0) delete build.equipment_tiers[key];
    else build.equipment_tiers[key] = t;
  }
  return t;
}

// ---- left rail and character card ----

export function edit_button(picker_slot: string | null, equipment: Record<string, number>): { enabled: boolean; title: string } {
  if (picker_slot === null) return { enabled: false, title: 'select a filled slot first' };
  if (equipment[picker_slot] === undefined) return { enabled: false, title: 'that slot is empty' };
  return { enabled: true, title: `edit ${picker_slot}` };
}

export const augment_count_text = (n: number) => `${n} ${n === 1 ? 'augment' : 'augments'}`;

/** A stat's capped total from the result, keys read in upper case with "_" as a blank. */
export function card_stat(result: ResolvedBuild | null, code: string): string {
  if (!result) return '—';
  for (const [key, b] of Object.entries(result.stats)) {
    if (key.toUpperCase().replaceAll('_', ' ') !== code) continue;
    const v = b.capped_total;
    if (v === null || !Number.isFinite(v)) return '—';
    return Number.isInteger(v) ? String(v) : v.toFixed(1);
  }
  return '—';
}

export function character_line(build: Pick<BuildInput, 'race' | 'level' | 'classes'>, result: ResolvedBuild | null): string {
  const race = result?.race ?? build.race ?? 'any race';
  const classes = build.classes.length ? build.classes.join(' / ') : 'no classes';
  return `${race} · level ${build.level} · ${classes}`;
}
