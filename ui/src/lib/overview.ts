// What the Overview tab shows, worked out from the last result, the build and the static data.

import { ATTRIBUTE_STATS, MAX_CLASSES, round_away } from './domain';
import { fmt_number, sort_stats } from './shared';
import type { ActiveBuff, BuildInput, ResolvedBuild, StatBreakdown, StaticData } from './types';

export const FALLBACK_NAKED_CEILING = 150;

export const build_headline = (r: ResolvedBuild) => (r.classes.length ? r.classes.join(' / ') : 'no classes');
export const build_subline = (r: ResolvedBuild) => `${r.race ?? 'any race'} · level ${r.level}`;
export const grouped = (n: number) => n.toLocaleString();
export const buff_slots_line = (r: ResolvedBuild) => `${r.buff_plan.buff_slots_used} / ${r.buff_plan.buff_slot_cap}`;
export const buff_counts_line = (r: ResolvedBuild) =>
  `${r.buff_plan.active.length} active · ${r.buff_plan.rejected.length} rejected`;

export function pet_subline(r: ResolvedBuild, b: BuildInput): string | null {
  if (!r.pet) return null;
  const level = r.pet.calculated_level === null ? 'level unknown' : `L${r.pet.calculated_level}`;
  return `${level} · tier ${b.pet_summon_tier}`;
}

export interface AttributeRow {
  code: string;
  base: number | null;
  mods: number[];
  start: number | null;
  over: boolean;
}

export interface StartingAttributes {
  race: string | null;
  classes: string[];
  rows: AttributeRow[];
  ceiling: number;
  any_over: boolean;
}

/** Race base plus each class's points; only for a full three-class character. */
export function starting_attributes(b: BuildInput, st: StaticData | null): StartingAttributes | null {
  if (b.classes.length < MAX_CLASSES) return null;
  const classes = b.classes.slice(0, MAX_CLASSES);
  const race = b.race;
  const base = race ? st?.race_base_stats[race] : undefined;
  const mods = classes.map((c) => st?.class_stat_mods[c.toUpperCase()] ?? {});
  const ceiling = st?.stat_naked_ceiling ?? FALLBACK_NAKED_CEILING;
  const rows = ATTRIBUTE_STATS.map((code): AttributeRow => {
    const class_mods = mods.map((m) => m[code] ?? 0);
    const added = class_mods.reduce((a, v) => a + v, 0);
    const start = race ? (base?.[code] ?? 0) + added : null;
    return {
      code,
      base: race ? (base?.[code] ?? null) : null,
      mods: class_mods,
      start,
      over: start !== null && start > ceiling,
    };
  });
  return { race, classes, rows, ceiling, any_over: rows.some((r) => r.over) };
}

export const mod_cell = (v: number) => (v > 0 ? `+${v}` : '·');

export function active_by_value(active: readonly ActiveBuff[]): ActiveBuff[] {
  return [...active].sort((a, b) => (b.total_value ?? -Infinity) - (a.total_value ?? -Infinity));
}

const signed = (n: number) => (n >= 0 ? `+${n}` : String(n));

export interface OverviewStatRow {
  key: string;
  equip: string;
  buffs: string;
  total: string;
}

export function overview_stat_row(key: string, b: StatBreakdown): OverviewStatRow {
  const equip = b.equipment + b.tier_bonus + round_away(b.item_effects ?? 0);
  const buffs = b.buffs ?? 0;
  return {
    key,
    equip: equip === 0 ? '·' : signed(equip),
    buffs: buffs === 0 ? '·' : signed(round_away(buffs)),
    total: fmt_number(b.capped_total),
  };
}

export function overview_stats(r: ResolvedBuild): OverviewStatRow[] {
  return sort_stats(Object.keys(r.stats)).map((k) => overview_stat_row(k, r.stats[k]!));
}

export const haste_line = (r: ResolvedBuild) =>
  `haste: ${fmt_number(r.equipment_haste_pct)}% equipment · ${fmt_number(r.buff_haste_pct)}% buffs`;
