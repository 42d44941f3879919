import { describe, expect, it } from 'vitest';
import type { MenuModelSubmenu } from './bridge';
import {
  accelerator_matches,
  accelerator_text,
  find_accelerator,
  menu_bar_key,
  page_menu,
  type BarSpot,
  type KeyPress,
} from './menu_bar';

const press = (key: string, mods: Partial<KeyPress> = {}): KeyPress => ({
  key,
  ctrlKey: false,
  shiftKey: false,
  altKey: false,
  metaKey: false,
  ...mods,
});

describe('the page menu', () => {
  it('keeps the program items and drops predefined items with the separators they leave loose', () => {
    const model: MenuModelSubmenu[] = [
      {
        title: 'File',
        entries: [
          { kind: 'item', id: 'new_build', label: 'New Build', accelerator: 'CmdOrCtrl+N' },
          { kind: 'separator' },
          { kind: 'item', id: 'settings', label: 'Settings (formulas)…', accelerator: 'CmdOrCtrl+,' },
          { kind: 'separator' },
          { kind: 'predefined', label: 'Exit', accelerator: 'CmdOrCtrl+Q' },
        ],
      },
      {
        title: 'Edit',
        entries: [
          { kind: 'predefined', label: 'Undo', accelerator: 'CmdOrCtrl+Z' },
          { kind: 'separator' },
          { kind: 'predefined', label: 'Copy', accelerator: 'CmdOrCtrl+C' },
          { kind: 'separator' },
          { kind: 'item', id: 'choose_for_me', label: 'Choose For Me (random build)', accelerator: null },
        ],
      },
    ];
    const menu = page_menu(model);
    expect(menu.map((m) => m.entries.map((e) => (e.kind === 'item' ? e.id : '-')))).toEqual([
      ['new_build', '-', 'settings'],
      ['choose_for_me'],
    ]);
  });
});

describe('shortcuts', () => {
  it.each<[string, KeyPress, boolean]>([
    ['CmdOrCtrl+N', press('n', { ctrlKey: true }), true],
    ['CmdOrCtrl+N', press('N', { ctrlKey: true }), true],
    ['CmdOrCtrl+N', press('n'), false],
    ['CmdOrCtrl+N', press('n', { ctrlKey: true, shiftKey: true }), false],
    ['CmdOrCtrl+N', press('n', { ctrlKey: true, altKey: true }), false],
    ['CmdOrCtrl+,', press(',', { ctrlKey: true }), true],
    ['CmdOrCtrl+5', press('5', { ctrlKey: true }), true],
    ['CmdOrCtrl+5', press('(', { code: 'Digit5', ctrlKey: true }), true],
    ['CmdOrCtrl+5', press('6', { code: 'Digit6', ctrlKey: true }), false],
    ['CmdOrCtrl+Shift+Z', press('Z', { ctrlKey: true, shiftKey: true }), true],
    ['F5', press('F5'), true],
    ['F5', press('F5', { ctrlKey: true }), false],
    ['F5', press('F'), false],
  ])('%s against %o is %s', (accelerator, e, want) => {
    expect(accelerator_matches(accelerator, e)).toBe(want);
  });

  it('reads CmdOrCtrl as Ctrl and finds the item a key press names', () => {
    expect(accelerator_text('CmdOrCtrl+Shift+Z')).toBe('Ctrl+Shift+Z');
    expect(accelerator_text('F5')).toBe('F5');
    const menu = page_menu([
      {
        title: 'View',
        entries: [
          { kind: 'item', id: 'tab_spellbook', label: 'Spell Manager', accelerator: 'CmdOrCtrl+5' },
          { kind: 'item', id: 'tab_macros', label: 'Macros', accelerator: null },
          { kind: 'item', id: 'reload', label: 'Reload', accelerator: 'F5' },
        ],
      },
    ]);
    expect(find_accelerator(menu, press('5', { ctrlKey: true }))).toBe('tab_spellbook');
    expect(find_accelerator(menu, press('F5'))).toBe('reload');
    expect(find_accelerator(menu, press('m', { ctrlKey: true }))).toBeNull();
  });
});

describe('keys of the menu bar', () => {
  // Three menus of 3, 1 and 2 items.
  const counts = [3, 1, 2];
  const title = (menu: number, open = false): BarSpot => ({ menu, open, item: null });
  const item = (menu: number, at: number): BarSpot => ({ menu, open: true, item: at });

  it.each<[string, string, BarSpot, BarSpot | null]>([
    ['ArrowRight moves along the closed bar', 'ArrowRight', title(0), title(1)],
    ['ArrowLeft wraps to the last title', 'ArrowLeft', title(0), title(2)],
    ['ArrowRight wraps to the first title', 'ArrowRight', title(2), title(0)],
    ['Home and End reach the ends of the bar', 'End', title(1), title(2)],
    ['Home on the bar', 'Home', title(2), title(0)],
    ['ArrowDown opens a menu on its first item', 'ArrowDown', title(1), item(1, 0)],
    ['Enter opens a menu on its first item', 'Enter', title(2), item(2, 0)],
    ['Space opens a menu on its first item', ' ', title(0), item(0, 0)],
    ['ArrowUp opens a menu on its last item', 'ArrowUp', title(0), item(0, 2)],
    ['ArrowDown wraps inside a menu', 'ArrowDown', item(0, 2), item(0, 0)],
    ['ArrowUp wraps inside a menu', 'ArrowUp', item(0, 0), item(0, 2)],
    ['Home goes to the first item', 'Home', item(0, 2), item(0, 0)],
    ['End goes to the last item', 'End', item(0, 0), item(0, 2)],
    ['ArrowRight opens the next menu', 'ArrowRight', item(0, 1), item(1, 0)],
    ['ArrowLeft opens the previous menu, wrapping', 'ArrowLeft', item(0, 2), item(2, 0)],
    ['ArrowRight from the last menu wraps to the first', 'ArrowRight', item(2, 1), item(0, 0)],
    ['on a title with its menu open, ArrowRight opens the next', 'ArrowRight', title(1, true), item(2, 0)],
    ['a letter does nothing', 'x', item(0, 0), null],
    ['Escape is left to the open menu, which closes itself', 'Escape', item(1, 0), null],
  ])('%s', (_, key, at, want) => {
    expect(menu_bar_key(press(key), at, counts)).toEqual(want);
  });

  it('leaves arrows with a modifier to the page', () => {
    for (const mods of [{ ctrlKey: true }, { altKey: true }, { shiftKey: true }, { metaKey: true }]) {
      expect(menu_bar_key(press('ArrowRight', mods), title(0), counts)).toBeNull();
    }
  });
});
