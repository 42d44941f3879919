import { describe, expect, it, vi } from 'vitest';
import { substitute_item } from './items';
import {
  budget_note,
  castable_summons,
  clamp_slot_override,
  pet_candidates,
  pet_hover,
  pet_rows,
  pet_slot_glow,
  pet_slot_label,
  pet_slot_locked,
  PoolItems,
  summon_option_text,
  total_chips,
  uncastable_option,
  wearing,
  weapon_role,
} from './pet';
import type { Receipt } from './bridge';
import type { Item, PetGearEntry, PetSummonEstimate, ResolvedPet } from './types';

const summon = (spell_id: number, name: string, class_levels: Record<string, number>, base_pet_level: number | null = 10): PetSummonEstimate =>
  ({ spell_id, name, class_levels, base_pet_level, pet_classes: null, pet_hp: null, pet_max_hit: null, estimate_confidence: null });
const entry = (slot: string, over: Partial<PetGearEntry> = {}): PetGearEntry =>
  ({ slot, item_pageid: null, item_name: null, icon_id: null, badge: 'EMPTY', reason: null, active: true, ...over });
const item = (pageid: number, over: Partial<Item>): Item => ({ ...substitute_item(pageid, `item ${pageid}`, null), ...over });

describe('summons', () => {
  const summons = [
    summon(1, 'Ember Servant', { MAG: 4 }),
    summon(2, 'Gravewalker', { NEC: 34, SHD: 44 }, null),
    summon(3, 'Bone Thrall', { NEC: 1 }),
    summon(4, 'Tidecaller', { MAG: 39 }),
    summon(5, 'Aardvark', { NEC: 34 }),
  ];

  it('lists what a picked class casts by the build level, highest level first, then by name', () => {
    const list = castable_summons(summons, ['SHD', 'NEC'], 40);
    expect(list.map((c) => `${c.summon.name} ${c.cls} ${c.level}`)).toEqual(['Aardvark NEC 34', 'Gravewalker NEC 34', 'Bone Thrall NEC 1']);
    expect(summon_option_text(list[1]!)).toBe('Gravewalker (NEC 34) — pet L?');
    expect(castable_summons(summons, ['SHD'], 40)).toEqual([]);
  });

  it('offers a warning entry for a saved summon the build cannot cast', () => {
    const list = castable_summons(summons, ['MAG'], 20);
    expect(uncastable_option(4, list, summons, null)).toBe('⚠ Tidecaller (not castable by this build)');
    expect(uncastable_option(1, list, summons, null)).toBeNull();
    expect(uncastable_option(null, list, summons, null)).toBeNull();
    expect(uncastable_option(77, list, summons, null)).toBe('⚠ spell #77 (not castable by this build)');
  });

  it.each([[15, 12], [0, 1], [6.5, 7], [NaN, 1]])('slot override %d is kept as %d', (v, want) => expect(clamp_slot_override(v)).toBe(want));
});

describe('pet wells', () => {
  it('lays the 23 pet keys out in the paperdoll rows and labels them by family', () => {
    const rows = pet_rows();
    expect(rows.flat()).toHaveLength(23);
    expect(rows[0]![0]).toBe('PET_EAR1');
    expect([pet_slot_label('PET_FINGER2'), pet_slot_label('PET_ANY1'), pet_slot_label('PET_CHEST')]).toEqual(['FINGER', 'ANY', 'CHEST']);
  });

  it.each<[PetGearEntry | undefined, string | null, boolean]>([
    [undefined, null, false],
    [entry('PET_HEAD'), 'green', false],
    [entry('PET_HEAD', { active: false }), 'red', true],
    [entry('PET_HEAD', { item_pageid: 1, badge: 'FULLY_ACTIVE' }), 'green', false],
    [entry('PET_HEAD', { item_pageid: 1, badge: 'PROC_INACTIVE' }), 'orange', false],
    [entry('PET_HEAD', { item_pageid: 1, badge: 'OVER_CAP', active: false }), 'red', false],
    [entry('PET_HEAD', { item_pageid: 1, badge: 'OUT_OF_ERA' }), 'red', false],
  ])('%j glows %s, locked %s', (e, glow, locked) => {
    expect(pet_slot_glow(e)).toBe(glow);
    expect(pet_slot_locked(e)).toBe(locked);
  });

  it('hover cards: badge and reason, then the item, its name or the slot state', () => {
    const known = item(5, {});
    const find = (id: number) => (id === 5 ? known : undefined);
    const over = entry('PET_NECK', { item_pageid: 5, badge: 'OVER_CAP', reason: 'beyond the 9 slots', active: false });
    expect(pet_hover('PET_NECK', over, 9, find)).toEqual({ kind: 'item', head: ['OVER_CAP', 'beyond the 9 slots'], item: known });
    expect(pet_hover('PET_NECK', entry('PET_NECK', { item_pageid: 6, badge: 'FULLY_ACTIVE' }), 9, find)).toEqual({ kind: 'text', head: ['FULLY_ACTIVE'], lines: ['item #6'] });
    expect(pet_hover('PET_EAR2', entry('PET_EAR2', { active: false }), 9, find)).toEqual({
      kind: 'text', head: [], lines: ['EAR', 'no free pet slots — this class combo allows 9'],
    });
    expect(pet_hover('PET_EAR2', undefined, 9, find)).toEqual({ kind: 'text', head: [], lines: ['EAR', 'click to pick an item'] });
  });

  it('notes a full or an overfull budget', () => {
    const gear = (n: number) => Array.from({ length: 23 }, (_, i) => entry(`K${i}`, i < n ? { item_pageid: i } : {}));
    expect(budget_note({ gear: gear(8), slot_count: 9 })).toBeNull();
    expect(budget_note({ gear: gear(9), slot_count: 9 })).toEqual({ over: false, text: 'The maximum allowable slots have been filled for this class combo (9/9).' });
    expect(budget_note({ gear: gear(10), slot_count: 9 })).toEqual({
      over: true, text: '10 items given but only 9 slots for this class combo — the extras (red) contribute nothing.',
    });
  });
});

describe('items for a pet slot', () => {
  const pool = [
    item(1, { slots: ['PRIMARY'], dmg: 5, ac: 0, stats: { STR: 20 } }),
    item(2, { slots: ['Primary', 'Secondary'], dmg: 9, stats: {} }),
    item(3, { slots: ['PRIMARY'], stats: { HP: 50 } }),
    item(4, { slots: ['HEAD'], ac: 4, stats: {}, era: 'Kunark' }),
    item(5, { slots: [], slot: 'head', ac: 9, stats: {} }),
    item(6, { slots: [], slot: null, stats: { HP: 99 } }),
  ];
  const ids = (l: Item[]) => l.map((i) => i.pageid);

  it('hands: damage first, higher damage first, then score; other slots by score', () => {
    expect(ids(pet_candidates(pool, 'PRIMARY', []))).toEqual([2, 1, 3]);
    expect(ids(pet_candidates(pool, 'HEAD', []))).toEqual([5, 4]);
    expect(ids(pet_candidates(pool, 'HEAD', ['Classic']))).toEqual([5]);
  });

  it('ANY takes every item with a slot or damage, nothing without either', () => {
    expect(ids(pet_candidates(pool, 'ANY', []))).toEqual([3, 1, 5, 4, 2]);
    expect(pet_candidates([], 'ANY', [])).toEqual([]);
  });
});

describe('weapons, wearing and totals', () => {
  it.each([
    [{ active: true, hand: 'PRIMARY' }, 'primary'],
    [{ active: true, hand: 'SECONDARY' }, 'secondary'],
    [{ active: true, hand: null }, 'wielded'],
    [{ active: false, hand: 'PRIMARY' }, 'not wielded'],
  ])('%j is %s', (w, role) => expect(weapon_role(w)).toBe(role));

  it('lists worn items outside the weapon configuration, with their slots from the pool', () => {
    const pet = {
      gear: [
        entry('PET_PRIMARY', { item_pageid: 1, item_name: 'Axe', badge: 'FULLY_ACTIVE' }),
        entry('PET_HEAD', { item_pageid: 2, item_name: 'Helm', badge: 'PROC_INACTIVE' }),
        entry('PET_CHEST', { item_pageid: 3, item_name: null, badge: 'FULLY_ACTIVE' }),
        entry('PET_LEGS', { item_pageid: 4, item_name: 'Legs', badge: 'OVER_CAP' }),
      ],
      weapon_config: [{ slot: 'PET_PRIMARY', item_name: 'Axe', category: '2H', hand: 'PRIMARY', active: true, note: null }],
    } as Pick<ResolvedPet, 'gear' | 'weapon_config'>;
    const pool = new Map([[2, item(2, { slots: ['HEAD', 'Face'] })]]);
    expect(wearing(pet, pool)).toEqual([
      { key: 'PET_HEAD', slots: 'head, face', name: 'Helm' },
      { key: 'PET_CHEST', slots: '?', name: '?' },
    ]);
  });

  it('shows non-zero totals signed, in the answer order', () => {
    expect(total_chips({ AC: 66, AGI: 0, STR: -3 })).toEqual(['AC +66', 'STR -3']);
  });
});

describe('class-pool items', () => {
  it('asks when the pool changes, applies only the newest answer and gives up the stale one', async () => {
    const answers: ((items: Item[]) => void)[] = [];
    const signals: AbortSignal[] = [];
    const send = vi.fn((_classes: string[], receipt: Receipt) => {
      signals.push(receipt.signal!);
      return new Promise<Item[]>((resolve) => answers.push(resolve));
    });
    const sink = { set_items: vi.fn(), set_error: vi.fn() };
    const pool = new PoolItems(send, sink);
    pool.pool_changed(['WAR']);
    pool.pool_changed(['WAR']);
    expect(send).toHaveBeenCalledTimes(1);
    pool.pool_changed(['WAR', 'BST']);
    expect(signals.map((x) => x.aborted)).toEqual([true, false]);
    answers[1]!([item(2, {})]);
    answers[0]!([item(1, {})]);
    await vi.waitFor(() => expect(sink.set_items).toHaveBeenCalledTimes(1));
    await new Promise((r) => setTimeout(r, 10));
    expect(sink.set_items.mock.calls[0]![0].map((i: Item) => i.pageid)).toEqual([2]);
    pool.pool_changed([]);
    expect(sink.set_items).toHaveBeenLastCalledWith([]);
    expect(send).toHaveBeenCalledTimes(2);
  });

  it('reports a failure of the newest request', async () => {
    const sink = { set_items: vi.fn(), set_error: vi.fn() };
    new PoolItems(() => Promise.reject('cannot open wiki db'), sink).pool_changed(['WAR']);
    await vi.waitFor(() => expect(sink.set_error).toHaveBeenCalledWith('cannot open wiki db'));
  });
});
