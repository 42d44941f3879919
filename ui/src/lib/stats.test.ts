import { describe, expect, it } from 'vitest';
import { cap_for, caps_of, effect_key, stat_hover, stat_row, tier_hover, unverified } from './stats';
import type { EffectOverviewEntry, StatBreakdown, StaticData } from './types';

const caps = { stat: 510, resist: 1000 };
const STR: StatBreakdown = {
  base: 75, equipment: 200, tier_bonus: 12, item_effects: 3.5, buffs: 260, raw_total: 550.5, capped_total: 510,
  over_cap: 40.5, confidence: 'NEEDS_INGAME_TEST',
};

describe('stat_row', () => {
  it('recomputes raw, capped and over-cap with buffs included', () => {
    const row = stat_row('STR', STR, true, caps);
    expect(row).toMatchObject({ equipment: 212, item_effects: 3.5, buffs: 260, raw: 550.5, cap: 510, capped: 510, over: 40.5 });
    expect(tier_hover(row)).toBe('200 base + 12 from item upgrade tiers');
  });

  it('drops the buffs from the totals when they are excluded', () => {
    const row = stat_row('STR', STR, false, caps);
    expect(row).toMatchObject({ buffs: 260, raw: 290.5, capped: 290.5, over: 0 });
  });

  it.each([['HP'], ['MANA'], ['ATK'], ['AC'], ['HP REGEN'], ['MANA REGEN']])('%s has no cap and no over-cap', (code) => {
    const row = stat_row(code, { ...STR, base: 5000 }, true, caps);
    expect(row.cap).toBeNull();
    expect(row.capped).toBe(row.raw);
    expect(row.over).toBe(0);
  });

  it('caps resists at the resist cap', () => {
    expect(stat_row('SV FIRE', { ...STR, base: 900 }, true, caps)).toMatchObject({ cap: 1000, capped: 1000, over: 375.5 });
  });

  it('a value the engine could not compute stays unknown instead of becoming 0', () => {
    const row = stat_row('STR', { ...STR, buffs: null }, true, caps);
    expect(Number.isNaN(row.raw)).toBe(true);
  });
});

it('takes the caps from the static data, else the fallbacks', () => {
  expect(caps_of(null)).toEqual({ stat: 510, resist: 1000 });
  expect(caps_of({ stat_cap: 600, resist_cap: 800 } as StaticData)).toEqual({ stat: 600, resist: 800 });
  expect(cap_for('CHA', caps)).toBe(510);
  expect(cap_for('SV DISEASE', caps)).toBe(1000);
  expect(cap_for('str', caps)).toBeNull();
});

it.each([
  ['WIKI_CONFIRMED (gear + buff sums)', false],
  ['WIKI_CONFIRMED', false],
  ['PARTIALLY_VERIFIED', true],
  ['wiki_confirmed', true],
])('unverified(%s) = %s', (c, want) => expect(unverified(c)).toBe(want));

it('describes stats, with a fallback for unknown codes', () => {
  expect(stat_hover('STA')).toBe('Stamina — raises your hit points.');
  expect(stat_hover('WEIGHT')).toBe('WEIGHT — no description recorded yet.');
});

it('keys effect rows by slot, kind, name and augment', () => {
  const e = { source_slot: 'HEAD', kind: 'WORN', effect_name: 'Ward', via_augment: null } as EffectOverviewEntry;
  expect(effect_key(e)).toBe('HEAD|WORN|Ward|');
  expect(effect_key({ ...e, via_augment: 'Gem' })).toBe('HEAD|WORN|Ward|Gem');
});
