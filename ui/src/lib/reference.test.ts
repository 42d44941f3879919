import { describe, expect, it } from 'vitest';
import {
  amount_cell,
  cast_cell,
  cast_control,
  class_tag,
  dpm_cell,
  exaltation_banner,
  exaltation_groups,
  EXALTATION_KINDS,
  external_bar,
  filter_spells,
  focus_groups,
  focus_tier,
  group_spells,
  mana_cell,
  set_spell_tier,
  shown_skills,
  skills_count_line,
  source_lines,
  source_row,
  tier_constants,
  toggle_external,
  trainable,
  wiki_page_url,
  window_mana,
  window_time,
} from './reference';
import type { ClassSpellRow, ExaltationEffect, FocusEffectRow, SkillRow, SpellSource } from './types';

const K = tier_constants(null);

const spell = (over: Partial<ClassSpellRow>): ClassSpellRow => ({
  id: 1, name: 'Bolt', class: 'WIZ', required_class_level: 1, is_autogranted: false, target_type: null,
  spell_type: null, is_beneficial: false, is_song: false, role: null, era: null, mana: null, duration: null,
  casting_time: null, recast_time: null, icon: null, is_summon: false, dmg_min: null, dmg_max: null,
  heal_min: null, heal_max: null, resolved_description: null, ...over,
});

describe('wiki links', () => {
  it.each([
    ['Ward of the Fen', 'https://wiki.vaz.example/Ward_of_the_Fen'],
    ['Bolt 100% #1? "x"', 'https://wiki.vaz.example/Bolt_100%25_%231%3F_%22x%22'],
    ['Line\nbreak', 'https://wiki.vaz.example/Line%0Abreak'],
    ["Ssorath's Fang", "https://wiki.vaz.example/Ssorath's_Fang"],
  ])('%j', (name, url) => expect(wiki_page_url(name)).toBe(url));
});

describe('spell list', () => {
  it('groups a spell two classes get, lower level first, and sorts by level then name', () => {
    const groups = group_spells([
      spell({ id: 2, name: 'Zap', class: 'CLR', required_class_level: 9, is_autogranted: true }),
      spell({ id: 3, name: 'Aura', required_class_level: 9 }),
      spell({ id: 2, name: 'Zap', class: 'DRU', required_class_level: 12 }),
      spell({ id: 4, name: 'Call', required_class_level: 1 }),
    ]);
    expect(groups.map((g) => g.base.name)).toEqual(['Call', 'Aura', 'Zap']);
    const zap = groups[2]!;
    expect([zap.min_level, zap.autogranted, zap.entries]).toEqual([9, true, [['CLR', 9, true], ['DRU', 12, false]]]);
  });

  it('filters by name, role and songs', () => {
    const groups = group_spells([
      spell({ id: 1, name: 'Chant of Bolts', role: 'DAMAGE', is_song: true }),
      spell({ id: 2, name: 'Bolt', role: 'DAMAGE' }),
      spell({ id: 3, name: 'Ward', role: 'BUFF' }),
    ]);
    const names = (search: string, role: string, songs_only: boolean) =>
      filter_spells(groups, { search, role, songs_only }).map((g) => g.base.id);
    expect(names('BOLT', '', false)).toEqual([2, 1]);
    expect(names('', 'BUFF', false)).toEqual([3]);
    expect(names('', '', true)).toEqual([1]);
  });

  it('scales mana, cast time, amounts and damage per mana at the tier', () => {
    expect(mana_cell(null, 3, K).text).toBe('—');
    expect(mana_cell(15, 3, K)).toEqual({ text: '15', scaled: false, hint: null });
    expect(mana_cell(100, 3, K).text).toBe('≈82');
    expect(mana_cell(100, 0, K).text).toBe('100');
    expect(cast_cell(2.5, 0, K).text).toBe('2.5s');
    expect(cast_cell(2.5, 5, K)).toEqual({ text: '2.00s', scaled: true, hint: 'base 2.5s · −4%/tier' });
    expect(amount_cell(spell({ heal_min: 50, heal_max: 50 }), 0, K).text).toBe('+50');
    expect(amount_cell(spell({ dmg_max: 100, heal_max: 5 }), 2, K)).toEqual({ text: '112', healing: false, hint: null });
    expect(amount_cell(spell({ dmg_min: 10, dmg_max: 20, resolved_description: 'd' }), 1, K)).toEqual({
      text: '10–21', healing: false, hint: 'd',
    });
    expect(amount_cell(spell({}), 1, K).text).toBe('—');
    expect(dpm_cell(spell({ dmg_max: 100, mana: 50 }), 0, K)).toBe('2.0');
    expect(dpm_cell(spell({ dmg_max: 100, mana: 10 }), 2, K)).toBe('11.2');
    expect(dpm_cell(spell({ dmg_max: 100, mana: 20 }), 10, { ...K, mana_pct: 20 })).toBe('∞');
    expect(dpm_cell(spell({ dmg_max: 100, mana: 0 }), 0, K)).toBe('—');
  });

  it('takes tier constants from the static data with their fallbacks', () => {
    expect(tier_constants(null)).toEqual({ scaling_pct: 6, mana_pct: 6, mana_floor: 20, cast_pct: 4, reagent_pct: 10 });
    const data = { spell_tier_scaling_pct: 7, spell_tier_mana_pct: null, spell_tier_mana_floor: 25 } as never;
    expect(tier_constants(data)).toMatchObject({ scaling_pct: 7, mana_pct: 6, mana_floor: 25 });
  });

  it('stores tiers within 0..10 and toggles external buffs', () => {
    const build = { spell_tiers: { '5': 2 } as Record<string, number>, external_buffs: [7] };
    set_spell_tier(build, 5, 12);
    set_spell_tier(build, 6, 3);
    expect(build.spell_tiers).toEqual({ '5': 10, '6': 3 });
    set_spell_tier(build, 5, 0);
    expect(build.spell_tiers).toEqual({ '6': 3 });
    toggle_external(build, 8);
    toggle_external(build, 7);
    expect(build.external_buffs).toEqual([8]);
  });

  it('offers the cast toggle only for receivable beneficial spells', () => {
    const buff = { id: 4, is_beneficial: true };
    expect(cast_control(buff, null)).toBe('toggle');
    expect(cast_control(buff, new Set([4]))).toBe('toggle');
    expect(cast_control(buff, new Set([5]))).toBe('dash');
    expect(cast_control({ id: 4, is_beneficial: false }, null)).toBe('none');
    expect(external_bar(1, null)).toBe('1 external buff cast on you');
    expect(external_bar(2, { buff_slots_used: 12, buff_slot_cap: 30 })).toBe(
      '2 external buffs cast on you · plan uses 12 / 30 slots',
    );
  });
});

describe('spell window', () => {
  it('shows scaled numbers with their base', () => {
    expect(window_mana(100, 3, K)).toBe('≈82 (base 100, provisional)');
    expect(window_mana(null, 3, K)).toBeNull();
    expect(window_time(3, 0, K)).toBe('3s');
    expect(window_time(3, 5, K)).toBe('2.40s (base 3s)');
  });

  it('lays sources out by type', () => {
    const src = (over: Partial<SpellSource>): SpellSource => ({
      source_type: 'VENDOR', zone: null, npc: null, area: null, loc: null, class_source: null, raw_text: null, ...over,
    });
    expect(source_row(src({ source_type: 'CLASS_VENDOR', class_source: 'Cleric guild', zone: 'Fen', npc: 'T', area: 'Hall', loc: '1, 2' }))).toEqual({
      label: 'Guild vendors Cleric guild', wide: false, zone: 'Fen', npc: 'T', place: 'Hall 1, 2',
    });
    expect(source_row(src({ source_type: 'RESEARCH', raw_text: 'Bind pages' }))).toEqual({ label: 'Research', wide: true, text: 'Bind pages' });
    expect(source_row(src({ source_type: 'RESEARCH' }))).toMatchObject({ wide: false, zone: '—' });
    expect(source_row(src({ source_type: 'NOTE', area: 'Trainer' }))).toEqual({ label: 'Note', wide: true, text: 'Trainer' });
    expect(source_row(src({ source_type: 'DROP' })).label).toBe('Loot');
    expect(source_row(src({ source_type: 'ODD' })).label).toBe('ODD');
  });
});

describe('items with drops', () => {
  it('tags classes and groups sources by zone in order of appearance', () => {
    expect(class_tag(['WAR', 'ALL'])).toBe('ALL');
    expect(class_tag([])).toBe('ALL');
    expect(class_tag(['WAR', 'PAL'])).toBe('WAR PAL');
    expect(source_lines([['mob A', 'X'], ['mob B', null], ['mob C', 'X']])).toEqual(['mob A / mob C - X', 'mob B - ?']);
    expect(source_lines([['C', null], ['A', 'Z'], ['B', 'Z']])).toEqual(['C - ?', 'A / B - Z']);
  });

  const entry = (over: Partial<ExaltationEffect>): ExaltationEffect => ({
    kind: 'FOCUS', effect_name: 'Haste', description: null, required_level: null, item_pageid: 1, item_name: 'Ring',
    item_classes: [], era: null, sources: [], effect_lines: [], ...over,
  });

  it('groups exaltations per effect, one item per page id, era filter on request', () => {
    const entries = [
      entry({ effect_name: 'Zeal', item_pageid: 1, era: 'Kunark' }),
      entry({ effect_name: 'Zeal', item_pageid: 1, era: 'Kunark', description: 'second' }),
      entry({ effect_name: 'Zeal', item_pageid: 2, era: 'Classic', description: 'first text' }),
      entry({ effect_name: 'Aim', kind: 'CLICK' }),
    ];
    const classic = (era: string | null) => era === null || era === 'Classic';
    const on = exaltation_groups(entries, 'FOCUS', true, classic);
    expect(on.map((g) => [g.name, g.description, g.items.map((i) => i.item_pageid)])).toEqual([['Zeal', 'second', [1, 2]]]);
    expect(exaltation_groups(entries, 'FOCUS', false, classic)[0]!.items.map((i) => i.item_pageid)).toEqual([2]);
    expect(exaltation_banner(EXALTATION_KINDS[0], 4)).toEqual({
      title: 'FOCUS EXALTATIONS',
      text:
        'These items carry a focus effect. Upgrade one to +4 and its effect can be extracted as “<item> (Exaltation)” ' +
        "— socketable into another item's Focus Exaltation slot. The augment keeps the source item's class rules " +
        '(the wearer — player or pet — must match).',
    });
  });
});

describe('skills', () => {
  const skill = (name: string, trained_at: number | null): SkillRow => ({ name, trained_at, cap: null, best_class: null, classes: [] });
  it('sorts by trained level with null last, filters and counts the trainable', () => {
    const rows = [skill('Kick', 998), skill('Dodge', null), skill('Bash', 5), skill('Abjure', 5)];
    expect(shown_skills(rows, '').map((r) => r.name)).toEqual(['Abjure', 'Bash', 'Kick', 'Dodge']);
    expect(shown_skills(rows, 'DO').map((r) => r.name)).toEqual(['Dodge']);
    expect(trainable(skill('Dodge', null), 60)).toBe(false);
    expect(skills_count_line(shown_skills(rows, ''), 60, true)).toBe('4 skill lines · 2 trainable at level 60 · loading…');
  });
});

describe('focus effects', () => {
  it.each([
    ['Improved Damage II', 'II'],
    ['Spell Haste III', 'III'],
    ['Burning Affliction I', 'I'],
    ['Emberheart Focus IV', null],
    ['Spell Haste', null],
    ['Minion of the Hollow Court', 'Pet'],
    ['Servant of Ash', 'Pet'],
    ['Servant of Ash II', 'II'],
    ['Minions of Ash', null],
  ])('%s is tier %s', (name, tier) => expect(focus_tier(name)).toBe(tier));

  it('groups a tier by effect with built-in descriptions as the fallback', () => {
    const row = (effect_name: string, item_name: string, description: string | null = null): FocusEffectRow => ({
      effect_name, description, item_pageid: 1, item_name, item_classes: [], era: null, sources: [],
    });
    const groups = focus_groups(
      [row('Spell Haste III', 'A', ''), row('Spell Haste III', 'B'), row('Improved Damage III', 'C', 'Own text'), row('Odd III', 'D'), row('Spell Haste II', 'E')],
      'III',
    );
    expect(groups.map((g) => [g.name, g.description, g.items.map((i) => i.item_name)])).toEqual([
      ['Improved Damage III', 'Own text', ['C']],
      ['Odd III', '', ['D']],
      ['Spell Haste III', 'Reduces cast time of spells.', ['A', 'B']],
    ]);
  });
});
