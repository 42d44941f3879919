import { describe, expect, it } from 'vitest';
import { default_build } from './domain';
import {
  apply_inventory_import,
  exaltations_heading,
  file_label,
  folder_refused_text,
  imported_items_text,
} from './inventory_import';
import type { InventoryImport } from './types';

const answer = (over: Partial<InventoryImport> = {}): InventoryImport => ({
  duvazezoz: 'Bob',
  equipment: {},
  equipment_tiers: {},
  augments: {},
  matched: [],
  unmatched: [],
  exaltations: [],
  source_file: '/g/Bob-Inventory.txt',
  ...over,
});

describe('applying an import', () => {
  it('replaces every worn slot, tier and augment and keeps the pet', () => {
    const build = default_build();
    build.equipment = { HEAD: 1, PET_HEAD: 2, CHEST: 3 };
    build.equipment_tiers = { HEAD: 4, PET_HEAD: 5 };
    build.augments = { HEAD: { FOCUS: 6 }, PET_HEAD: { WORN: 7 } };
    const sockets = { FOCUS: 9 };
    apply_inventory_import(build, answer({ equipment: { EAR1: 8 }, equipment_tiers: { EAR1: 2 }, augments: { EAR1: sockets } }));
    expect(build.equipment).toEqual({ PET_HEAD: 2, EAR1: 8 });
    expect(build.equipment_tiers).toEqual({ PET_HEAD: 5, EAR1: 2 });
    expect(build.augments).toEqual({ PET_HEAD: { WORN: 7 }, EAR1: { FOCUS: 9 } });
    expect(build.augments.EAR1).not.toBe(sockets);
  });

  it('empties the worn gear when nothing matched', () => {
    const build = default_build();
    build.equipment = { HEAD: 1 };
    build.equipment_tiers = { HEAD: 4 };
    apply_inventory_import(build, answer());
    expect(build.equipment).toEqual({});
    expect(build.equipment_tiers).toEqual({});
  });
});

describe('panel texts', () => {
  it('names files by character, else by file name, and counts in the singular for one', () => {
    expect(file_label({ path: '/g/x', name: '-inventory.txt', duvazezoz: null, modified_epoch: 0 })).toBe('-inventory.txt');
    expect(file_label({ path: '/g/x', name: 'Bob-Inventory.txt', duvazezoz: 'Bob', modified_epoch: 0 })).toBe('Bob');
    expect(imported_items_text(1)).toBe('Imported 1 worn item');
    expect(imported_items_text(2)).toBe('Imported 2 worn items');
    expect(exaltations_heading(1)).toBe("1 Exaltation augment detected — shown for reference; augments don't feed stats yet:");
  });
});

it.each([
  ['the folder asked for is listed', '/games/vaz', '/games/vaz', null],
  ['the old folder stays', '/games/nowhere', '/games/vaz', '"/games/nowhere" is not an existing folder, so the VAZ folder was not changed'],
  ['no folder at all', '/games/nowhere', null, '"/games/nowhere" is not an existing folder, so the VAZ folder was not changed'],
  // The folder taken is listed as it was kept, whatever spelling it was typed in.
  ['typed with a trailing slash', '/games/vaz/', '/games/vaz', null],
  ['typed with a "." and a ".."', '/games/./x/../vaz', '/games/vaz', null],
  ['typed with doubled slashes', '//games//vaz', '/games/vaz', null],
  ['a spelling of another folder', '/games/vaz/../other', '/games/vaz', '"/games/vaz/../other" is not an existing folder, so the VAZ folder was not changed'],
] as const)('setting the VAZ folder: %s', (_name, asked, listed, want) => {
  expect(folder_refused_text(asked, listed)).toBe(want);
});
