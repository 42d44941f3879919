// The "Game rules & formulas" dialog and the buff-slot-cap field: status ranks and colours, the
// dialog's row order and drafts, what each rule takes, and reading a typed cap.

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

// ---- what each rule takes: the back end's table, which refuses the same values ----

type RuleShape = 'text' | 'whole' | 'number' | 'class_numbers' | 'number_list';
interface FormulaRule {
  shape: RuleShape;
  min: number;
  max: number;
  /** The largest whole number the rule's reader holds (32 or 64 bits); whole-number rules only. */
  width?: bigint;
}

// Counts, caps and levels start at 1; a share of a whole per tier is at most the whole; a growth
// factor below 1 would shrink what it grows.
const ONE_OR_MORE = { min: 1, max: Infinity };
const ZERO_OR_MORE = { min: 0, max: Infinity };
const PERCENT_OF_WHOLE = { min: 0, max: 100 };
const ITEM_TIERS = { min: 0, max: 10 };
const U32 = 2n ** 32n - 1n;
const U64 = 2n ** 64n - 1n;
const ANY_TEXT: FormulaRule = { shape: 'text', min: -Infinity, max: Infinity };

export const FORMULA_RULES: ReadonlyMap<string, FormulaRule> = new Map<string, FormulaRule>([
  ['buff_slot_cap', { shape: 'whole', ...ONE_OR_MORE, width: U64 }],
  ['class_2_unlock_level', { shape: 'whole', ...ONE_OR_MORE, width: U32 }],
  ['class_3_unlock_level', { shape: 'whole', ...ONE_OR_MORE, width: U32 }],
  ['exaltation_extract_min_tier', { shape: 'whole', ...ITEM_TIERS, width: U32 }],
  ['item_tier_scaling_pct', { shape: 'number', ...ZERO_OR_MORE }],
  ['spell_tier_scaling_pct', { shape: 'number', ...ZERO_OR_MORE }],
  ['spell_tier_mana_pct', { shape: 'number', ...PERCENT_OF_WHOLE }],
  ['spell_tier_cast_pct', { shape: 'number', ...PERCENT_OF_WHOLE }],
  ['reagent_conserve_pct_per_tier', { shape: 'number', ...PERCENT_OF_WHOLE }],
  ['hp_post50_growth', { shape: 'number', ...ONE_OR_MORE }],
  ['spell_tier_mana_floor', { shape: 'number', ...ZERO_OR_MORE }],
  ['stat_naked_ceiling', { shape: 'number', ...ONE_OR_MORE }],
  ['stat_cap', { shape: 'number', ...ONE_OR_MORE }],
  ['resist_cap', { shape: 'number', ...ONE_OR_MORE }],
  ['class_attr_combine', ANY_TEXT],
  ['hp_model', ANY_TEXT],
  ['mana_model', ANY_TEXT],
  ['multi_class_hp_combine', ANY_TEXT],
  ['multi_class_mana_combine', ANY_TEXT],
  ['multi_class_skill_combine', ANY_TEXT],
  ['spell_tier_scaling', ANY_TEXT],
  ['hp_per_level_by_class', { shape: 'class_numbers', ...ZERO_OR_MORE }],
  ['hp_sta_coeff_by_class', { shape: 'class_numbers', ...ZERO_OR_MORE }],
  ['hp_weights', { shape: 'number_list', ...ZERO_OR_MORE }],
]);

const bounds_text = ({ min, max }: FormulaRule) => (max === Infinity ? `of ${min} or more` : `from ${min} to ${max}`);

/** What the rule takes, in words: "a whole number of 1 or more", "a number from 0 to 100". */
export function rule_range_text(rule: FormulaRule): string {
  switch (rule.shape) {
    case 'text':
      return 'any text';
    case 'whole':
      return `a whole number ${bounds_text(rule)}`;
    case 'number':
      return `a number ${bounds_text(rule)}`;
    case 'class_numbers':
      return `CODE=number pairs with numbers ${bounds_text(rule)}`;
    case 'number_list':
      return `comma-separated numbers ${bounds_text(rule)}`;
  }
}

// The back end's white space is Unicode's White_Space (as the name key's), which differs from
// JavaScript's \s.
const BLANKS_AROUND = /^\p{White_Space}+|\p{White_Space}+$/gu;
const BLANKS = /\p{White_Space}+/u;
const trim_blanks = (text: string): string => text.replace(BLANKS_AROUND, '');

const DECIMAL = /^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$/;
const NUMBER_WORD = /^[+-]?(0x[0-9a-f]+|inf|infinity|nan)$/i;

/** A finite decimal number written whole, without blanks around it, as the rules read one; else null. */
export function read_number(text: string): number | null {
  if (!DECIMAL.test(text)) return null;
  const n = Number(text);
  return Number.isFinite(n) ? n : null;
}

/**
 * Whether the text, blanks around it aside, is a number in any common writing: decimal (with a
 * point, an exponent or neither), hexadecimal, infinity or not-a-number. Whoever writes one means a
 * number by it.
 */
export function written_as_number(text: string): boolean {
  const trimmed = trim_blanks(text);
  return DECIMAL.test(trimmed) || NUMBER_WORD.test(trimmed);
}

const in_range = (n: number | null, rule: FormulaRule): boolean => n !== null && n >= rule.min && n <= rule.max;

/**
 * Whether the rule's reader takes the piece: a number in the rule's range, written whole. A whole
 * number is an optional "+" and digits that the reader's width holds.
 */
function reads(piece: string, rule: FormulaRule): boolean {
  if (rule.shape !== 'whole') return in_range(read_number(piece), rule);
  if (!/^\+?\d+$/.test(piece)) return false;
  const n = BigInt(piece);
  return n <= (rule.width ?? U64) && in_range(Number(n), rule);
}

// A piece that is no number may be stored; one written as a number must be what the rule reads.
const refused_piece = (piece: string, read: (piece: string) => boolean): boolean => !read(piece) && written_as_number(piece);

// Pairs are split at blanks, so a number parted from its class by a blank ("WAR = 45") is never
// read. A pair whose number is no number ("WAR=x") leaves its class at the shipped value.
function pair_refused(token: string, rule: FormulaRule): boolean {
  const eq = token.indexOf('=');
  if (eq < 0) return written_as_number(token);
  const number = token.slice(eq + 1);
  if (!written_as_number(number)) return false;
  return token.slice(0, eq) === '' || !reads(number, rule);
}

function refused(rule: FormulaRule, value: string): boolean {
  switch (rule.shape) {
    case 'text':
      return false;
    case 'whole':
    case 'number':
      return refused_piece(value, (piece) => reads(piece, rule));
    case 'class_numbers':
      return value
        .split(BLANKS)
        .filter((token) => token !== '')
        .some((token) => pair_refused(token, rule));
    case 'number_list':
      return value.split(',').some((piece) => refused_piece(piece, (p) => reads(trim_blanks(p), rule)));
  }
}

/**
 * The refusal of a value written as a number the rule does not read (a cap of 0, a negative count,
 * " 600", "5.0" for a whole number), or null. A text that is no number at all is stored, and the
 * rule reads its fallback.
 */
export function check_formula_edit(key: string, value: string): string | null {
  const rule = FORMULA_RULES.get(key);
  if (!rule || !refused(rule, value)) return null;
  return `${key} takes ${rule_range_text(rule)}; nothing was stored`;
}

// ---- the Buffs tab's cap field ----

export const BUFF_CAP_KEY = 'buff_slot_cap';
export const BUFF_CAP_MIN = FORMULA_RULES.get(BUFF_CAP_KEY)!.min;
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
