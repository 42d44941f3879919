// AA ranks and their costs, shared by the AA tab, the Spell Manager's gem control and the shell's
// migration of the old gem field; plus the AA tab's sections and filters.

import { MNEMONIC_RETENTION } from './mnemonic';
import type { Aa, BuildInput } from './types';

export const find_aa = (aas: readonly Aa[], name: string): Aa | undefined => aas.find((a) => a.name === name);

export const aa_rank = (build: Pick<BuildInput, 'aa_ranks'>, id: number): number => build.aa_ranks[String(id)] ?? 0;

/** Floors and clamps the rank; rank 0 is the absence of the AA's key. */
export function set_aa_rank(build: Pick<BuildInput, 'aa_ranks' | 'aa_mnemonic_retention'>, aa: Aa, rank: number): void {
  const floored = Math.floor(rank);
  const r = Number.isFinite(floored) ? Math.min(aa.max_rank, Math.max(0, floored)) : 0;
  const ranks = { ...build.aa_ranks };
  if (r === 0) delete ranks[String(aa.id)];
  else ranks[String(aa.id)] = r;
  build.aa_ranks = ranks;
  if (aa.name === MNEMONIC_RETENTION) build.aa_mnemonic_retention = 0;
}

export interface AaCost {
  points: number;
  unknown: number;
}

export function aa_cost(aa: Pick<Aa, 'costs' | 'max_rank'>, rank: number): AaCost {
  const n = Math.max(0, Math.min(rank, aa.max_rank));
  let points = 0;
  let unknown = 0;
  for (let i = 0; i < n; i++) {
    const c = aa.costs[i];
    if (c === null || c === undefined) unknown++;
    else points += c;
  }
  return { points, unknown };
}

export function aa_cost_text(aa: Pick<Aa, 'costs' | 'max_rank'>, rank: number): string {
  const { points, unknown } = aa_cost(aa, rank);
  if (unknown === 0) return String(points);
  return points === 0 ? '?' : `${points}+?`;
}

/** Whether the full-rank total is only a lower bound. */
export const max_cost_incomplete = (aa: Aa) => !aa.cost_complete || aa_cost(aa, aa.max_rank).unknown > 0;

export interface AaFilter {
  text: string;
  hide_maxed: boolean;
  only_purchased: boolean;
}

export const filter_active = (f: AaFilter) => f.text.trim() !== '' || f.hide_maxed || f.only_purchased;

export function aa_shown(aa: Aa, rank: number, f: AaFilter): boolean {
  const needle = f.text.trim().toLowerCase();
  if (needle && !aa.name.toLowerCase().includes(needle)) return false;
  if (f.only_purchased && rank === 0) return false;
  if (f.hide_maxed && rank >= aa.max_rank) return false;
  return true;
}

export interface AaSections {
  general: Aa[];
  archetype: Aa[];
  by_class: { code: string; aas: Aa[] }[];
  special: Aa[];
}

export function aa_sections(aas: readonly Aa[], classes: readonly string[]): AaSections {
  const of = (category: string) => aas.filter((a) => a.category === category);
  const class_aas = of('CLASS');
  return {
    general: of('GENERAL'),
    archetype: of('ARCHETYPE'),
    by_class: classes.map((code) => ({
      code,
      aas: class_aas.filter((a) => a.class_abbr !== null && a.class_abbr.toUpperCase() === code.toUpperCase()),
    })),
    special: of('SPECIAL'),
  };
}

export const MAX_AA_POINTS = 9999;
/** Stored builds and build files keep at most this many ranks in the old Mnemonic Retention field. */
export const MAX_MNEMONIC_RETENTION = 6;

/** The points field: a floored whole number within the field's range; anything else counts as 0. */
export function parse_points(value: unknown): number {
  const n = typeof value === 'number' ? value : Number(String(value ?? '').trim() || NaN);
  if (!Number.isFinite(n)) return 0;
  return Math.min(MAX_AA_POINTS, Math.max(0, Math.floor(n)));
}

export interface Budget {
  spent: number;
  lower_bound: boolean;
  available: number;
  over: boolean;
}

export function aa_budget(plan: { points_spent: number; cost_is_lower_bound: boolean } | null, available: number): Budget {
  const spent = plan?.points_spent ?? 0;
  return { spent, lower_bound: plan?.cost_is_lower_bound ?? false, available, over: spent > available };
}
