// The "Game rules & formulas" dialog and the buff-slot-cap field: status ranks and colours, the
// dialog's row order and drafts, what each rule takes, and reading a typed cap.

import { CLASSES } from './domain';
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

// ---- what each rule takes: the back end's readers, which take the same texts ----

interface Bounds {
  min: number;
  max: number;
}
/**
 * A rule's syntax as the back end reads it: a whole number (whose reader holds 32 or 64 bits), a
 * number, one of a few words, CODE=number pairs, or a list of at most `most` numbers.
 */
type FormulaRule =
  | ({ shape: 'whole'; width: bigint } & Bounds)
  | ({ shape: 'number' } & Bounds)
  | { shape: 'words'; words: readonly string[]; any_case: boolean }
  | ({ shape: 'class_numbers' } & Bounds)
  | ({ shape: 'number_list'; most: number } & Bounds);

// Counts, caps and levels start at 1; a share of a whole per tier is at most the whole; a growth
// factor below 1 would shrink what it grows.
const ONE_OR_MORE: Bounds = { min: 1, max: Infinity };
const ZERO_OR_MORE: Bounds = { min: 0, max: Infinity };
const PERCENT_OF_WHOLE: Bounds = { min: 0, max: 100 };
const ITEM_TIERS: Bounds = { min: 0, max: 10 };
const U32 = 2n ** 32n - 1n;
const U64 = 2n ** 64n - 1n;
const whole = (bounds: Bounds, width: bigint): FormulaRule => ({ shape: 'whole', width, ...bounds });
const number = (bounds: Bounds): FormulaRule => ({ shape: 'number', ...bounds });
// "BEST_OF" exactly, as the engine compares it; the models in any letter case. A rule of one word
// is read by no rule yet and takes only the way the planner works.
const words = (any_case: boolean, ...list: string[]): FormulaRule => ({ shape: 'words', words: list, any_case });
const CLASS_NUMBERS: FormulaRule = { shape: 'class_numbers', ...ZERO_OR_MORE };

export const BUFF_CAP_KEY = 'buff_slot_cap';
const BUFF_CAP_BOUNDS = ONE_OR_MORE;

export const FORMULA_RULES: ReadonlyMap<string, FormulaRule> = new Map<string, FormulaRule>([
  [BUFF_CAP_KEY, whole(BUFF_CAP_BOUNDS, U64)],
  ['class_2_unlock_level', whole(ONE_OR_MORE, U32)],
  ['class_3_unlock_level', whole(ONE_OR_MORE, U32)],
  ['exaltation_extract_min_tier', whole(ITEM_TIERS, U32)],
  ['item_tier_scaling_pct', number(ZERO_OR_MORE)],
  ['spell_tier_scaling_pct', number(ZERO_OR_MORE)],
  ['spell_tier_mana_pct', number(PERCENT_OF_WHOLE)],
  ['spell_tier_cast_pct', number(PERCENT_OF_WHOLE)],
  ['reagent_conserve_pct_per_tier', number(PERCENT_OF_WHOLE)],
  ['hp_post50_growth', number(ONE_OR_MORE)],
  ['spell_tier_mana_floor', number(ZERO_OR_MORE)],
  ['stat_naked_ceiling', number(ONE_OR_MORE)],
  ['stat_cap', number(ONE_OR_MORE)],
  ['resist_cap', number(ONE_OR_MORE)],
  ['class_attr_combine', words(false, 'SUM', 'BEST_OF')],
  ['hp_model', words(true, 'ESTIMATOR', 'THOUGHT_EXPERIMENT', 'OFF')],
  ['mana_model', words(true, 'ESTIMATOR', 'OFF')],
  ['multi_class_hp_combine', words(true, 'TOP2_SUM')],
  ['multi_class_mana_combine', words(true, 'TOP2_SUM')],
  ['multi_class_skill_combine', words(true, 'BEST_OF')],
  ['spell_tier_scaling', words(true, '')],
  ['hp_per_level_by_class', CLASS_NUMBERS],
  ['hp_sta_coeff_by_class', CLASS_NUMBERS],
  ['hp_weights', { shape: 'number_list', most: 3, ...ZERO_OR_MORE }],
]);

const bounds_text = ({ min, max }: Bounds) => (max === Infinity ? `of ${min} or more` : `from ${min} to ${max}`);

/** "SUM or BEST_OF", "ESTIMATOR, THOUGHT_EXPERIMENT or OFF". */
const words_text = (list: readonly string[]): string =>
  list.length < 2 ? list.join('') : `${list.slice(0, -1).join(', ')} or ${list[list.length - 1]}`;

function words_range_text(list: readonly string[], any_case: boolean): string {
  const letters = any_case ? ' in any letter case' : ' in capitals';
  if (list.length !== 1) return words_text(list) + letters;
  return list[0] === '' ? 'only the empty text: no rule reads it yet' : `only ${list[0]}${letters}: no rule reads it yet`;
}

/** What the rule takes, in words: "a whole number of 1 or more", "ESTIMATOR or OFF in any letter case". */
export function rule_range_text(rule: FormulaRule): string {
  switch (rule.shape) {
    case 'whole':
      return `a whole number ${bounds_text(rule)}`;
    case 'number':
      return `a number ${bounds_text(rule)}`;
    case 'words':
      return words_range_text(rule.words, rule.any_case);
    case 'class_numbers':
      return `CODE=number pairs parted by blanks (WAR=40 CLR=30), naming each class at most once, with numbers ${bounds_text(rule)}`;
    case 'number_list':
      return `1 to ${rule.most} comma-separated numbers ${bounds_text(rule)}`;
  }
}

// The back end's white space is Unicode's White_Space (as the name key's), which differs from
// JavaScript's \s.
const BLANKS_AROUND = /^\p{White_Space}+|\p{White_Space}+$/gu;
const BLANKS = /\p{White_Space}+/u;
const trim_blanks = (text: string): string => text.replace(BLANKS_AROUND, '');
// The back end's letter case is ASCII's: toUpperCase would make "oﬀ" (a ligature) "OFF".
const ascii_upper = (text: string): string => text.replace(/[a-z]/g, (c) => c.toUpperCase());
const CLASS_CODES: ReadonlySet<string> = new Set(CLASSES);

const DECIMAL = /^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$/;

/** A finite decimal number written whole, without blanks around it, as the rules read one; else null. */
export function read_number(text: string): number | null {
  if (!DECIMAL.test(text)) return null;
  const n = Number(text);
  return Number.isFinite(n) ? n : null;
}

const in_range = (n: number | null, bounds: Bounds): boolean => n !== null && n >= bounds.min && n <= bounds.max;

/** A whole number: an optional "+" and digits that the reader's width holds. */
function reads_whole(text: string, width: bigint, bounds: Bounds): boolean {
  if (!/^\+?\d+$/.test(text)) return false;
  const n = BigInt(text);
  return n <= width && in_range(Number(n), bounds);
}

/** At least one token; each a class code (any case) at most once, "=" and a number in range. */
function takes_class_numbers(text: string, bounds: Bounds): boolean {
  const tokens = text.split(BLANKS).filter((token) => token !== '');
  const named = new Set<string>();
  return (
    tokens.length > 0 &&
    tokens.every((token) => {
      const eq = token.indexOf('=');
      if (eq < 0 || !in_range(read_number(trim_blanks(token.slice(eq + 1))), bounds)) return false;
      const code = ascii_upper(trim_blanks(token.slice(0, eq)));
      if (!CLASS_CODES.has(code) || named.has(code)) return false;
      named.add(code);
      return true;
    })
  );
}

/** Whether the rule's reader takes the whole text, so the rule computes with what it says. */
function takes(rule: FormulaRule, text: string): boolean {
  switch (rule.shape) {
    case 'whole':
      return reads_whole(text, rule.width, rule);
    case 'number':
      return in_range(read_number(text), rule);
    case 'words':
      return rule.words.includes(rule.any_case ? ascii_upper(text) : text);
    case 'class_numbers':
      return takes_class_numbers(text, rule);
    case 'number_list': {
      const pieces = text.split(',');
      return pieces.length <= rule.most && pieces.every((piece) => in_range(read_number(trim_blanks(piece)), rule));
    }
  }
}

// A number or a word is read as the whole text, blanks included, which the refusal would not show.
const reads_blanks_as_part = (rule: FormulaRule): boolean => rule.shape !== 'class_numbers' && rule.shape !== 'number_list';

/**
 * The refusal of a text the rule would not compute with (a cap of 0, "abc", " 600", "best_of" for
 * BEST_OF, "WAR=45,CLR=30"), or null. A key that is no rule passes: storing it changes no row.
 */
export function check_formula_edit(key: string, value: string): string | null {
  const rule = FORMULA_RULES.get(key);
  if (!rule || takes(rule, value)) return null;
  const blanks = reads_blanks_as_part(rule) && trim_blanks(value) !== value;
  return `${key} takes ${rule_range_text(rule)}${blanks ? ', with no blanks around it' : ''}; nothing was stored`;
}

// ---- the Buffs tab's cap field ----

export const BUFF_CAP_MIN = BUFF_CAP_BOUNDS.min;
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
