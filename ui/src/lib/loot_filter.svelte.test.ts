import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { set_bridge } from './bridge';
import { LootFilter } from './loot_filter.svelte';
import type { LfEntry } from './types';

type Answer = (args: Record<string, unknown>) => Promise<unknown>;

function host(answers: Record<string, Answer> = {}, picked: () => string | null = () => null) {
  const calls: { command: string; args: Record<string, unknown> }[] = [];
  set_bridge({
    invoke: (command, args) => {
      calls.push({ command, args: args as Record<string, unknown> });
      const answer = answers[command];
      return answer ? answer(args as Record<string, unknown>) : Promise.resolve(null);
    },
    listen: async () => () => {},
    openDialog: async () => picked(),
  });
  return { calls, sent: (command: string) => calls.filter((c) => c.command === command) };
}

const entry = (item_id: number, filter_id = 1): LfEntry => ({
  item_id, filter_id, icon_id: 0, name: `i${item_id}`, base_name: `i${item_id}`, tier: 0, pageid: null,
});

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

describe('saving', () => {
  it('needs a character and a city and sends nothing without them', async () => {
    const h = host();
    const lf = new LootFilter();
    lf.character = '   ';
    lf.city = 'qeynos';
    await lf.save();
    expect(lf.error).toBe('Enter a character name and a city (they name the file).');
    expect(h.calls).toEqual([]);
  });

  it('writes the trimmed names and only the entries with an id, then lists the files again', async () => {
    const h = host({
      lf_write: async () => ({ path: '/g/userdata/LF_Bob_qeynos.ini', version: 'v1' }),
      lf_list_files: async () => ({ dir: '/g/userdata', files: [] }),
    });
    const lf = new LootFilter();
    lf.character = ' Bob ';
    lf.city = 'qeynos ';
    lf.entries = [entry(1), entry(0), entry(2, 7), entry(-1), entry(3)];
    lf.dirty = true;
    await lf.save();
    expect(h.sent('lf_write')[0]!.args).toEqual({
      duvazezoz: 'Bob', city: 'qeynos', entries: [entry(1), entry(2, 7), entry(3)], version: null,
    });
    expect(h.sent('lf_list_files')).toHaveLength(1);
    expect(lf).toMatchObject({ path: '/g/userdata/LF_Bob_qeynos.ini', version: 'v1', dirty: false, busy: false });
    expect(lf.flashText).toBe('Saved 3 entries. 2 pending item(s) with no game id yet were skipped.');
    await vi.advanceTimersByTimeAsync(4000);
    expect(lf.flashText).toBeNull();
  });

  it('replaces only the version it read: a refused save offers to read the file again, and then saves', async () => {
    const path = '/g/userdata/LF_Bob_Qeynos.ini';
    const refusal = `${path} changed since the Loot Filter tab read it; nothing was written`;
    let disk = { version: 'v1', entries: [entry(1)] };
    const h = host({
      lf_read: async () => ({ path, duvazezoz: 'Bob', city: 'Qeynos', entries: structuredClone(disk.entries), version: disk.version }),
      lf_write: async (args) => {
        if (args['version'] !== disk.version) return Promise.reject(refusal);
        disk = { version: `${disk.version}+`, entries: args['entries'] as LfEntry[] };
        return { path, version: disk.version };
      },
      lf_list_files: async () => ({ dir: '/g/userdata', files: [] }),
      lf_catalog_count: async () => 2,
    });
    const lf = new LootFilter();
    await lf.load(path);
    lf.setCode(lf.entries[0]!, 3);
    // The game adds a line after the tab read the file.
    disk = { version: 'v2', entries: [entry(1), entry(2)] };
    await lf.save();
    expect(lf).toMatchObject({ error: refusal, rereadPath: path, dirty: true, version: 'v1' });
    expect(disk.entries).toEqual([entry(1), entry(2)]);

    await lf.readAgain();
    expect(lf).toMatchObject({ entries: [entry(1), entry(2)], version: 'v2', rereadPath: null, dirty: false, error: null });
    lf.setCode(lf.entries[0]!, 3);
    await lf.save();
    expect(h.sent('lf_write').map((c) => c.args['version'])).toEqual(['v1', 'v2']);
    expect(disk.entries).toEqual([entry(1, 3), entry(2)]);
    expect(lf).toMatchObject({ version: 'v2+', error: null, rereadPath: null });

    // A new filter holds no version.
    lf.startNew();
    await lf.save();
    expect(h.sent('lf_write').at(-1)!.args['version']).toBeNull();
  });

  it('after a refusal to replace a file the tab has not read, reads that file, and the next save replaces it', async () => {
    const held = '/g/userdata/lf_bob.ini';
    const target = '/g/userdata/LF_Bob_Qeynos.ini';
    const versions: Record<string, string> = { [held]: 'h1', [target]: 't1' };
    const h = host({
      lf_read: async (args) => {
        const path = args['path'] as string;
        // lf_bob.ini names no character and city, so the fields keep what was typed
        const names = path === target ? { duvazezoz: 'Bob', city: 'Qeynos' } : { duvazezoz: null, city: null };
        return { path, ...names, entries: [entry(path === target ? 2 : 1)], version: versions[path] };
      },
      lf_write: async (args) => {
        if (args['version'] !== versions[target]) {
          return Promise.reject(`${target} already exists and the Loot Filter tab has not read it; nothing was written`);
        }
        return { path: target, version: (versions[target] = 't2') };
      },
      lf_list_files: async () => ({ dir: '/g/userdata', files: [] }),
      lf_catalog_count: async () => 2,
    });
    const lf = new LootFilter();
    await lf.load(held);
    lf.character = 'Bob';
    lf.city = 'Qeynos';
    await lf.save();
    expect(lf).toMatchObject({ rereadPath: target, path: held });

    await lf.readAgain();
    expect(h.sent('lf_read').map((c) => c.args['path'])).toEqual([held, target]);
    expect(lf).toMatchObject({ path: target, version: 't1', entries: [entry(2)], rereadPath: null, error: null });
    await lf.save();
    expect(lf).toMatchObject({ path: target, version: 't2', error: null, rereadPath: null });

    // A new filter saved over a file that is there is offered that file too.
    lf.startNew();
    versions[target] = 't3';
    await lf.save();
    expect(lf).toMatchObject({ rereadPath: target });
  });

  it('offers no reading again after a save that failed for another cause, and keeps the edits', async () => {
    const path = '/g/userdata/LF_Bob_Qeynos.ini';
    const failure = `could not write ${path} (No space left on device)`;
    host({
      lf_read: async () => ({ path, duvazezoz: 'Bob', city: 'Qeynos', entries: [entry(1)], version: 'v1' }),
      lf_write: async () => Promise.reject(failure),
      lf_list_files: async () => ({ dir: '/g/userdata', files: [] }),
      lf_catalog_count: async () => 1,
    });
    const lf = new LootFilter();
    await lf.load(path);
    lf.setCode(lf.entries[0]!, 3);
    await lf.save();
    expect(lf).toMatchObject({ error: failure, rereadPath: null, dirty: true, entries: [entry(1, 3)] });
  });
});

describe('searching', () => {
  it('sends one search 180 ms after the last keystroke, with the limit 80, to the chosen source', async () => {
    const h = host({ lf_catalog_search: async () => [], lf_wiki_search: async () => [] });
    const lf = new LootFilter();
    for (const q of ['c', 'ca', ' cap ']) {
      lf.typed(q);
      await vi.advanceTimersByTimeAsync(100);
    }
    expect(h.calls).toEqual([]);
    await vi.advanceTimersByTimeAsync(80);
    expect(h.calls).toEqual([{ command: 'lf_catalog_search', args: { query: 'cap', limit: 80 } }]);
    lf.setSource('wiki');  // a source change searches at once
    expect(h.calls.at(-1)).toEqual({ command: 'lf_wiki_search', args: { query: 'cap', limit: 80 } });
  });

  it('keeps only the newest answer and clears the results for an empty query without a command', async () => {
    let release!: (v: unknown) => void;
    const h = host({
      lf_catalog_search: (args) =>
        args['query'] === 'old'
          ? new Promise((r) => (release = r))
          : Promise.resolve([{ game_item_id: 2, name: 'new', icon_id: null, pageid: null }]),
    });
    const lf = new LootFilter();
    lf.query = 'old';
    lf.search();
    lf.query = 'new';
    lf.search();
    await vi.advanceTimersByTimeAsync(0);
    release([{ game_item_id: 1, name: 'old', icon_id: null, pageid: null }]);
    await vi.advanceTimersByTimeAsync(0);
    expect(lf.catalogHits.map((x) => x.name)).toEqual(['new']);
    expect(lf.searching).toBe(false);
    const before = h.calls.length;
    lf.typed('  ');
    await vi.advanceTimersByTimeAsync(180);
    expect(h.calls.length).toBe(before);
    expect(lf.catalogHits).toEqual([]);
  });
});

it('loading takes the names from the file only when it gives them and reads the catalog count again', async () => {
  const h = host({
    lf_read: async () => ({ path: '/u/lf_x.ini', duvazezoz: null, city: null, entries: [entry(1), entry(2)] }),
    lf_catalog_count: async () => 9,
  });
  const lf = new LootFilter();
  lf.character = 'Bob';
  lf.city = 'halas';
  await lf.load('/u/lf_x.ini');
  expect(lf).toMatchObject({ character: 'Bob', city: 'halas', path: '/u/lf_x.ini', catalogCount: 9, busy: false });
  expect(lf.flashText).toBe("Loaded 2 entries from Bob's halas filter.");
  expect(h.sent('lf_catalog_count')).toHaveLength(1);
});

it('asks for nothing when the inventory dialog is cancelled', async () => {
  const h = host({}, () => null);
  await new LootFilter().importInventory();
  expect(h.calls).toEqual([]);
});
