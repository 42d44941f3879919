import { describe, expect, it } from 'vitest';
import type { MenuModelSubmenu } from './bridge';
import { accelerator_matches, accelerator_text, find_accelerator, page_menu, type KeyPress } from './menu_bar';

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
