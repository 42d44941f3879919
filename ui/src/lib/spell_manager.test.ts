import { describe, expect, it } from 'vitest';
import {
  best_focus,
  book_from_sets,
  copy_of,
  focus_level_factor,
  fourteen,
  focus_sources,
  group_castable,
  imported_sets_text,
  left_out_lines,
  open_gaps,
  organize,
  scribe_on_empty,
  sets_to_export,
  sorted_groups,
  spell_tooltip,
  spread_text,
  wrote_sets_text,
} from './spell_manager';
import { tier_constants } from './reference';
import type { ClassSpellRow, EffectOverviewEntry, FocusDef } from './types';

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

  it('copies a set with the numbers its gems were read with, apart from the set copied', () => {
    const read_from = { file: 'Bob_Qeynos_LO1.ini', last_set: 3, gems: [5001, null, 100] };
    const raid = { name: 'Raid', slots: [8, null, 5], read_from };
    const copy = copy_of(raid);
    expect(copy).toEqual({ name: 'Raid copy', slots: fourteen([8, null, 5]), read_from });
    copy.read_from!.gems[0] = 6001;
    copy.slots[0] = 9;
    expect(raid).toEqual({ name: 'Raid', slots: [8, null, 5], read_from: { ...read_from, gems: [5001, null, 100] } });
    expect(copy_of({ name: '', slots: [] })).toEqual({ name: ' copy', slots: fourteen([]) });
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
    expect(wrote_sets_text(1, '/g/x.ini', null, 0, 2)).toBe(
      'wrote 1 set(s) to x.ini · ⚠ 2 gem(s) hold a spell the game lists under several numbers; the highest was written',
    );
    expect(spread_text(24)).toBe('page 49 | 50 of 50  ·  400 squares');
  });

  it('reports an import, and that its gems are empty, with why when no spell list was found', () => {
    expect(imported_sets_text(2, 6, { no_spell_list: null, gems_left_empty: 0, lines_left_out: 0 })).toBe('imported 2 loadout(s), 6 spell(s) scribed');
    expect(imported_sets_text(1, 2, { no_spell_list: null, gems_left_empty: 1, lines_left_out: 0 })).toBe(
      'imported 1 loadout(s), 2 spell(s) scribed · ⚠ 1 gem(s) were left empty (listed under Spell Sets)',
    );
    const why = '6 gem(s) were left empty because no spell list was found: could not read /g/spells_us.txt (No such file or directory)';
    expect(imported_sets_text(2, 0, { no_spell_list: why, gems_left_empty: 6, lines_left_out: 0 })).toBe(
      `imported 2 loadout(s), 0 spell(s) scribed · ⚠ ${why} (listed under Spell Sets)`,
    );
    expect(imported_sets_text(1, 2, { no_spell_list: null, gems_left_empty: 1, lines_left_out: 3 })).toBe(
      "imported 1 loadout(s), 2 spell(s) scribed · ⚠ 1 gem(s) were left empty; 3 line(s) of the file's sets are not written back (listed under Spell Sets)",
    );
  });

  it('names each line a write leaves out while the list written reaches its set, whatever the set holds', () => {
    const gem15 = { set: 1, set_name: 'Raid', gem: 15, client_number: 6001, why: 'only gems 1 to 14 are written back', line: 'SpellLoadout1.slot15=6001' };
    const foo = { set: 2, set_name: '', gem: null, client_number: null, why: 'the field “Foo” is not one the planner reads', line: 'SpellLoadout5.Foo=bar' };
    const empty = { set: 1, set_name: 'Raid', gem: 3, client_number: 9999, why: 'the spell list does not name that number', line: null };
    const answer = { gems_left_empty: 1, lines_left_out: 2, empty_gems: [empty, gem15, foo] };
    const raid = { name: 'Raid', slots: [5, 7, null] };
    const two = { name: '', slots: [null] };
    const lines = [
      'set 1 “Raid”: “SpellLoadout1.slot15=6001” — only gems 1 to 14 are written back',
      'set 2: “SpellLoadout5.Foo=bar” — the field “Foo” is not one the planner reads',
    ];
    expect(left_out_lines([raid, two], answer)).toEqual({ count: 2, lines });
    // Its gem filled or its set moved, the line is still dropped where the set read stood; with
    // one set left only the first place is written.
    raid.slots[2] = 8;
    expect(left_out_lines([two, raid], answer).lines).toEqual(lines);
    expect(left_out_lines([two], answer)).toEqual({ count: 1, lines: lines.slice(0, 1) });
    // While a set the import read is left, a write into its file removes the sets deleted since.
    const read_from = { file: 'Bob_Qeynos_LO1.ini', last_set: 2, gems: [] };
    expect(left_out_lines([{ ...two, read_from }], answer)).toEqual({ count: 2, lines });
    // The gems left empty are no lines left out, nor those lines gaps; lines past those named
    // are counted.
    expect(open_gaps([raid, two], [raid, two], answer).count).toBe(0);
    expect(left_out_lines([raid, two], { ...answer, lines_left_out: 5 })).toEqual({ count: 5, lines: [...lines, '… and 3 more'] });
  });

  it('names each gem an import left empty while the sets still leave it empty', () => {
    const unknown = { set: 1, set_name: 'Raid', gem: 3, client_number: 9999, why: 'the spell list does not name that number', line: null };
    const unnamed_set = { set: 2, set_name: '', gem: 14, client_number: 300, why: 'no spell list was found', line: null };
    const answer = { gems_left_empty: 2, empty_gems: [unknown, unnamed_set] };
    const sets = [
      { name: 'Raid', slots: [5, 7, null] },
      { name: '', slots: Array<number | null>(14).fill(null) },
    ];
    expect(open_gaps(sets, sets, answer)).toEqual({
      count: 2,
      lines: [
        'set 1 “Raid”, gem 3: client spell 9999 — the spell list does not name that number',
        'set 2, gem 14: client spell 300 — no spell list was found',
      ],
    });
    // A gem filled since is no gap any more; gaps past the named ones are counted.
    sets[0]!.slots[2] = 8;
    expect(open_gaps(sets, sets, { ...answer, gems_left_empty: 1002 })).toEqual({
      count: 1001,
      lines: ['set 2, gem 14: client spell 300 — no spell list was found', '… and 1000 more'],
    });
    expect(open_gaps(sets, sets, { gems_left_empty: 0, empty_gems: [] })).toEqual({ count: 0, lines: [] });
    // A gem whose text in the file is no number is named by its text alone.
    const text = { set: 2, set_name: '', gem: 5, client_number: null, why: 'the file gives “abc” there, which is no spell number', line: null };
    expect(open_gaps(sets, sets, { gems_left_empty: 1, empty_gems: [text] }).lines).toEqual([
      'set 2, gem 5: the file gives “abc” there, which is no spell number',
    ]);
  });

  it('keeps each gap with the set the import made when sets are deleted or copied', () => {
    const raid = { name: 'Raid', slots: [5, 7, null] };
    const solo = { name: 'Solo', slots: [null] };
    const imported_sets = [raid, solo];
    const answer = {
      gems_left_empty: 2,
      empty_gems: [
        { set: 1, set_name: 'Raid', gem: 3, client_number: 9999, why: 'the spell list does not name that number', line: null },
        { set: 2, set_name: 'Solo', gem: 1, client_number: 300, why: 'no spell list was found', line: null },
      ],
    };
    // The first set deleted: Solo's gap is now set 1's, and Raid's is gone with it.
    expect(open_gaps([solo], imported_sets, answer).lines).toEqual([
      'set 1 “Solo”, gem 1: client spell 300 — no spell list was found',
    ]);
    // A copy of Raid put before Solo holds no gap of its own.
    const copy = { name: 'Raid copy', slots: [5, 7, null] };
    expect(open_gaps([raid, copy, solo], imported_sets, answer).lines).toEqual([
      'set 1 “Raid”, gem 3: client spell 9999 — the spell list does not name that number',
      'set 3 “Solo”, gem 1: client spell 300 — no spell list was found',
    ]);
  });
});

describe('spell tooltips', () => {
  const focus = (kind: string, pct_max: number, more: Partial<FocusDef> = {}, name = `${kind} focus`) => ({
    spell_id: 1, kind, pct_min: 0, pct_max, max_level: null, level_decay_pct: null, min_level: null,
    min_duration_ticks: null, beneficial_only: false, detrimental_only: false, ...more, name,
  });

  it.each([
    ['no limits', {}, null, 1],
    ['below the minimum level', { min_level: 20 }, 19, 0],
    ['minimum level with no spell level', { min_level: 20 }, null, 0],
    ['at the maximum level', { max_level: 40 }, 40, 1],
    ['past the maximum, default decay', { max_level: 40 }, 41, 0],
    ['past the maximum, 10% decay', { max_level: 40, level_decay_pct: 10 }, 43, 0.7],
    ['decay floors at zero', { max_level: 40, level_decay_pct: 10 }, 60, 0],
  ] as const)('level factor: %s', (_, more, level, factor) => {
    expect(focus_level_factor(focus('DMG', 10, more), level)).toBeCloseTo(factor);
  });

  it('picks the strongest usable focus of a kind, the first on ties', () => {
    const rows = [
      focus('DMG', 30, { beneficial_only: true }, 'Beneficial'),
      focus('DMG', 20, { max_level: 10, level_decay_pct: 5 }, 'Decayed'), // 20 × 0.5 at level 20
      focus('DMG', 12, {}, 'First'),
      focus('DMG', 12, {}, 'Second'),
      focus('HEAL', 50),
    ];
    expect(best_focus(rows, 'DMG', true, 20)).toEqual({ name: 'First', pct: 12 });
    expect(best_focus(rows, 'DMG', false, 20)).toEqual({ name: 'Beneficial', pct: 30 });
    expect(best_focus(rows, 'HASTE', true, 20)).toBeNull();
  });

  it('names the active, ungated focus effects by their spell ids', () => {
    const entry = (spell_id: number | null, effect_name: string, kind = 'FOCUS', level_gated = false) =>
      ({ kind, effect_name, spell_id, level_gated }) as EffectOverviewEntry;
    const names = focus_sources([entry(5, 'Burn'), entry(5, 'Again'), entry(6, 'Gated', 'FOCUS', true), entry(7, 'Worn', 'WORN'), entry(null, 'None')]);
    expect([...names]).toEqual([[5, 'Burn']]);
  });

  const nuke = {
    ...row(9, 'Fire Bolt', 'WIZ', 20),
    is_beneficial: false, mana: 100, casting_time: 2.5, dmg_min: 100, dmg_max: 200, heal_min: null, heal_max: null,
    duration: 'instant', resolved_description: 'Strikes <b>hard</b>',
  };
  const castable = new Map(group_castable([nuke, { ...nuke, class: 'MAG', required_class_level: 24 }]).map((c) => [c.id, c]));
  const k = tier_constants(null);

  it.each([
    ['untouched', 0, [], '100', '2.50s', '100–200', []],
    ['tier 2', 2, [], '≈88', '≈2.30s', '≈112–224', []],
    [
      'tier 2 with focus effects',
      2,
      [focus('MANA', 10, {}, 'Thrift'), focus('HASTE', 20, {}, 'Quick'), focus('DMG', 10, {}, 'Burn'), focus('HEAL', 40)],
      '≈79',
      '≈1.84s',
      '≈123–246',
      ['Thrift: −10% mana', 'Quick: −20% cast time', 'Burn: +10% damage'],
    ],
    ['focus alone, beneficial-only skipped', 0, [focus('DMG', 25, { beneficial_only: true }), focus('DMG', 12.6, {}, 'Burn')], '100', '2.50s', '≈112–225', ['Burn: +13% damage']],
  ] as const)('%s', (_, tier, rows, mana, cast, damage, notes) => {
    const tip = spell_tooltip(9, castable, tier, k, rows);
    expect(tip.title).toBe(tier > 0 ? `Fire Bolt +${tier}` : 'Fire Bolt');
    expect(tip.class_levels).toBe('WIZ 20 / MAG 24');
    expect([tip.mana?.text, tip.cast?.text, tip.damage?.text, tip.healing]).toEqual([mana, cast, damage, null]);
    expect(tip.notes).toEqual(notes);
    expect(tip.description).toBe('Strikes <b>hard</b>');
  });

  it('leaves cheap spells unscaled by tier and heals with the healing focus', () => {
    const heal = { ...row(3, 'Mend', 'CLR', 1), is_beneficial: true, mana: 15, casting_time: null, dmg_min: null, dmg_max: null, heal_min: null, heal_max: 50 };
    const spells = new Map(group_castable([heal]).map((c) => [c.id, c]));
    const tip = spell_tooltip(3, spells, 3, k, [focus('HEAL', 10, {}, 'Glow')]);
    expect([tip.mana, tip.cast, tip.damage, tip.healing?.text]).toEqual([{ text: '15', changed: false }, null, null, '≈64–64']);
    expect(tip.notes).toEqual(['Glow: +10% healing']);
  });

  it('has no numbers for a spell the build cannot cast', () => {
    const tip = spell_tooltip(77, castable, 4, k, [focus('DMG', 10)]);
    expect(tip).toMatchObject({ title: 'spell #77 +4', castable: false, mana: null, damage: null, notes: [] });
  });
});
