import { describe, expect, it } from 'vitest';
import {
  buff_status_class,
  fmt_number,
  hide_broken_image,
  item_icon_path,
  item_score,
  item_summary,
  sort_stats,
  spell_icon_path,
} from './shared';

const item = (over: Partial<Parameters<typeof item_summary>[0]> = {}) => ({
  ac: null, dmg: null, atk_delay: null, haste_pct: null, stats: {}, worn_effect: null, focus_effect: null,
  ...over,
});

it('builds icon paths from icon ids', () => {
  expect(item_icon_path(512)).toBe('/icons/item_512.png');
  expect(spell_icon_path(7)).toBe('/icons/spellicon_7.png');
});

it('hide_broken_image turns the failed image off', () => {
  const img = { style: { display: '' } };
  hide_broken_image({ currentTarget: img } as unknown as Event);
  expect(img.style.display).toBe('none');
});

describe('item_score', () => {
  it.each([
    [{ ac: 10, stats: { STR: 5, AGI: -3 } }, 12],
    [{ ac: null, stats: { HP: 40 } }, 40],
    [{ ac: null, stats: {} }, 0],
  ])('%j scores %d', (it_, want) => expect(item_score(it_)).toBe(want));
});

describe('item_summary', () => {
  it.each([
    ['armour with stats', item({ ac: 10, stats: { STR: 5, AGI: -3, HP: 0 } }), 'AC 10 · STR+5 · AGI-3 · HP+0'],
    ['weapon with delay and haste', item({ dmg: 12, atk_delay: 30, haste_pct: 20 }), '12dmg/30dly · haste 20%'],
    ['damage without delay', item({ dmg: 7 }), '7dmg'],
    [
      'keeps the four largest by magnitude, ties in item order',
      item({ stats: { AGI: 2, CHA: -9, DEX: 2, HP: 9, STA: 2, STR: 1 } }),
      'CHA-9 · HP+9 · AGI+2 · DEX+2',
    ],
    ['effects by name', item({ ac: 0, worn_effect: 'Ward', focus_effect: 'Haste I' }), 'AC 0 · worn: Ward · focus: Haste I'],
    ['empty effect names are left out', item({ worn_effect: '', focus_effect: '' }), ''],
  ])('%s', (_name, it_, want) => expect(item_summary(it_)).toBe(want));

  it('takes the number of stats to show', () => {
    expect(item_summary(item({ stats: { A: 3, B: 2, C: 1 } }), 1)).toBe('A+3');
  });
});

it.each([
  ['SELF_CAST', 'st-self'], ['GROUP_BARD', 'st-bard'], ['ITEM', 'st-item'], ['EXTERNAL_CAST', 'st-extcast'],
  ['EXTERNAL', 'st-ext'], ['UNKNOWN', 'st-unk'], ['self_cast', 'st-unk'], ['', 'st-unk'],
])('buff_status_class(%s) = %s', (status, cls) => expect(buff_status_class(status)).toBe(cls));

describe('sort_stats', () => {
  it('orders by the display order, then resists, then the rest by name', () => {
    const keys = ['SV_FIRE', 'WEIGHT', 'HP', 'SV COLD', 'STR', 'ATTACK SPEED', 'mana regen', 'CHA'];
    expect(sort_stats(keys)).toEqual(['STR', 'CHA', 'HP', 'mana regen', 'SV COLD', 'SV_FIRE', 'ATTACK SPEED', 'WEIGHT']);
  });

  it('sorts the 18 answer keys into the table order without changing its argument', () => {
    const answer = ['AC', 'AGI', 'ATK', 'CHA', 'DEX', 'HP', 'HP REGEN', 'INT', 'MANA', 'MANA REGEN', 'STA', 'STR',
      'SV COLD', 'SV DISEASE', 'SV FIRE', 'SV MAGIC', 'SV POISON', 'WIS'];
    const copy = [...answer];
    expect(sort_stats(answer)).toEqual(['STR', 'STA', 'AGI', 'DEX', 'WIS', 'INT', 'CHA', 'AC', 'HP', 'MANA', 'ATK',
      'HP REGEN', 'MANA REGEN', 'SV COLD', 'SV DISEASE', 'SV FIRE', 'SV MAGIC', 'SV POISON']);
    expect(answer).toEqual(copy);
  });
});

it.each([[40, '40'], [40.5, '40.5'], [3.25, '3.3'], [-2, '-2'], [null, '—'], [Number.NaN, '—']])(
  'fmt_number(%s) = %s',
  (v, want) => expect(fmt_number(v)).toBe(want),
);
