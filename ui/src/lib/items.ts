// What the item widgets show and write: values at an upgrade tier, the item picker's list, the five
// augment sockets and the augment picker. The widgets only lay these out.

import { clamp_item_tier, era_enabled, MAX_ITEM_TIER, PET_PREFIX, scale_by_tier, scale_haste, scale_weapon_damage } from './domain';
import { sort_stats } from './shared';
import type { AugmentGrant, AugmentSource, BuildInput, Item, ResolvedBuild } from './types';

/** Middle dot between two no-break spaces: separates short facts on one line. */
export const FACT_SEPARATOR = '\u00a0\u00b7\u00a0';

export interface SocketDef {
  socket: string;
  label: string;
  effect_label: string | null;
}

export const SOCKETS: readonly SocketDef[] = [
  { socket: 'ORNAMENTATION', label: 'Ornamentation', effect_label: null },
  { socket: 'FOCUS', label: 'Focus Exaltation', effect_label: 'Focus Effect' },
  { socket: 'CLICK', label: 'Click Exaltation', effect_label: 'Click Effect' },
  { socket: 'WORN', label: 'Worn Exaltation', effect_label: 'Worn Effect' },
  { socket: 'PROC', label: 'Proc Exaltation', effect_label: 'Combat Effect' },
];

export const socket_label = (socket: string) => SOCKETS.find((d) => d.socket === socket)?.label ?? socket;

const GRANT_EFFECT_LABEL: Record<string, string> = {
  PROC: 'Combat Effect',
  WORN: 'Worn Effect',
  CLICK: 'Click Effect',
  FOCUS: 'Focus Effect',
};

/** The effect line's label of an augment card; an unknown socket is a plain "Effect". */
export const augment_effect_label = (socket: string) => GRANT_EFFECT_LABEL[socket] ?? 'Effect';

export const WEAPON_SLOTS: readonly string[] = ['PRIMARY', 'SECONDARY', 'RANGE'];
export const is_weapon_slot = (slot: string) => WEAPON_SLOTS.includes(slot.toUpperCase());

// ---- values at a tier ----

export interface ShownValue {
  label: string;
  text: string;
  raised: boolean;
}

const shown = (label: string, base: number, value: number, suffix = ''): ShownValue => ({
  label,
  text: `${value}${suffix}`,
  raised: value !== base,
});

export interface WeaponBlock {
  skill: string | null;
  damage: ShownValue | null;
  delay: number | null;
  ratio: string | null;
}

export function weapon_block(item: Item, tier: number): WeaponBlock {
  const damage = item.dmg === null ? null : shown('Base Dmg', item.dmg, scale_weapon_damage(item.dmg, tier));
  const scaled = item.dmg === null ? null : scale_weapon_damage(item.dmg, tier);
  const ratio = scaled !== null && item.atk_delay ? (scaled / item.atk_delay).toFixed(3) : null;
  return { skill: item.weapon_skill, damage, delay: item.atk_delay, ratio };
}

/** The hover card's numbers: AC, haste and every stat scaled, stats in the page's stat order. */
export function tooltip_values(item: Item, tier: number): ShownValue[] {
  const out: ShownValue[] = [];
  if (item.ac !== null) out.push(shown('AC', item.ac, scale_by_tier(item.ac, tier)));
  if (item.haste_pct !== null) out.push(shown('Haste', item.haste_pct, scale_haste(item.haste_pct, tier), '%'));
  for (const key of sort_stats(Object.keys(item.stats))) {
    const v = item.stats[key]!;
    out.push(shown(key, v, scale_by_tier(v, tier)));
  }
  return out;
}

/** The item window's numbers: haste as stored, stats in the item's order, only gains scaled. */
export function editor_values(item: Item, tier: number): ShownValue[] {
  const out: ShownValue[] = [];
  if (item.ac !== null) out.push(shown('AC', item.ac, scale_by_tier(item.ac, tier)));
  if (item.haste_pct !== null) out.push(shown('Haste', item.haste_pct, item.haste_pct, '%'));
  for (const [key, v] of Object.entries(item.stats)) out.push(shown(key, v, v > 0 ? scale_by_tier(v, tier) : v));
  return out;
}

/** Weights are stored as binary fractions (1.4000000000000001); a tenth of a hundredth is noise. */
export const weight_text = (w: number) => String(Math.round(w * 100) / 100);

export const size_weight = (item: Pick<Item, 'size' | 'weight'>): string[] => {
  const parts: string[] = [];
  if (item.size) parts.push(`Size: ${item.size}`);
  if (item.weight !== null && item.weight !== undefined) parts.push(`WT: ${weight_text(item.weight)}`);
  return parts;
};

export const item_slots_text = (item: Pick<Item, 'slots' | 'slot'>) =>
  item.slots.length ? item.slots.join(' ') : (item.slot ?? '');

/** Merchant values come as text; an empty text or a zero is not worth a line. */
export function merchant_value_text(value: string | null): string | null {
  if (value === null) return null;
  const t = value.trim();
  if (t === '' || Number(t) === 0) return null;
  return value;
}

export const level_line = (item: Pick<Item, 'required_level' | 'recommended_level'>): string[] => {
  const parts: string[] = [];
  if (item.required_level !== null) parts.push(`Required level ${item.required_level}`);
  if (item.recommended_level !== null) parts.push(`Recommended level ${item.recommended_level}`);
  return parts;
};

export const tier_suffix = (tier: number) => (clamp_item_tier(tier) > 0 ? ` +${clamp_item_tier(tier)}` : '');

/** A record for a page id the class-filtered list does not hold: only what the result knows. */
export function substitute_item(pageid: number, name: string, icon_id: number | null): Item {
  return {
    pageid, name, icon_id, slot: null, slots: [], classes: [], races: [], deities: [], ac: null, dmg: null,
    atk_delay: null, weapon_skill: null, haste_pct: null, required_level: null, recommended_level: null, stats: {},
    worn_effect: null, focus_effect: null, click_effect: null, era: null, flags: null, weight: null, size: null,
    merchant_value: null,
  };
}

// ---- effects in the hover card ----

export interface EffectLine {
  label: string;
  name: string;
  required_level: number | null;
  gated: boolean;
}

export function own_effects(item: Item, slot: string, result: ResolvedBuild | null): EffectLine[] {
  const entries = (result?.effect_overview ?? []).filter((e) => e.source_slot === slot && e.via_augment === null);
  if (entries.length) {
    return entries.map((e) => ({ label: e.label, name: e.effect_name, required_level: e.required_level, gated: e.level_gated }));
  }
  const out: EffectLine[] = [];
  const add = (label: string, name: string | null) => {
    if (name) out.push({ label, name, required_level: null, gated: false });
  };
  add('Worn Effect', item.worn_effect);
  add('Focus Effect', item.focus_effect);
  add('Click Effect', item.click_effect);
  return out;
}

export function augment_effects(slot: string, result: ResolvedBuild | null): EffectLine[] {
  const entries = (result?.effect_overview ?? []).filter((e) => e.source_slot === slot && e.via_augment !== null);
  if (entries.length) {
    return entries.map((e) => ({ label: e.label, name: e.effect_name, required_level: e.required_level, gated: e.level_gated }));
  }
  return slot_grants(result, slot)
    .filter((g) => g.effect_name)
    .map((g) => ({ label: augment_effect_label(g.socket), name: g.effect_name, required_level: g.required_level, gated: false }));
}

export const slot_grants = (result: ResolvedBuild | null, slot: string): AugmentGrant[] =>
  result?.augment_grants[slot] ?? [];

export const grant_for = (result: ResolvedBuild | null, slot: string, socket: string): AugmentGrant | null =>
  slot_grants(result, slot).find((g) => g.socket === socket) ?? null;

// ---- item picker ----

export const PICKER_LIMIT = 200;

export function picker_matches(items: readonly Item[], search: string, limit = PICKER_LIMIT): Item[] {
  const needle = search.toLowerCase();
  const out: Item[] = [];
  for (const item of items) {
    if (!item.name.toLowerCase().includes(needle)) continue;
    out.push(item);
    if (out.length >= limit) break;
  }
  return out;
}

// ---- tiers and sockets written into the build ----

type TierFields = Pick<BuildInput, 'equipment_tiers'>;
type AugmentFields = Pick<BuildInput, 'augments'>;

/** Sets a slot's upgrade tier, kept within 0..10; tier 0 is the absence of an entry. */
export function set_tier(build: TierFields, key: string, tier: number): void {
  const t = clamp_item_tier(tier);
  if (t === 0) delete build.equipment_tiers[key];
  else build.equipment_tiers[key] = t;
}

export const TIER_RULE_HINT =
  '≤10: +1/tier · >10 & dmg: +10%/tier (game-exact rounding) · haste +1%/tier · delay never changes';

export const tier_of = (build: TierFields, key: string) => build.equipment_tiers[key] ?? 0;
export const can_lower = (tier: number) => tier > 0;
export const can_raise = (tier: number) => tier < MAX_ITEM_TIER;

/** Sockets an augment (or empties the socket with null); a slot with no sockets left has no entry. */
export function set_augment(build: AugmentFields, slot: string, socket: string, source: number | null): void {
  const sockets = build.augments[slot];
  if (source === null) {
    if (!sockets) return;
    delete sockets[socket];
    if (Object.keys(sockets).length === 0) delete build.augments[slot];
    return;
  }
  if (sockets) sockets[socket] = source;
  else build.augments[slot] = { [socket]: source };
}

export const slot_augment_count = (build: AugmentFields, slot: string) => Object.keys(build.augments[slot] ?? {}).length;

/** The name shown on a filled socket: the catalog's, else the result's grant, else the page id. */
export function socketed_name(
  catalog: readonly AugmentSource[],
  grant: AugmentGrant | null,
  socket: string,
  source: number,
): string {
  const entry =
    catalog.find((a) => a.source_pageid === source && a.socket === socket) ??
    catalog.find((a) => a.source_pageid === source);
  return entry?.name ?? grant?.name ?? `item #${source} (Exaltation)`;
}

export const find_augment = (catalog: readonly AugmentSource[], socket: string, source: number) =>
  catalog.find((a) => a.source_pageid === source && a.socket === socket) ??
  catalog.find((a) => a.source_pageid === source) ??
  null;

// ---- augment picker ----

export const AUGMENT_LIMIT = 150;
export const FALLBACK_EXTRACT_MIN_TIER = 4;

export interface AugmentChoice {
  augment: AugmentSource;
  usable: boolean;
  hint: string;
}

export function augment_usable(aug: Pick<AugmentSource, 'classes'>, pool: readonly string[]): boolean {
  if (aug.classes.length === 0) return true;
  const mine = new Set(pool.map((c) => c.toUpperCase()));
  return aug.classes.some((c) => c.toUpperCase() === 'ALL' || mine.has(c.toUpperCase()));
}

export function augment_rule_hint(aug: Pick<AugmentSource, 'classes' | 'slots'>): string {
  const parts: string[] = [];
  if (aug.classes.length && !aug.classes.some((c) => c.toUpperCase() === 'ALL')) parts.push(aug.classes.join(' '));
  if (aug.slots.length && aug.slots.every(is_weapon_slot)) parts.push(aug.slots.join('/'));
  return parts.join(' · ');
}

/** Whose classes decide usability: the pet's pool for a pet slot, else the build's classes. */
export function augment_class_pool(slot: string, build: Pick<BuildInput, 'classes'>, result: ResolvedBuild | null): string[] {
  if (slot.startsWith(PET_PREFIX)) return result?.pet?.equip_class_pool ?? build.classes;
  return build.classes;
}

export function augment_candidates(
  catalog: readonly AugmentSource[],
  socket: string,
  enabled_eras: readonly string[],
  search: string,
  pool: readonly string[],
  limit = AUGMENT_LIMIT,
): AugmentChoice[] {
  const needle = search.toLowerCase();
  return catalog
    .filter((a) => a.socket === socket && era_enabled(a.era, enabled_eras))
    .filter((a) => a.name.toLowerCase().includes(needle) || a.effect_name.toLowerCase().includes(needle))
    .map((augment) => ({ augment, usable: augment_usable(augment, pool), hint: augment_rule_hint(augment) }))
    .sort((a, b) => Number(b.usable) - Number(a.usable) || a.augment.name.localeCompare(b.augment.name))
    .slice(0, limit);
}

/** What the card lists as the augment's slots: only the weapon slots matter to the player. */
export const augment_weapon_slots = (aug: Pick<AugmentSource, 'slots'>) => aug.slots.filter(is_weapon_slot);
