import { describe, expect, it } from 'vitest';
import {
  append_entry_lines,
  display_order,
  first_free_place,
  known_slash_commands,
  library_categories,
  lines_preview,
  loaded_text,
  macro_library,
  place_range_text,
  place_taken,
  read_place,
  set_line,
  slash_command_word,
  swatch,
  unknown_slash_command,
  wrote_text,
} from './macros';
import type { Social } from './types';

const button = (page: number, b: number, name = 'M', lines: string[] = []): Social => ({
  page,
  button: b,
  name,
  color: 0,
  lines,
});

describe('the line check', () => {
  it.each([
    ['/ASSIST', null],
    ['  /assist now', null],
    ['/assist123', 'assist123'],
    ['hello /assist99', null],
    ['/5 go', '5'],
    ['/', null],
    ['/ ', null],
    ['/-x', '-x'],
    ['/pause 10', null],
    ['/zt1', null],
  ])('%s', (line, want) => {
    expect(unknown_slash_command(line)).toBe(want);
  });

  it('takes the command word only when it starts with a letter', () => {
    expect(slash_command_word(' /Assist%t')).toBe('assist');
    expect(slash_command_word('/9x')).toBeNull();
    expect(known_slash_commands.size).toBe(379);
  });
});

describe('placing and editing buttons', () => {
  it('finds the first free place, and page 1 button 1 when all 120 are used', () => {
    expect(first_free_place([button(1, 1), button(1, 3)])).toEqual({ page: 1, button: 2 });
    const all = Array.from({ length: 120 }, (_, i) => button(Math.floor(i / 12) + 1, (i % 12) + 1));
    expect(first_free_place(all.slice(0, 12))).toEqual({ page: 2, button: 1 });
    expect(first_free_place(all)).toEqual({ page: 1, button: 1 });
  });

  it('pads to the typed line and drops empty lines at the end', () => {
    expect(set_line([], 2, '/sit')).toEqual(['', '', '/sit']);
    expect(set_line(['a', '', 'c'], 2, '')).toEqual(['a']);
  });

  it('appends library lines up to five and says what did not fit', () => {
    const open = button(1, 1, 'Open', ['a', ' ', 'b', 'c', 'd']);
    const three = { category: 'x', name: 'e', color: 0, lines: ['1', '2', '3'] };
    expect(append_entry_lines(open, three)).toBe("Added 1 line to “Open” (2 didn't fit).");
    expect(open.lines).toEqual(['a', 'b', 'c', 'd', '1']);
    expect(append_entry_lines(open, three)).toBe('“Open” already has 5 lines — no room to add.');
    const unnamed = button(1, 2, '', []);
    expect(append_entry_lines(unnamed, three)).toBe('Added 3 lines to “this macro”.');
  });

  it('marks both buttons on one place and lists by page, then button', () => {
    const list = [button(2, 1), button(1, 5), button(1, 5), button(1, 2)];
    expect(place_taken(list, 1)).toBe(true);
    expect(place_taken(list, 2)).toBe(true);
    expect(place_taken(list, 0)).toBe(false);
    expect(display_order(list)).toEqual([3, 1, 2, 0]);
  });
});

describe('the place fields', () => {
  it.each([
    ['page', '1', 1],
    ['page', '10', 10],
    ['page', '07', 7],
    ['page', ' 3 ', 3],
    ['page', '', null],
    ['page', '0', null],
    ['page', '11', null],
    ['page', '25', null],
    ['page', '2.5', null],
    ['page', '-1', null],
    ['page', '1e1', null],
    ['page', '+2', null],
    ['button', '12', 12],
    ['button', '13', null],
    ['button', '99999999999999999999', null],
  ] as const)('%s %j reads as %j', (field, text, want) => expect(read_place(field, text)).toBe(want));

  it('says what each field takes', () => {
    expect(place_range_text('page')).toBe('Page takes a whole number from 1 to 10');
    expect(place_range_text('button')).toBe('Button takes a whole number from 1 to 12');
  });
});

describe('texts and tables', () => {
  it('describes lists, loads and writes', () => {
    expect(lines_preview(['a', '', 'b', 'c'])).toBe('a  ·  b …');
    expect(loaded_text(1, 'Bob')).toBe('Loaded 1 macro from Bob.');
    expect(loaded_text(0, null)).toBe('Loaded 0 macros from the file.');
    expect(wrote_text(2, 'C:\\g\\Bob_LO1.ini', '/g/Bob_LO1.ini.bak')).toBe('Wrote 2 macros to Bob_LO1.ini · backup: Bob_LO1.ini.bak');
    expect(wrote_text(1, '/g/Bob_LO1.ini', '/g/Bob_LO1.ini.bak', ['/g/Bob_LO1.ini.set-aside-20260101-101010'])).toBe(
      'Wrote 1 macro to Bob_LO1.ini · backup: Bob_LO1.ini.bak · an earlier version an interrupted write had left was kept beside the file as Bob_LO1.ini.set-aside-20260101-101010',
    );
    expect(swatch(-1)).toBe('#8a8a8a');
    expect(swatch(17)).toBe('#38b0ff');
  });

  it('holds the library in its order', () => {
    expect(macro_library).toHaveLength(33);
    expect(library_categories).toEqual(['Combat', 'Casting', 'Pet', 'Bard', 'Abilities', 'Utility', 'Travel', 'Social']);
    expect(macro_library.find((e) => e.name === 'Feign')?.lines).toEqual(['/doability "Feign Death"']);
    for (const entry of macro_library) {
      for (const line of entry.lines) expect(unknown_slash_command(line)).toBeNull();
    }
  });
});
