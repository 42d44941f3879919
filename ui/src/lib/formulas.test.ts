import { describe, expect, it } from 'vitest';
// The back end's rule table is tested against the same file.
import shared_table from '../../../tests/data/formula_rules.json?raw';
import {
  assumptions_note,
  check_formula_edit,
  FORMULA_RULES,
  merge_drafts,
  parse_cap,
  read_number,
  rule_range_text,
  shown_cap,
  sort_formulas,
  status_colour,
  status_label,
  status_rank,
} from './formulas';
import type { FormulaEntry } from './types';

const row = (formula_key: string, verification_status: string, value = '1'): FormulaEntry => ({
  formula_key,
  value,
  description: null,
  verification_status,
  source: null,
  is_user_edited: false,
});

it('ranks and colours the statuses', () => {
  const cases: [string, number, string | null][] = [
    ['NEEDS_INGAME_TEST', 0, 'orange'],
    ['PARTIALLY_VERIFIED', 1, 'yellow'],
    ['LEGACY_QV_DATA', 1, 'yellow'],
    ['MANUAL_OVERRIDE', 2, 'blue'],
    ['VERIFIED_INGAME', 3, 'green'],
    ['WIKI_CONFIRMED', 3, 'green'],
    ['SOMETHING_ELSE', 2, null],
    ['verified_ingame', 2, null],
  ];
  for (const [status, rank, colour] of cases) {
    expect([status_rank(status), status_colour(status)], status).toEqual([rank, colour]);
  }
  expect(status_label('NEEDS_INGAME_TEST')).toBe('needs ingame test');
});

it('sorts by rank, then key', () => {
  const rows = [row('b', 'WIKI_CONFIRMED'), row('z', 'NEEDS_INGAME_TEST'), row('a', 'MANUAL_OVERRIDE'), row('c', 'LEGACY_QV_DATA'), row('a', 'PARTIALLY_VERIFIED')];
  expect(sort_formulas(rows).map((r) => `${r.formula_key}:${r.verification_status}`)).toEqual([
    'z:NEEDS_INGAME_TEST',
    'a:PARTIALLY_VERIFIED',
    'c:LEGACY_QV_DATA',
    'a:MANUAL_OVERRIDE',
    'b:WIKI_CONFIRMED',
  ]);
});

it('keeps typed drafts across a reload except for the row just saved', () => {
  const rows = [row('stat_cap', 'MANUAL_OVERRIDE', '600'), row('resist_cap', 'PARTIALLY_VERIFIED', '1000'), row('hp_model', 'X', 'ESTIMATOR')];
  expect(merge_drafts(rows, { stat_cap: '601', resist_cap: '900', gone: 'x' }, 'stat_cap')).toEqual({
    stat_cap: '600',
    resist_cap: '900',
    hp_model: 'ESTIMATOR',
  });
});

it('counts the rules that are still assumptions', () => {
  const rows = [row('a', 'NEEDS_INGAME_TEST'), row('b', 'LEGACY_QV_DATA'), row('c', 'MANUAL_OVERRIDE')];
  expect(assumptions_note(rows)).toBe(
    '2 of 3 rules are still assumptions. Checking “I measured this in game” marks the rule verified in the database.',
  );
});

describe('what each rule takes', () => {
  const table = JSON.parse(shared_table) as {
    ranges: Record<string, string>;
    edits: [string, string, string | null, unknown?][];
  };

  it('is the back end’s table', () => {
    expect(Object.fromEntries([...FORMULA_RULES].map(([key, rule]) => [key, rule_range_text(rule)]))).toEqual(table.ranges);
  });

  it('stores only a text its rule computes with and refuses any other with what the rule takes', () => {
    for (const [key, value, refusal] of table.edits) expect(check_formula_edit(key, value), `${key} ${JSON.stringify(value)}`).toBe(refusal);
  });

  it('reads numbers whole, as the rules do', () => {
    const cases: [string, number | null][] = [
      ['-1.5', -1.5],
      ['+.5', 0.5],
      ['1.', 1],
      ['1e3', 1000],
      ['1e-400', 0],
      [' 1', null],
      ['1 ', null],
      ['+-1', null],
      ['.', null],
      ['0x10', null],
      ['Infinity', null],
      ['1e400', null],
      ['', null],
      ['1e', null],
    ];
    for (const [text, want] of cases) expect(read_number(text), text).toBe(want);
  });
});

describe('buff-slot cap', () => {
  it('reads a typed cap', () => {
    const cases: [string, number | null][] = [
      ['75', 60],
      ['0', 1],
      ['12.6', 13],
      ['12.5', 13],
      [' 20 ', 20],
      ['', null],
      ['   ', null],
      ['abc', null],
      ['Infinity', null],
      ['-3', 1],
    ];
    for (const [text, want] of cases) expect(parse_cap(text), text).toBe(want);
  });

  it('shows the pending cap, else the result’s, else 30', () => {
    expect(shown_cap(12, 30)).toBe(12);
    expect(shown_cap(null, 25)).toBe(25);
    expect(shown_cap(null, undefined)).toBe(30);
  });
});
