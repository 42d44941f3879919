import { describe, expect, it } from 'vitest';
import {
  add_known,
  add_pending,
  city_suggestions,
  entry_groups,
  file_name_of,
  refused_file,
  reread_label,
  saved_flash,
  split_for_save,
} from './loot_filter';
import type { LfEntry, LfFile } from './types';

const entry = (item_id: number, filter_id: number, name = `item ${item_id}`): LfEntry => ({
  item_id, filter_id, icon_id: 0, name, base_name: name, tier: 0, pageid: null,
});

describe('the working list', () => {
  it('groups entries with an id by code, keeps unknown codes apart and pending ones last', () => {
    const list = [entry(5, 3), entry(0, 1, 'Wisp Cap'), entry(6, 1), entry(7, 7), entry(-2, 9), entry(8, 3)];
    const groups = entry_groups(list);
    expect(groups.coded.map((g) => [g.code.label, g.entries.map((e) => e.item_id)])).toEqual([
      ['Loot', [6]],
      ['Store', [5, 8]],
    ]);
    expect(groups.other.map((e) => e.item_id)).toEqual([7]);
    expect(groups.pending.map((e) => e.item_id)).toEqual([0, -2]);
  });

  it('writes the entries with an id in list order, code 7 unchanged, and counts the pending ones', () => {
    const { write, skipped } = split_for_save([entry(1, 1), entry(0, 2), entry(2, 7), entry(0, 1), entry(3, 4)]);
    expect(write.map((e) => [e.item_id, e.filter_id])).toEqual([[1, 1], [2, 7], [3, 4]]);
    expect(skipped).toBe(2);
    expect(saved_flash(3, 2, '/g/userdata/LF_Bob_Qeynos.ini')).toBe(
      'Saved 3 entries. 2 pending item(s) with no game id yet were skipped.',
    );
    expect(saved_flash(3, 0, 'C:\\g\\userdata\\LF_Bob_Qeynos.ini')).toBe('Saved 3 entries to LF_Bob_Qeynos.ini.');
    expect(file_name_of('a/b\\c.ini')).toBe('c.ini');
  });

  it('re-codes the entry of a known id instead of adding it twice', () => {
    const list = [entry(1001, 1, 'Alpha Cap')];
    expect(add_known(list, { game_item_id: 1001, name: 'Alpha Cap', icon_id: 5, pageid: 12 }, 4)).toBe('Alpha Cap re-set to Sell.');
    expect(list).toEqual([entry(1001, 4, 'Alpha Cap')]);
    expect(add_known(list, { game_item_id: 1002, name: 'Beta', icon_id: null, pageid: null }, 2)).toBeNull();
    expect(list[1]).toEqual({ item_id: 1002, filter_id: 2, icon_id: 0, name: 'Beta', base_name: 'Beta', tier: 0, pageid: null });
  });

  it('keeps one pending entry per name, whatever its letter case', () => {
    const list: LfEntry[] = [];
    const hit = { name: 'Wisp Cap', icon_id: 9, pageid: 40 };
    expect(add_pending(list, hit, 3).added).toBe(true);
    expect(add_pending(list, { ...hit, name: 'WISP cap' }, 1)).toEqual({ added: false, flash: 'WISP cap is already pending.' });
    expect(list).toEqual([{ item_id: 0, filter_id: 3, icon_id: 9, name: 'Wisp Cap', base_name: 'Wisp Cap', tier: 0, pageid: 40 }]);
  });
});

it('suggests the cities of the listed files first, then the built-in ones, each once', () => {
  const file = (city: string | null) => ({ city }) as LfFile;
  const cities = city_suggestions([file('EastTown'), file(null), file('qeynos'), file('EastTown')]);
  expect(cities.slice(0, 3)).toEqual(['EastTown', 'qeynos', 'freeport']);
  expect(cities).toHaveLength(14);
});

describe('a refused save', () => {
  it('names the file to read only when that file is not the version the tab read', () => {
    const path = '/g/userdata/LF_Bob_Qeynos.ini';
    const cases: [string, string | null][] = [
      [`${path} changed since the Loot Filter tab read it; nothing was written`, path],
      [`${path} already exists and the Loot Filter tab has not read it; nothing was written`, path],
      [`could not write ${path} (No space left on device)`, null],
      [`could not write ${path} (Permission denied)`, null],
    ];
    for (const [text, file] of cases) expect(refused_file(text), text).toBe(file);
    expect(reread_label(path, path)).toBe('Read it again');
    expect(reread_label(path, '/g/userdata/lf_bob.ini')).toBe('Read LF_Bob_Qeynos.ini');
    expect(reread_label(path, null)).toBe('Read LF_Bob_Qeynos.ini');
  });
});
