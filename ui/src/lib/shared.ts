// Small helpers that several tabs share: icon paths, item ranking and one-line summaries, buff
// status colours and the stat display order.

import type { Item } from './types';

export const item_icon_path = (icon_id: number | string) => `/icons/item_${icon_id}.png`;
export const spell_icon_path = (icon_id: number | string) => `/icons/spellicon_${icon_id}.png`;

/** Attach as `onerror` to every icon: a missing asset leaves an empty place, no broken mark. */
export function hide_broken_image(event: Event): void {
  const img = event.currentTarget as HTMLElement | null;
  if (img) img.style.display = 'none';
}

type ItemNumbers = Pick<Item, 'ac' | 'stats'>;

export function item_score(item: ItemNumbers): number {
  let score = item.ac ?? 0;
  for (const v of Object.values(item.stats)) score += v;
  return score;
}

type SummaryItem = Pick<Item, 'ac' | 'dmg' | 'atk_delay' | 'haste_pct' | 'stats' | 'worn_effect' | 'focus_effect'>;

export const SUMMARY_SEPARATOR = ' \u00b7 ';

export function item_summary(item: SummaryItem, n = 4): string {
  const parts: string[] = [];
  if (item.ac !== null && item.ac !== undefined) parts.push(`AC ${item.ac}`);
  if (item.dmg !== null && item.dmg !== undefined) {
    parts.push(item.atk_delay !== null && item.atk_delay !== undefined ? `${item.dmg}dmg/${item.atk_delay}dly` : `${item.dmg}dmg`);
  }
  if (item.haste_pct !== null && item.haste_pct !== undefined) parts.push(`haste ${item.haste_pct}%`);
  // Array.prototype.sort is stable, so equal magnitudes keep the item's own order.
  const top = Object.entries(item.stats)
    .sort((a, b) => Math.abs(b[1]) - Math.abs(a[1]))
    .slice(0, Math.max(0, n));
  for (const [key, v] of top) parts.push(`${key}${v >= 0 ? '+' : ''}${v}`);
  if (item.worn_effect) parts.push(`worn: ${item.worn_effect}`);
  if (item.focus_effect) parts.push(`focus: ${item.focus_effect}`);
  return parts.join(SUMMARY_SEPARATOR);
}

const STATUS_CLASS: Record<string, string> = {
  SELF_CAST: 'st-self',
  GROUP_BARD: 'st-bard',
  ITEM: 'st-item',
  EXTERNAL_CAST: 'st-extcast',
  EXTERNAL: 'st-ext',
};

export function buff_status_class(status: string): string {
  return STATUS_CLASS[status] ?? 'st-unk';
}

export const stat_order: readonly string[] = [
  'STR', 'STA', 'AGI', 'DEX', 'WIS', 'INT', 'CHA',
  'AC', 'HP', 'MANA', 'ATK', 'HP REGEN', 'MANA REGEN',
];

const normal_stat = (key: string) => key.toUpperCase().replaceAll('_', ' ');

function stat_rank(normal: string): number {
  const i = stat_order.indexOf(normal);
  if (i >= 0) return i;
  return normal.startsWith('SV') ? 100 : 200;
}

export function sort_stats(keys: readonly string[]): string[] {
  return keys
    .map((key) => ({ key, normal: normal_stat(key) }))
    .map((e) => ({ ...e, rank: stat_rank(e.normal) }))
    .sort((a, b) => a.rank - b.rank || a.normal.localeCompare(b.normal))
    .map((e) => e.key);
}

/** Whole numbers as they are, anything else with one decimal. */
export function fmt_number(v: number | null | undefined): string {
  if (v === null || v === undefined || !Number.isFinite(v)) return '—';
  return Number.isInteger(v) ? String(v) : v.toFixed(1);
}
