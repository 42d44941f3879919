import { describe, expect, it } from 'vitest';
import { aa_budget, aa_cost, aa_cost_text, aa_rank, aa_sections, aa_shown, find_aa, max_cost_incomplete, parse_points, set_aa_rank } from './aa';
import type { Aa } from './types';

const aa = (over: Partial<Aa>): Aa => ({
  id: 1, name: 'Innate Might', category: 'GENERAL', class_abbr: null, max_rank: 3, costs: [1, 2, 3], cost_complete: true,
  required_level: null, description: '', ...over,
});

describe('ranks', () => {
  const might = aa({ id: 7 });
  const gem = aa({ id: 9, name: 'Mnemonic Retention', max_rank: 6 });
  const build = () => ({ aa_ranks: { '7': 1 } as Record<string, number>, aa_mnemonic_retention: 2 });

  it.each([
    [2.7, { '7': 2 }],
    [-1, {}],
    [0, {}],
    [99, { '7': 3 }],
    [NaN, {}],
  ])('set_aa_rank(%d) stores %j', (rank, want) => {
    const b = build();
    const before = b.aa_ranks;
    set_aa_rank(b, might, rank);
    expect(b.aa_ranks).toEqual(want);
    expect(before).toEqual({ '7': 1 }); // a new object, so watchers of the field see the change
    expect(b.aa_mnemonic_retention).toBe(2);
  });

  it('any rank of the gem AA retires the old gem field', () => {
    const b = build();
    set_aa_rank(b, gem, 0);
    expect(b.aa_mnemonic_retention).toBe(0);
  });

  it('reads ranks by id and finds AAs by exact name', () => {
    expect(aa_rank(build(), 7)).toBe(1);
    expect(aa_rank(build(), 8)).toBe(0);
    expect(find_aa([might, gem], 'Mnemonic Retention')).toBe(gem);
    expect(find_aa([might, gem], 'mnemonic retention')).toBeUndefined();
  });
});

describe('costs', () => {
  it.each([
    [[1, null], 2, 2, { points: 1, unknown: 1 }, '1+?'],
    [[null, null], 2, 2, { points: 0, unknown: 2 }, '?'],
    [[1, null], 2, 0, { points: 0, unknown: 0 }, '0'],
    [[3, 4, 5], 3, 9, { points: 12, unknown: 0 }, '12'],
    [[3], 3, 3, { points: 3, unknown: 2 }, '3+?'],
  ])('costs %j, max %d, rank %d', (costs, max_rank, rank, cost, text) => {
    const a = aa({ costs, max_rank });
    expect(aa_cost(a, rank)).toEqual(cost);
    expect(aa_cost_text(a, rank)).toBe(text);
  });

  it('a full-rank total is a lower bound when a cost is missing or the data says so', () => {
    expect(max_cost_incomplete(aa({}))).toBe(false);
    expect(max_cost_incomplete(aa({ costs: [1, 2] }))).toBe(true);
    expect(max_cost_incomplete(aa({ cost_complete: false }))).toBe(true);
  });
});

describe('sections and filters', () => {
  const list = [
    aa({ id: 1, name: 'Innate Might' }),
    aa({ id: 2, name: 'Combat Agility', category: 'ARCHETYPE' }),
    aa({ id: 3, name: 'Spirit Call', category: 'CLASS', class_abbr: 'shm' }),
    aa({ id: 4, name: 'Orphan', category: 'CLASS', class_abbr: null }),
    aa({ id: 5, name: 'Glyph', category: 'SPECIAL' }),
    aa({ id: 6, name: 'Odd', category: 'OTHER' }),
  ];

  it('splits by category and class, case-insensitively', () => {
    const s = aa_sections(list, ['SHM', 'WAR']);
    expect([s.general, s.archetype, s.special].map((l) => l.map((a) => a.id))).toEqual([[1], [2], [5]]);
    expect(s.by_class.map((c) => [c.code, c.aas.map((a) => a.id)])).toEqual([['SHM', [3]], ['WAR', []]]);
    expect(aa_sections(list, []).by_class).toEqual([]);
  });

  it.each([
    [{ text: '  MIGHT ', hide_maxed: false, only_purchased: false }, 0, true],
    [{ text: 'agility', hide_maxed: false, only_purchased: false }, 0, false],
    [{ text: '', hide_maxed: false, only_purchased: true }, 0, false],
    [{ text: '', hide_maxed: false, only_purchased: true }, 1, true],
    [{ text: '', hide_maxed: true, only_purchased: false }, 3, false],
    [{ text: '', hide_maxed: true, only_purchased: false }, 2, true],
  ])('filter %j at rank %d shows Innate Might: %s', (f, rank, want) => {
    expect(aa_shown(list[0]!, rank, f)).toBe(want);
  });
});

it.each([
  ['12', 12],
  ['12.9', 12],
  ['-4', 0],
  ['', 0],
  ['abc', 0],
  ['123456', 9999],
])('points field %j stores %d', (typed, want) => expect(parse_points(typed)).toBe(want));

it('the budget is over when the plan spends more than is available', () => {
  expect(aa_budget(null, 0)).toEqual({ spent: 0, lower_bound: false, available: 0, over: false });
  expect(aa_budget({ points_spent: 9, cost_is_lower_bound: true }, 5)).toEqual({ spent: 9, lower_bound: true, available: 5, over: true });
  expect(aa_budget({ points_spent: 5, cost_is_lower_bound: false }, 5).over).toBe(false);
});
