import { describe, expect, it } from 'vitest';
import {
  card_stat,
  character_line,
  clear_slot,
  display_name,
  edit_button,
  paperdoll_rows,
  pick_item,
  set_all_tiers,
  slot_candidates,
  warning_glow,
} from './equipment';
import { substitute_item } from './items';
import type { BuildInput, EquipmentWarning, Item, ResolvedBuild } from './types';

const item = (pageid: number, over: Partial<Item>): Item => ({ ...substitute_item(pageid, `item ${pageid}`, null), ...over });

describe('paperdoll rows', () => {
  it('keeps the four display rows for the canonical slots', () => {
    const slots = ['EAR1', 'HEAD', 'FACE', 'EAR2', 'NECK', 'SHOULDERS', 'ARMS', 'BACK', 'WRIST1', 'WRIST2', 'RANGE', 'HANDS',
      'PRIMARY', 'SECONDARY', 'FINGER1', 'FINGER2', 'CHEST', 'LEGS', 'FEET', 'WAIST', 'AMMO', 'ANY1', 'ANY2'];
    const rows = paperdoll_rows(slots);
    expect(rows.map((r) => r.length)).toEqual([5, 6, 6, 6]);
    expect(rows[0]).toEqual(['EAR1', 'NECK', 'FACE', 'HEAD', 'EAR2']);
  });

  it('drops unlisted slots and empty rows, and adds a row of unknown slots', () => {
    expect(paperdoll_rows(['HEAD', 'TAIL', 'PRIMARY'])).toEqual([['HEAD'], ['PRIMARY'], ['TAIL']]);
    expect(paperdoll_rows([])).toEqual([]);
  });
});

describe('slot candidates', () => {
  const items = [
    item(1, { slots: ['Finger'], ac: 1, stats: { STR: 1 } }),
    item(2, { slots: ['FINGER', 'EAR'], ac: 5, stats: {} }),
    item(3, { slots: [], slot: 'finger', stats: { HP: 20 }, era: 'Kunark' }),
    item(4, { slots: ['HEAD'], ac: 9, stats: {} }),
    item(5, { slots: ['FINGER'], ac: 2, stats: {} }),
  ];
  const ids = (list: Item[]) => list.map((i) => i.pageid);

  it('matches the slot family in any case, best score first', () => {
    expect(ids(slot_candidates(items, 'FINGER2', []))).toEqual([3, 2, 1, 5]);
    expect(ids(slot_candidates(items, 'EAR1', []))).toEqual([2]);
  });

  it('drops items of disabled eras; ANY takes every item that passes', () => {
    expect(ids(slot_candidates(items, 'FINGER1', ['Classic']))).toEqual([2, 1, 5]);
    expect(ids(slot_candidates(items, 'ANY1', ['Classic']))).toEqual([4, 2, 1, 5]);
  });

  it('keeps the existing order between equal scores', () => {
    const tied = [item(9, { slots: ['NECK'], ac: 3 }), item(8, { slots: ['NECK'], ac: 3 })];
    expect(ids(slot_candidates(tied, 'NECK', []))).toEqual([9, 8]);
  });
});

describe('gear edits', () => {
  const build = (): Pick<BuildInput, 'equipment' | 'pet_equipment' | 'equipment_tiers' | 'augments'> => ({
    equipment: { CHEST: 10, HEAD: 11 },
    pet_equipment: { PET_HEAD: 20 },
    equipment_tiers: { CHEST: 5, HEAD: 2, PET_HEAD: 7 },
    augments: { CHEST: { WORN: 1, FOCUS: 2 } },
  });

  it('a different item resets tier and augments; the same item keeps them', () => {
    const b = build();
    pick_item(b, 'equipment', 'CHEST', 10);
    expect(b.equipment_tiers.CHEST).toBe(5);
    expect(b.augments.CHEST).toEqual({ WORN: 1, FOCUS: 2 });
    pick_item(b, 'equipment', 'CHEST', 12);
    expect(b).toMatchObject({ equipment: { CHEST: 12 } });
    expect('CHEST' in b.equipment_tiers || 'CHEST' in b.augments).toBe(false);
    pick_item(b, 'pet_equipment', 'PET_HEAD', 21);
    expect('PET_HEAD' in b.equipment_tiers).toBe(false);
  });

  it('clearing removes the item, its tier and its augments', () => {
    const b = build();
    clear_slot(b, 'equipment', 'CHEST');
    expect(b.equipment).toEqual({ HEAD: 11 });
    expect(b.equipment_tiers).toEqual({ HEAD: 2, PET_HEAD: 7 });
    expect(b.augments).toEqual({});
  });

  it.each([
    [4.4, 4, { CHEST: 4, HEAD: 4, PET_HEAD: 7 }],
    [12, 10, { CHEST: 10, HEAD: 10, PET_HEAD: 7 }],
    [0, 0, { PET_HEAD: 7 }],
    [NaN, 0, { PET_HEAD: 7 }],
  ])('set all tiers to %d applies %d to worn, non-pet slots', (value, applied, tiers) => {
    const b = { ...build(), equipment: { CHEST: 10, HEAD: 11, PET_BACK: 3 } };
    b.equipment_tiers.LEGS = 3; // an empty slot's stale tier is left alone
    expect(set_all_tiers(b, value)).toBe(applied);
    expect(b.equipment_tiers).toEqual({ ...tiers, LEGS: 3 });
  });
});

describe('what a well and the card show', () => {
  const result = {
    race: 'Dwarf',
    equipped_item_names: { '77': 'Old Helm' },
    equipped_item_icons: {},
    stats: { AC: { capped_total: 120 }, hp: { capped_total: 455.5 }, ATK: { capped_total: null } },
  } as unknown as ResolvedBuild;

  it('names a worn item outside the class list from the result', () => {
    expect(display_name('HEAD', 77, undefined, result)).toBe('Old Helm');
    expect(display_name('HEAD', 78, undefined, result)).toBe('item #78');
    expect(display_name('HEAD', undefined, undefined, result)).toBe('HEAD');
  });

  it.each<[EquipmentWarning | null, string | null]>([
    [null, null],
    [{ slot: 'HEAD', item: 'x', reason: 'out of era', status: 'SAVED_INACTIVE' }, 'red'],
    [{ slot: 'HEAD', item: 'x', reason: 'level', status: 'ACTIVE' }, 'yellow'],
  ])('glow of %j is %s', (w, glow) => expect(warning_glow(w)).toBe(glow));

  it('the rail button says why it is off', () => {
    expect(edit_button(null, {})).toEqual({ enabled: false, title: 'select a filled slot first' });
    expect(edit_button('HEAD', {})).toEqual({ enabled: false, title: 'that slot is empty' });
    expect(edit_button('HEAD', { HEAD: 1 })).toEqual({ enabled: true, title: 'edit HEAD' });
  });

  it('reads card stats case-insensitively and falls back to —', () => {
    expect([card_stat(result, 'AC'), card_stat(result, 'HP'), card_stat(result, 'ATK'), card_stat(null, 'AC')]).toEqual(['120', '455.5', '—', '—']);
    expect(character_line({ race: null, level: 12, classes: [] }, null)).toBe('any race · level 12 · no classes');
    expect(character_line({ race: 'Gnome', level: 12, classes: ['WAR', 'CLR'] }, result)).toBe('Dwarf · level 12 · WAR / CLR');
  });
});
