// The Stats tab's table. Raw, capped and over-cap are recomputed here so that the buff switch
// acts at once, without a new resolve.

import { ATTRIBUTE_STATS, RESIST_STATS } from './domain';
import type { EffectOverviewEntry, StatBreakdown, StaticData } from './types';

export const FALLBACK_STAT_CAP = 510;
export const FALLBACK_RESIST_CAP = 1000;

export interface Caps {
  stat: number;
  resist: number;
}

export const caps_of = (st: StaticData | null): Caps => ({
  stat: st?.stat_cap ?? FALLBACK_STAT_CAP,
  resist: st?.resist_cap ?? FALLBACK_RESIST_CAP,
});

export function cap_for(code: string, caps: Caps): number | null {
  if ((ATTRIBUTE_STATS as readonly string[]).includes(code)) return caps.stat;
  if ((RESIST_STATS as readonly string[]).includes(code)) return caps.resist;
  return null;
}

export interface StatRow {
  code: string;
  base: number;
  equipment: number;
  tier_bonus: number;
  item_effects: number;
  buffs: number;
  raw: number;
  cap: number | null;
  capped: number;
  over: number;
  confidence: string;
}

// A null in the answer stands for a number that was not finite; NaN keeps it visible as "—".
const n = (v: number | null) => v ?? NaN;

export function stat_row(code: string, b: StatBreakdown, buffs_included: boolean, caps: Caps): StatRow {
  const gear = b.equipment + b.tier_bonus + n(b.item_effects);
  const buffs = buffs_included ? n(b.buffs) : 0;
  const raw = b.base + gear + buffs;
  const cap = cap_for(code, caps);
  const capped = cap === null ? raw : Math.min(raw, cap);
  return {
    code,
    base: b.base,
    equipment: b.equipment + b.tier_bonus,
    tier_bonus: b.tier_bonus,
    item_effects: n(b.item_effects),
    buffs: n(b.buffs),
    raw,
    cap,
    capped,
    over: Math.max(0, raw - capped),
    confidence: b.confidence,
  };
}

export const unverified = (confidence: string) => !confidence.startsWith('WIKI_CONFIRMED');

export const tier_hover = (r: StatRow) =>
  `${r.equipment - r.tier_bonus} base + ${r.tier_bonus} from item upgrade tiers`;

export const effect_key = (e: EffectOverviewEntry) =>
  [e.source_slot, e.kind, e.effect_name, e.via_augment ?? ''].join('|');

export const STAT_DESCRIPTIONS: Readonly<Record<string, string>> = {
  STR: 'Strength — melee damage and how much weight you can carry.',
  STA: 'Stamina — raises your hit points.',
  AGI: 'Agility — helps you avoid being hit; very low AGI reduces AC.',
  DEX: 'Dexterity — weapon proc rate and archery/thrown accuracy; helps bard instruments.',
  WIS: 'Wisdom — mana pool for priests and hybrid priests (CLR, DRU, SHM, PAL, RNG, BST).',
  INT: 'Intelligence — mana pool for int casters and hybrids (ENC, MAG, NEC, WIZ, SHD, BRD, MNK skills too).',
  CHA: 'Charisma — better vendor prices; helps charm, mesmerize, and lull spells land.',
  AC: 'Armor Class — reduces how hard (and how often) melee attacks hit you.',
  ATK: "Attack — raises your chance to land melee hits and hit for more. NOTE: this shows gear + buffs only; the large base from STR / offense / weapon skill isn't modeled yet (needs in-game data), so it reads well below the in-game number.",
  HP: 'Hit Points — how much damage you can take before dying.',
  MANA: 'Mana — the casting resource for your spell-using classes.',
  'HP REGEN': 'Hit point regeneration per tick (6 seconds), on top of natural regen.',
  'MANA REGEN': 'Mana regeneration per tick (6 seconds), on top of natural regen.',
  'SV MAGIC': 'Magic resist — chance to resist or lessen hostile magic spells.',
  'SV FIRE': 'Fire resist — chance to resist or lessen fire spells.',
  'SV COLD': 'Cold resist — chance to resist or lessen cold spells.',
  'SV POISON': 'Poison resist — chance to resist or lessen poison spells and effects.',
  'SV DISEASE': 'Disease resist — chance to resist or lessen disease spells and effects.',
};

export const stat_hover = (code: string) =>
  STAT_DESCRIPTIONS[code] ?? `${code} — no description recorded yet.`;
