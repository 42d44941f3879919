import { describe, expect, it } from 'vitest';
import {
  book_from_sets,
  group_castable,
  organize,
  scribe_on_empty,
  sets_to_export,
  sorted_groups,
  spread_text,
  wrote_sets_text,
} from './spell_manager';
import type { ClassSpellRow } from './types';

const row = (id: number, name: string, cls: string, level: number, role: string | null = null): ClassSpellRow =>
  ({ id, name, class: cls, required_class_level: level, role }) as ClassSpellRow;

describe('the book and the sets', () => {
  it('exports the sets, or one set of the first 14 scribed spells in square order', () => {
    const sets = [{ name: 'A', slots: [1] }];
    expect(sets_to_export({ name: 'B', loadouts: sets, spellbook: {} })).toBe(sets);
    const book: Record<string, number> = { '10': 3, '2': 2 };
    for (let i = 20; i < 40; i++) book[String(i)] = 100 + i;
    const [one] = sets_to_export({ name: 'Tank', loadouts: [], spellbook: book });
    expect(one!.name).toBe('Tank');
    expect(one!.slots).toHaveLength(14);
    expect(one!.slots.slice(0, 3)).toEqual([2, 3, 120]);
    expect(sets_to_export({ name: '', loadouts: [], spellbook: {} })[0]!.slots).toEqual(Array(14).fill(null));
  });

  it('scribes imported gems set by set, twice when two sets share a spell', () => {
    expect(book_from_sets([{ name: 'a', slots: [5, null, 6] }, { name: 'b', slots: [null, 5] }])).toEqual({ '0': 5, '1': 6, '2': 5 });
  });

  it('starts each class group on a fresh page and counts what does not fit', () => {
    const r = organize([[1, 2, 3], [4]], true);
    expect(r.book).toEqual({ '0': 1, '1': 2, '2': 3, '8': 4 });
    const full = organize([Array.from({ length: 400 }, (_, i) => i), [7, 8]], true);
    expect([full.placed, full.left_out]).toEqual([400, 2]);
  });

  it('fills only empty squares when adding spells', () => {
    const book: Record<string, number> = { '0': 9, '2': 9 };
    expect(scribe_on_empty(book, [1, 2, 3])).toEqual({ added: 3, left_out: 0 });
    expect(book).toEqual({ '0': 9, '1': 1, '2': 9, '3': 2, '4': 3 });
  });
});

describe('castable spells and sorting', () => {
  const castable = new Map(
    group_castable([row(2, 'Bolt', 'WIZ', 5, 'DAMAGE'), row(1, 'Aura', 'CLR', 9, 'BUFF'), row(1, 'Aura', 'WIZ', 3), row(3, 'Calm', 'CLR', 1)]).map(
      (c) => [c.id, c],
    ),
  );

  it('groups rows per spell with its lowest level', () => {
    expect([...castable.values()].map((c) => [c.id, c.lowest, c.levels.length])).toEqual([
      [3, 1, 1],
      [1, 3, 2],
      [2, 5, 1],
    ]);
  });

  it('sorts per build class, each spell under the first class that casts it, the rest last', () => {
    const ctx = { castable, lines: null };
    expect(sorted_groups([2, 1, 3, 99], 'level', true, ['CLR', 'WIZ'], ctx)).toEqual([[3, 1], [2], [99]]);
    expect(sorted_groups([2, 1, 3], 'category', false, [], ctx)).toEqual([[1, 2, 3]]);
    expect(sorted_groups([2, 1, 3], 'line', false, [], { castable, lines: { '2': 'Z', '3': 'Z' } })).toEqual([[3, 2, 1]]);
  });
});

describe('texts', () => {
  it('reports a write and the spread', () => {
    expect(wrote_sets_text(2, '/g/Bob_LO1.ini', '/g/Bob_LO1.ini.bak', 1)).toBe(
      'wrote 2 set(s) to Bob_LO1.ini · backup: Bob_LO1.ini.bak · ⚠ 1 gem(s) had no game id (left empty)',
    );
    expect(wrote_sets_text(0, 'C:\\g\\x.ini', null, 0)).toBe('wrote 0 set(s) to x.ini');
    expect(spread_text(24)).toBe('page 49 | 50 of 50  ·  400 squares');
  });
});
