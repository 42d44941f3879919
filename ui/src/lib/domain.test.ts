import { describe, expect, it } from 'vitest';
import {
  clamp_item_tier,
  default_build,
  era_enabled,
  paperdoll_grid,
  scale_by_tier,
  scale_cast_time,
  scale_haste,
  scale_spell_amount,
  scale_spell_mana,
  scale_weapon_damage,
  slot_family,
} from './domain';

describe('default_build', () => {
  it('starts at level 50 with no eras before the static data is known', () => {
    const b = default_build();
    expect(b.name).toBe('New build');
    expect(b.level).toBe(50);
    expect(b.enabled_eras).toEqual([]);
    expect(Object.keys(b)).toHaveLength(28);
    expect(b).toMatchObject({
      race: null, pet_summon_spell_id: null, pet_slot_override: null, stance: null, invocation: null,
      strict_buffs: false, bard_in_group: false, allow_over_cap: false, pet_summon_tier: 0,
      aa_mnemonic_retention: 0, aa_points_available: 0, loadouts: [], equipment: {},
    });
  });

  it('takes the level cap and a copy of the eras it is given', () => {
    const eras = ['Classic', 'Fear'];
    const b = default_build({ eras, levelCap: 45 });
    expect(b.level).toBe(45);
    expect(b.enabled_eras).toEqual(eras);
    b.enabled_eras.push('Hate');
    expect(eras).toEqual(['Classic', 'Fear']);
  });

  it('gives fresh containers each time', () => {
    const a = default_build();
    a.classes.push('WAR');
    a.equipment['HEAD'] = 1;
    expect(default_build().classes).toEqual([]);
    expect(default_build().equipment).toEqual({});
  });
});

describe('slot_family', () => {
  it.each([
    ['FINGER1', 'FINGER'], ['finger1', 'FINGER'], ['WRIST2', 'WRIST'], ['Ear1', 'EAR'], ['ANY2', 'ANY'],
    ['HEAD', 'HEAD'], ['primary', 'PRIMARY'], ['FINGER3', 'FINGER3'], ['EAR12', 'EAR12'], ['EAR', 'EAR'],
  ])('%s -> %s', (slot, family) => expect(slot_family(slot)).toBe(family));
});

it('paperdoll_grid has the four display rows of all 23 slots, as fresh copies', () => {
  const grid = paperdoll_grid();
  expect(grid.map((r) => r.length)).toEqual([5, 6, 6, 6]);
  expect(grid[0]).toEqual(['EAR1', 'NECK', 'FACE', 'HEAD', 'EAR2']);
  expect(grid[3]).toEqual(['PRIMARY', 'SECONDARY', 'RANGE', 'AMMO', 'ANY1', 'ANY2']);
  expect(new Set(grid.flat()).size).toBe(23);
  grid[0]!.pop();
  expect(paperdoll_grid()[0]).toHaveLength(5);
});

describe('era_enabled', () => {
  it.each([
    [null, ['Classic'], true],
    [undefined, ['Classic'], true],
    ['Kunark', [], true],
    ['Kunark', ['Classic'], false],
    ['Classic', ['Classic'], true],
    ['classic', ['Classic'], false],
  ] as const)('%s in %j -> %s', (era, list, want) => expect(era_enabled(era, list)).toBe(want));
});

describe('tier arithmetic', () => {
  it.each([
    [10, 3, 13], [11, 3, 14], [20, 3, 26], [-5, 3, -2], [-2, 5, 0], [7, 0, 7], [0, 5, 0], [1, 10, 11],
    [8, 5, 13], [100, 10, 200], [15, 1, 16], [15, 4, 21],
    // the tier is clamped and rounded before use
    [20, 15, 40], [20, -2, 20], [20, 2.6, 26], [10, 2.4, 12],
  ])('scale_by_tier(%d, %d) = %d', (v, t, want) => expect(scale_by_tier(v, t)).toBe(want));

  it.each([
    [8, 5, 12], [8, 0, 8], [0, 5, 0], [-3, 5, -3], [1, 3, 1], [5, 1, 5], [20, 3, 26], [30, 12, 60],
  ])('scale_weapon_damage(%d, %d) = %d', (v, t, want) => expect(scale_weapon_damage(v, t)).toBe(want));

  it('differs from the item rule for small weapon damage', () => {
    expect(scale_weapon_damage(8, 5)).toBe(12);
    expect(scale_by_tier(8, 5)).toBe(13);
  });

  it.each([
    [20, 3, 23], [1, 10, 11], [0, 3, 0], [-5, 3, -5], [20, 11, 30],
  ])('scale_haste(%d, %d) = %d', (v, t, want) => expect(scale_haste(v, t)).toBe(want));

  it.each([
    // value, tier, pct, amount, mana, cast
    [100, 0, undefined, 100, 100, 100],
    [100, 1, undefined, 106, 94, 96],
    [100, 5, 10, 150, 50, 50],
    [33, 2, undefined, 36, 29, 30.36],
    [100, 20, undefined, 220, 0, 20],
    [100, 30, undefined, 280, 0, 0],
  ])('spell tier rules of %d at tier %d (pct %s)', (v, t, pct, amount, mana, cast) => {
    expect(scale_spell_amount(v, t, pct)).toBe(amount);
    expect(scale_spell_mana(v, t, pct)).toBe(mana);
    expect(scale_cast_time(v, t, pct)).toBeCloseTo(cast, 9);
  });

  it('uses the fallback percentage when the answer lacks one', () => {
    expect(scale_spell_amount(100, 1, null)).toBe(106);
    expect(scale_spell_mana(100, 1, Number.NaN)).toBe(94);
    expect(scale_cast_time(100, 1, null)).toBeCloseTo(96, 9);
  });

  it.each([[-3, 0], [0, 0], [4.5, 5], [10, 10], [99, 10], [Number.NaN, 0]])('clamp_item_tier(%d) = %d', (t, want) =>
    expect(clamp_item_tier(t)).toBe(want),
  );
});
