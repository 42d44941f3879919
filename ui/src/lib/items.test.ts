import { describe, expect, it, vi } from 'vitest';
import { augments_once } from './augment_cache';
import {
  augment_candidates,
  augment_class_pool,
  augment_effects,
  augment_rule_hint,
  editor_values,
  merchant_value_text,
  own_effects,
  picker_matches,
  set_augment,
  set_tier,
  socketed_name,
  substitute_item,
  tooltip_values,
  weapon_block,
} from './items';
import type { AugmentSource, BuildInput, Item, ResolvedBuild } from './types';

const item = (over: Partial<Item> = {}): Item => ({ ...substitute_item(1, 'Helm', null), ...over });
const aug = (over: Partial<AugmentSource>): AugmentSource => ({
  source_pageid: 1, name: 'A (Exaltation)', socket: 'WORN', effect_name: 'Ward', required_level: null, classes: [],
  races: [], slots: [], flags: null, spell_id: null, era: null, icon_id: null, ...over,
});

describe('values at a tier', () => {
  const helm = item({ ac: 8, haste_pct: 20, stats: { STR: -5, HP: 0, WIS: 12 } });
  const shown = (list: ReturnType<typeof tooltip_values>) => Object.fromEntries(list.map((v) => [v.label, [v.text, v.raised]]));

  it('the hover card scales AC, haste and every stat, in stat order', () => {
    const values = tooltip_values(helm, 3);
    expect(values.map((v) => v.label)).toEqual(['AC', 'Haste', 'STR', 'WIS', 'HP']);
    expect(shown(values)).toEqual({ AC: ['11', true], Haste: ['23%', true], STR: ['-2', true], WIS: ['15', true], HP: ['0', false] });
  });

  it('the item window keeps haste and losses as stored, in the item order', () => {
    const values = editor_values(helm, 3);
    expect(values.map((v) => v.label)).toEqual(['AC', 'Haste', 'STR', 'HP', 'WIS']);
    expect(shown(values)).toEqual({ AC: ['11', true], Haste: ['20%', false], STR: ['-5', false], HP: ['0', false], WIS: ['15', true] });
  });

  it('clamps the tier and never scales the delay; the ratio uses scaled damage', () => {
    const sword = item({ dmg: 8, atk_delay: 24, weapon_skill: '1H Slashing' });
    expect(weapon_block(sword, 5)).toMatchObject({ damage: { text: '12', raised: true }, delay: 24, ratio: '0.500' });
    expect(weapon_block(sword, 99).damage?.text).toBe(weapon_block(sword, 10).damage?.text);
    expect(weapon_block(item({ dmg: 8, atk_delay: 0 }), 0).ratio).toBeNull();
    expect(tooltip_values(item({ ac: 8 }), -4)[0]).toMatchObject({ text: '8', raised: false });
  });
});

it.each([
  [null, null],
  ['', null],
  ['0', null],
  [' 0 ', null],
  ['12', '12'],
  ['1pp 5gp', '1pp 5gp'],
])('merchant value %j shows %j', (v, want) => expect(merchant_value_text(v)).toBe(want));

describe('item picker', () => {
  const many = Array.from({ length: 250 }, (_, i) => item({ pageid: i, name: `Ring ${i}` }));

  it('shows at most 200 matches in the given order, searching case-insensitively', () => {
    const shown = picker_matches(many, 'RING');
    expect(shown).toHaveLength(200);
    expect(shown[0]!.pageid).toBe(0);
    expect(picker_matches(many, 'ring 24').map((i) => i.pageid)).toEqual([24, 240, 241, 242, 243, 244, 245, 246, 247, 248, 249]);
    expect(picker_matches(many, 'crown')).toEqual([]);
  });
});

describe('tiers and sockets in the build', () => {
  const build = () => ({ equipment_tiers: { HEAD: 2 } as Record<string, number>, augments: {} as BuildInput['augments'] });

  it('keeps tiers within 0..10; tier 0 removes the entry', () => {
    const b = build();
    set_tier(b, 'HEAD', 11);
    expect(b.equipment_tiers.HEAD).toBe(10);
    set_tier(b, 'HEAD', -1);
    expect('HEAD' in b.equipment_tiers).toBe(false);
    set_tier(b, 'PET_HEAD', 2.6);
    expect(b.equipment_tiers.PET_HEAD).toBe(3);
  });

  it('removing the last augment of a slot removes the slot', () => {
    const b = build();
    set_augment(b, 'NECK', 'WORN', 5);
    set_augment(b, 'NECK', 'FOCUS', 6);
    expect(b.augments).toEqual({ NECK: { WORN: 5, FOCUS: 6 } });
    set_augment(b, 'NECK', 'WORN', null);
    expect(b.augments).toEqual({ NECK: { FOCUS: 6 } });
    set_augment(b, 'NECK', 'FOCUS', null);
    expect(b.augments).toEqual({});
    set_augment(b, 'HEAD', 'FOCUS', null);
    expect(b.augments).toEqual({});
  });

  it('names a socketed augment from the catalog, the grant, else its page id', () => {
    const catalog = [aug({ source_pageid: 7, socket: 'FOCUS', name: 'Focus one' }), aug({ source_pageid: 7, socket: 'WORN', name: 'Worn one' })];
    expect(socketed_name(catalog, null, 'WORN', 7)).toBe('Worn one');
    const grant = { slot: 'NECK', socket: 'WORN', source_pageid: 9, name: 'Granted', effect_name: 'x', required_level: null, warnings: [] };
    expect(socketed_name(catalog, grant, 'WORN', 9)).toBe('Granted');
    expect(socketed_name([], null, 'WORN', 9)).toBe('item #9 (Exaltation)');
  });
});

describe('augment picker', () => {
  const catalog = [
    aug({ source_pageid: 1, name: 'Zeal', classes: ['WAR'] }),
    aug({ source_pageid: 2, name: 'Amber', classes: ['WIZ'], era: 'Kunark' }),
    aug({ source_pageid: 3, name: 'Bone', classes: ['ALL'], effect_name: 'Frost Guard' }),
    aug({ source_pageid: 4, name: 'Cinder', classes: ['wiz'] }),
    aug({ source_pageid: 5, name: 'Dusk', socket: 'FOCUS' }),
  ];

  it('lists the socket, era-enabled, usable entries first and then by name', () => {
    const names = (list: ReturnType<typeof augment_candidates>) => list.map((c) => c.augment.name);
    expect(names(augment_candidates(catalog, 'WORN', [], '', ['WAR']))).toEqual(['Bone', 'Zeal', 'Amber', 'Cinder']);
    expect(names(augment_candidates(catalog, 'WORN', ['Classic'], '', ['WIZ']))).toEqual(['Bone', 'Cinder', 'Zeal']);
    expect(names(augment_candidates(catalog, 'WORN', [], 'frost', []))).toEqual(['Bone']);
    expect(augment_candidates(catalog, 'WORN', [], '', [], 2)).toHaveLength(2);
  });

  it('uses the pet pool for pet slots, the build classes otherwise', () => {
    const result = { pet: { equip_class_pool: ['WAR', 'ROG'] } } as ResolvedBuild;
    expect(augment_class_pool('PET_HEAD', { classes: ['MAG'] }, result)).toEqual(['WAR', 'ROG']);
    expect(augment_class_pool('PET_HEAD', { classes: ['MAG'] }, null)).toEqual(['MAG']);
    expect(augment_class_pool('HEAD', { classes: ['MAG'] }, result)).toEqual(['MAG']);
  });

  it.each([
    [['WAR', 'PAL'], ['PRIMARY', 'SECONDARY'], 'WAR PAL · PRIMARY/SECONDARY'],
    [['ALL'], ['PRIMARY'], 'PRIMARY'],
    [[], ['PRIMARY', 'HEAD'], ''],
    [['BRD'], [], 'BRD'],
  ])('rule hint of classes %j and slots %j', (classes, slots, want) => {
    expect(augment_rule_hint({ classes, slots })).toBe(want);
  });
});

describe('effects of the hover card', () => {
  const overview = (slot: string, via: string | null, name: string) => ({
    kind: 'WORN', label: 'Worn Effect', effect_name: name, source_slot: slot, source_item: 'x', via_augment: via,
    required_level: 12, spell_id: null, level_gated: true, warnings: [],
  });

  it('prefers the result overview and falls back to the item and the grants', () => {
    const helm = item({ worn_effect: 'Glow', click_effect: 'Light' });
    const result = {
      effect_overview: [overview('HEAD', null, 'Glow'), overview('HEAD', 'Gem', 'Ward'), overview('NECK', null, 'Other')],
      augment_grants: { NECK: [{ slot: 'NECK', socket: 'PROC', source_pageid: 3, name: 'G', effect_name: 'Spark', required_level: null, warnings: [] }] },
    } as unknown as ResolvedBuild;
    expect(own_effects(helm, 'HEAD', result)).toEqual([{ label: 'Worn Effect', name: 'Glow', required_level: 12, gated: true }]);
    expect(augment_effects('HEAD', result).map((e) => e.name)).toEqual(['Ward']);
    expect(own_effects(helm, 'CHEST', result).map((e) => `${e.label}: ${e.name}`)).toEqual(['Worn Effect: Glow', 'Click Effect: Light']);
    expect(augment_effects('NECK', result)).toEqual([{ label: 'Combat Effect', name: 'Spark', required_level: null, gated: false }]);
  });
});

it('fetches the augment catalog once and keeps even a failure', async () => {
  const fetcher = vi.fn().mockRejectedValueOnce('db locked').mockResolvedValue([]);
  const cached = augments_once(fetcher);
  await expect(cached()).rejects.toBe('db locked');
  await expect(cached()).rejects.toBe('db locked');
  expect(fetcher).toHaveBeenCalledTimes(1);
});
