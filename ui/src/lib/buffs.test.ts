import { describe, expect, it, vi } from 'vitest';
import {
  add_lines,
  cap_badge,
  chosen_lines,
  group_other_buffs,
  listed_members,
  OtherBuffsLoader,
  pickable_members,
  pin_counts,
  remember_members,
  restore_defaults,
  tier_chip,
  toggle_other,
  toggle_pin,
} from './buffs';
import type { SeenMembers } from './buffs';
import type { BuffCandidate, BuffLineChoice, BuffPlan, OtherBuffRow } from './types';

const cand = (name: string, spell_id: number | null, value: number | null, status = 'SELF_CAST'): BuffCandidate =>
  ({ name, spell_id, value, status, why: '', self_only: false, group: false, source_kind: 'SPELL', source_tag: 'AUTO', duration: null }) as BuffCandidate;
const line = (name: string, chosen: BuffCandidate | null, alternatives: BuffCandidate[] = []): BuffLineChoice => ({
  line: name, statistic: null, effect_slot: null, bard_layer: null, chosen, n_usable: 0, n_members: 0, alternatives, rejected_reason: null,
});

describe('pickable members', () => {
  const lines = [
    line('Stamina', cand('Vigor II', 12, 20), [cand('Vigor I', 11, 10), cand('Potion', 13, 30, 'ITEM'), cand('Song', 14, 5, 'GROUP_BARD')]),
    line('Armor', null, [cand('Skin', 21, null), cand('Shell', 22, 8), cand('No spell', null, 50)]),
  ];

  it('lists castable members with a spell, by line and strongest first', () => {
    const members = pickable_members(lines);
    expect(members.map((m) => `${m.line}/${m.name}/${m.current}`)).toEqual([
      'Armor/Shell/false', 'Armor/Skin/false', 'Stamina/Vigor II/true', 'Stamina/Vigor I/false', 'Stamina/Song/false',
    ]);
  });

  it('keeps one pin per line: a second member replaces the first, the same member unpins', () => {
    const members = pickable_members(lines);
    let manual = toggle_pin([99], members, 'Stamina', 11);
    expect(manual).toEqual([99, 11]);
    manual = toggle_pin(manual, members, 'Stamina', 12);
    expect(manual).toEqual([99, 12]);
    manual = toggle_pin(manual, members, 'Armor', 22);
    expect(toggle_pin(manual, members, 'Stamina', 12)).toEqual([99, 22]);
  });

  it('keeps a pin the build can no longer cast listed where it was seen, and one click unpins it', () => {
    const seen: SeenMembers = new Map();
    remember_members(seen, pickable_members(lines));
    const lower = pickable_members([line('Stamina', cand('Vigor I', 11, 10)), line('Armor', null)]);
    remember_members(seen, lower);
    const listed = listed_members(lower, [12, 77, 12], seen);
    expect(listed.map((m) => `${m.line}/${m.name}/${m.castable}/${m.current}`)).toEqual([
      '?/spell 77/false/false', 'Stamina/Vigor II/false/false', 'Stamina/Vigor I/true/true',
    ]);
    expect(toggle_pin([12, 77], listed, 'Stamina', 12)).toEqual([77]);
    expect(toggle_pin([12, 77], listed, '?', 77)).toEqual([12]);
    expect(listed_members(lower, [11], seen)).toEqual(lower);
  });

  it('names a pin never listed by its spell, and counts it apart from the pins the plan counts', () => {
    const members = pickable_members(lines);
    const manual = [12, 1082, 1082, 31];
    const listed = listed_members(members, manual, new Map(), new Map([[1082, 'Valor']]));
    expect(listed.filter((m) => !m.castable).map((m) => `${m.line}/${m.name}`)).toEqual(['?/Valor', '?/spell 31']);
    expect(pin_counts(members, manual)).toEqual({ counted: 1, stale: 2 });
    expect(pin_counts(members, [12])).toEqual({ counted: 1, stale: 0 });
  });

  it('"Clear All" turns off the lines with a pick only, without duplicates', () => {
    const plan = { lines } as BuffPlan;
    expect(add_lines(['Stamina'], chosen_lines(plan))).toEqual(['Stamina']);
    expect(add_lines([], chosen_lines({ lines: [line('Armor', null)] } as BuffPlan))).toEqual([]);
    expect(add_lines(['Haste'], ['Armor', 'Haste', 'Armor'])).toEqual(['Haste', 'Armor']);
  });
});

it('toggles other buffs by name in any letter case', () => {
  expect(toggle_other(['Gleaming Aegis'], 'Honeyed Mead')).toEqual(['Gleaming Aegis', 'Honeyed Mead']);
  expect(toggle_other(['gleaming aegis', 'Mead', 'GLEAMING AEGIS'], 'Gleaming Aegis')).toEqual(['Mead']);
});

it('restores the default loadout', () => {
  const b = { disabled_buffs: ['a'], disabled_lines: ['b'], manual_buffs: [1], other_buffs: ['c'], external_buffs: [2] };
  restore_defaults(b);
  expect(b).toEqual({ disabled_buffs: [], disabled_lines: [], manual_buffs: [], other_buffs: [], external_buffs: [] });
});

it.each([
  [30, 30, false, 'CAP REACHED'],
  [29, 30, false, null],
  [35, 30, true, 'OVER CAP'],
  [30, 30, true, null],
])('%d of %d slots (over cap allowed: %s) shows %s', (used, cap, allow, want) => {
  expect(cap_badge({ buff_slots_used: used, buff_slot_cap: cap }, allow)).toBe(want);
});

it.each([
  ['Cast by CLR (tier 3)', 'tier 3'],
  ['TIER12 rank', 'TIER12'],
  ['scaled by tier', 'tier'],
  ['best rank', null],
])('tier chip of %j is %j', (why, want) => expect(tier_chip(why)).toBe(want));

describe('other buffs', () => {
  const row = (name: string, line: string, source_kind: string): OtherBuffRow => ({ name, line, source_kind, value: null, source_items: null });
  const rows = [row('Aegis', 'Barkskin', 'CLICK'), row('Mead', 'Allure', 'CONSUMABLE'), row('Swift', 'Quickening', 'CLICK'), row('Glow', 'Barkskin', 'WORN')];

  it('groups by kind in first-appearance order and searches names and lines', () => {
    expect(group_other_buffs(rows, '').map((g) => `${g.kind}:${g.rows.length}`)).toEqual(['CLICK:2', 'CONSUMABLE:1', 'WORN:1']);
    expect(group_other_buffs(rows, 'BARK').map((g) => g.rows.map((r) => r.name))).toEqual([['Aegis'], ['Glow']]);
    expect(group_other_buffs(rows, 'zzz')).toEqual([]);
  });

  it('asks when first opened, again after a failure, never while a request is out or once loaded', async () => {
    const fetcher = vi.fn().mockRejectedValueOnce('no such table: buff_line').mockResolvedValue(rows);
    const sink = { set_rows: vi.fn(), set_error: vi.fn() };
    const loader = new OtherBuffsLoader(fetcher, sink, String);
    loader.opened();
    loader.opened();
    await vi.waitFor(() => expect(sink.set_error).toHaveBeenCalledWith('no such table: buff_line'));
    expect(fetcher).toHaveBeenCalledTimes(1);
    loader.opened();
    await vi.waitFor(() => expect(sink.set_rows).toHaveBeenCalledWith(rows));
    loader.opened();
    expect(fetcher).toHaveBeenCalledTimes(2);
  });
});
