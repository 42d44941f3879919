// The page's own copies of the game rules it needs without asking the back end. Each must give the
// same answer as the engine's rule of the same name.

import type { BuildInput } from './types';

export const PAPERDOLL_GROUPS: readonly (readonly string[])[] = [
  ['EAR1', 'NECK', 'FACE', 'HEAD', 'EAR2'],
  ['FINGER1', 'WRIST1', 'ARMS', 'HANDS', 'WRIST2', 'FINGER2'],
  ['SHOULDERS', 'CHEST', 'BACK', 'WAIST', 'LEGS', 'FEET'],
  ['PRIMARY', 'SECONDARY', 'RANGE', 'AMMO', 'ANY1', 'ANY2'],
];

/** The game's 16 class codes, in their canonical order. */
export const CLASSES = ['WAR', 'CLR', 'PAL', 'RNG', 'SHD', 'DRU', 'MNK', 'BRD', 'ROG', 'SHM', 'NEC', 'WIZ', 'MAG', 'ENC', 'BST', 'BER'] as const;

export const ATTRIBUTE_STATS = ['STR', 'STA', 'AGI', 'DEX', 'WIS', 'INT', 'CHA'] as const;
export const RESIST_STATS = ['SV MAGIC', 'SV FIRE', 'SV COLD', 'SV POISON', 'SV DISEASE'] as const;

declare const __PRODUCT_TITLE__: string;
/** The program's name, handed to the page by its build (see vite.config.ts). */
export const PRODUCT_TITLE: string = __PRODUCT_TITLE__;

export const MAX_CLASSES = 3;
/** The level slider's range. */
export const MIN_LEVEL = 1;
export const MAX_LEVEL = 60;
export const FALLBACK_LEVEL_CAP = 50;
export const MAX_ITEM_TIER = 10;
/** Pet slots are the player's slot names behind this prefix; player slot keys never carry it. */
export const PET_PREFIX = 'PET_';

export interface DefaultBuildOptions {
  eras?: readonly string[] | null;
  levelCap?: number | null;
}

export function default_build(options: DefaultBuildOptions = {}): BuildInput {
  return {
    name: 'New build',
    level: options.levelCap ?? FALLBACK_LEVEL_CAP,
    classes: [],
    race: null,
    equipment: {},
    enabled_eras: options.eras ? [...options.eras] : [],
    pet_equipment: {},
    equipment_tiers: {},
    spell_tiers: {},
    spellbook: {},
    loadouts: [],
    aa_mnemonic_retention: 0,
    aa_ranks: {},
    aa_points_available: 0,
    disabled_buffs: [],
    strict_buffs: false,
    pet_summon_spell_id: null,
    pet_summon_tier: 0,
    bard_in_group: false,
    pet_slot_override: null,
    augments: {},
    stance: null,
    invocation: null,
    external_buffs: [],
    manual_buffs: [],
    other_buffs: [],
    allow_over_cap: false,
    disabled_lines: [],
  };
}

const PAIRED_FAMILY = /^(EAR|WRIST|FINGER|ANY)[12]$/;

/** The slot group an item lists for a slot; folds case, unlike the engine's exact form. */
export function slot_family(slot: string): string {
  const upper = slot.toUpperCase();
  const m = PAIRED_FAMILY.exec(upper);
  return m ? m[1]! : upper;
}

export function paperdoll_grid(): string[][] {
  return PAPERDOLL_GROUPS.map((row) => [...row]);
}

/** An empty list means every era; an item without an era is always in. */
export function era_enabled(era: string | null | undefined, enabled: readonly string[]): boolean {
  if (era === null || era === undefined || enabled.length === 0) return true;
  return enabled.includes(era);
}

// ---- tier arithmetic ----

export const SPELL_TIER_SCALING_PCT = 6;
export const SPELL_TIER_MANA_PCT = 6;
export const SPELL_TIER_MANA_FLOOR = 20;
export const SPELL_TIER_CAST_PCT = 4;

export function clamp_item_tier(tier: number): number {
  const t = Math.round(tier);
  if (!Number.isFinite(t)) return 0;
  return Math.min(MAX_ITEM_TIER, Math.max(0, t));
}

/** Rounds half away from zero, like the engine. */
export function round_away(x: number): number {
  return x < 0 ? -Math.round(-x) : Math.round(x);
}

function tenth_step(v: number, t: number): number {
  const r = Math.floor(v + round_away(v * t) / 10);
  return Number.isFinite(r) ? r : 0;
}

export function scale_by_tier(v: number, tier: number): number {
  const t = clamp_item_tier(tier);
  if (v === 0 || t === 0) return v;
  if (v < 0) return Math.min(0, v + t);
  if (v <= 10) return v + t;
  return tenth_step(v, t);
}

export function scale_weapon_damage(v: number, tier: number): number {
  const t = clamp_item_tier(tier);
  if (t === 0 || v <= 0) return v;
  return tenth_step(v, t);
}

export function scale_haste(v: number, tier: number): number {
  return v > 0 ? v + clamp_item_tier(tier) : v;
}

function pct_or(pct: number | null | undefined, fallback: number): number {
  return typeof pct === 'number' && Number.isFinite(pct) ? pct : fallback;
}

export function scale_spell_amount(v: number, tier: number, pct?: number | null): number {
  if (tier === 0) return v;
  return Math.floor(v * (1 + (pct_or(pct, SPELL_TIER_SCALING_PCT) / 100) * tier));
}

export function scale_spell_mana(v: number, tier: number, pct?: number | null): number {
  if (tier === 0) return v;
  return Math.max(0, Math.round(v * (1 - (pct_or(pct, SPELL_TIER_MANA_PCT) / 100) * tier)));
}

export function scale_cast_time(v: number, tier: number, pct?: number | null): number {
  if (tier === 0) return v;
  return Math.max(0, v * (1 - (pct_or(pct, SPELL_TIER_CAST_PCT) / 100) * tier));
}
