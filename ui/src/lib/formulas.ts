// The "Game rules & formulas" dialog and the buff-slot-cap field: status ranks and colours, the
// dialog's row order and drafts, and reading a typed cap.

import type { FormulaEntry } from './types';

export type BadgeColour = 'orange' | 'yellow' | 'blue' | 'green' | null;

const STATUS_STYLE: Record<string, { rank: number; colour: BadgeColour }> = {
  NEEDS_INGAME_TEST: { rank: 0, colour: 'orange' },
  PARTIALLY_VERIFIED: { rank: 1, colour: 'yellow' },
  LEGACY_QV_DATA: { rank: 1, colour: 'yellow' },
  MANUAL_OVERRIDE: { rank: 2, colour: 'blue' },
  VERIFIED_INGAME: { rank: 3, colour: 'green' },
  WIKI_CONFIRMED: { rank: 3, colour: 'green' },
};
const OTHER_STATUS = { rank: 2, colour: null };

/** Rules ranked below this are still assumptions: highlighted and counted in the foot note. */
export const ASSUMPTION_RANK = 2;
export const SAVED_NOTE_MS = 2500;

export const status_rank = (status: string): number => (STATUS_STYLE[status] ?? OTHER_STATUS).rank;
export const status_colour = (status: string): BadgeColour => (STATUS_STYLE[status] ?? OTHER_STATUS).colour;
/** NEEDS_INGAME_TEST → "needs ingame test". */
export const status_label = (status: string): string => status.replaceAll('_', ' ').toLowerCase();
export const is_assumption = (row: FormulaEntry): boolean => status_rank(row.verification_status) < ASSUMPTION_RANK;

/** By status rank, then key in locale order. */
export function sort_formulas(rows: readonly FormulaEntry[]): FormulaEntry[] {
  return [...rows].sort(
    (a, b) =>
      status_rank(a.verification_status) - status_rank(b.verification_status) ||
      a.formula_key.localeCompare(b.formula_key),
  );
}

/**
 * The drafts after a reload: every key keeps the draft typed so far, except the key just saved,
 * which shows its stored value again; keys without a draft show their stored value.
 */
export function merge_drafts(
  rows: readonly FormulaEntry[],
  drafts: Readonly<Record<string, string>>,
  just_saved: string | null,
): Record<string, string> {
  const out: Record<string, string> = {};
  for (const row of rows) {
    const kept = drafts[row.formula_key];
    out[row.formula_key] = row.formula_key !== just_saved && kept !== undefined ? kept : row.value;
  }
  return out;
}

export function assumptions_note(rows: readonly FormulaEntry[]): string {
  const open = rows.filter(is_assumption).length;
  return (
    `${open} of ${rows.length} rules are still assumptions. ` +
    'Checking “I measured this in game” marks the rule verified in the database.'
  );
}

export const BUFF_CAP_KEY = 'buff_slot_cap';
export const BUFF_CAP_MIN = 1;
export const BUFF_CAP_MAX = 60;
export const BUFF_CAP_FALLBACK = 30;

/** The typed cap as a whole number in 1..60 (halves round up), or null for no number at all. */
export function parse_cap(text: string): number | null {
  const trimmed = text.trim();
  if (trimmed === '') return null;
  const n = Number(trimmed);
  if (!Number.isFinite(n)) return null;
  return Math.min(BUFF_CAP_MAX, Math.max(BUFF_CAP_MIN, Math.round(n)));
}

/** The pending cap while its edit is on its way, else the last result's, else the fallback. */
export function shown_cap(pending: number | null, result_cap: number | null | undefined): number {
  return pending ?? result_cap ?? BUFF_CAP_FALLBACK;
}
