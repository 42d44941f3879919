import { describe, expect, it } from 'vitest';
import { default_build } from './domain';
import {
  active_by_value,
  build_headline,
  build_subline,
  grouped,
  mod_cell,
  overview_stat_row,
  pet_subline,
  starting_attributes,
} from './overview';
import type { ActiveBuff, ResolvedBuild, StatBreakdown, StaticData } from './types';

const STATIC = {
  race_base_stats: { Human: { STR: 75, STA: 75, AGI: 75, DEX: 75, WIS: 75, INT: 75, CHA: 75 } },
  class_stat_mods: { WAR: { STR: 10, STA: 20 }, CLR: { WIS: 30 }, WIZ: { INT: 30 } },
  stat_naked_ceiling: 100,
} as unknown as StaticData;

const build = (classes: string[], race: string | null) => ({ ...default_build(), classes, race });

describe('starting_attributes', () => {
  it('is shown only for three classes', () => {
    expect(starting_attributes(build(['WAR', 'CLR'], 'Human'), STATIC)).toBeNull();
  });

  it('adds each class to the race base and marks values over the ceiling', () => {
    const t = starting_attributes(build(['war', 'CLR', 'WIZ'], 'Human'), STATIC)!;
    const sta = t.rows.find((r) => r.code === 'STA')!;
    const wis = t.rows.find((r) => r.code === 'WIS')!;
    expect(t.rows.map((r) => r.code)).toEqual(['STR', 'STA', 'AGI', 'DEX', 'WIS', 'INT', 'CHA']);
    expect(sta).toEqual({ code: 'STA', base: 75, mods: [20, 0, 0], start: 95, over: false });
    expect(wis).toEqual({ code: 'WIS', base: 75, mods: [0, 30, 0], start: 105, over: true });
    expect(t.any_over).toBe(true);
    expect(t.ceiling).toBe(100);
  });

  it('without a race leaves the race and starting columns empty', () => {
    const t = starting_attributes(build(['WAR', 'CLR', 'WIZ'], null), STATIC)!;
    expect(t.race).toBeNull();
    expect(t.rows.every((r) => r.base === null && r.start === null && !r.over)).toBe(true);
  });

  it('falls back to a ceiling of 150 and empty mods without static data', () => {
    const t = starting_attributes(build(['WAR', 'CLR', 'WIZ'], 'Human'), null)!;
    expect(t.ceiling).toBe(150);
    expect(t.rows[0]).toEqual({ code: 'STR', base: null, mods: [0, 0, 0], start: 0, over: false });
  });
});

it.each([[5, '+5'], [0, '·'], [-2, '·']])('mod_cell(%d) = %s', (v, want) => expect(mod_cell(v)).toBe(want));

const breakdown = (over: Partial<StatBreakdown>): StatBreakdown => ({
  base: 0, equipment: 0, tier_bonus: 0, item_effects: 0, buffs: 0, raw_total: 0, capped_total: 0, over_cap: 0,
  confidence: 'WIKI_CONFIRMED', ...over,
});

describe('overview_stat_row', () => {
  it.each([
    ['all zero', {}, '·', '·', '0'],
    ['gear sums its parts with item effects rounded', { equipment: 10, tier_bonus: 2, item_effects: 3.5 }, '+16', '·', '0'],
    ['a small buff still shows +0', { buffs: 0.4 }, '·', '+0', '0'],
    ['negative gear keeps its sign', { equipment: -4 }, '-4', '·', '0'],
    ['total is the capped total', { buffs: 25.6, capped_total: 510 }, '·', '+26', '510'],
  ])('%s', (_name, over, equip, buffs, total) => {
    expect(overview_stat_row('STR', breakdown(over))).toEqual({ key: 'STR', equip, buffs, total });
  });
});

it('summarises the build and the pet', () => {
  const r = { classes: ['WAR', 'CLR'], race: null, level: 42, pet: null } as unknown as ResolvedBuild;
  expect(build_headline(r)).toBe('WAR / CLR');
  expect(build_headline({ ...r, classes: [] })).toBe('no classes');
  expect(build_subline(r)).toBe('any race · level 42');
  expect(build_subline({ ...r, race: 'Gnome' })).toBe('Gnome · level 42');
  expect(pet_subline(r, default_build())).toBeNull();
  const pet = { calculated_level: null } as ResolvedBuild['pet'];
  expect(pet_subline({ ...r, pet }, { ...default_build(), pet_summon_tier: 3 })).toBe('level unknown · tier 3');
  expect(pet_subline({ ...r, pet: { ...pet!, calculated_level: 31 } }, default_build())).toBe('L31 · tier 0');
});

it('groups digits by the locale', () => {
  expect(grouped(12345)).toBe((12345).toLocaleString());
  expect(grouped(12345)).toMatch(/^12.345$/);
});

it('orders active buffs by value, highest first', () => {
  const b = (name: string, total_value: number | null) => ({ name, total_value }) as ActiveBuff;
  expect(active_by_value([b('a', 5), b('b', null), b('c', 30)]).map((x) => x.name)).toEqual(['c', 'a', 'b']);
});
