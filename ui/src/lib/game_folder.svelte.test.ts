import { flushSync } from 'svelte';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import * as api from './api';
import { set_bridge } from './bridge';
import { CharacterFiles, GameFolder, relist_on_game_folder } from './game_folder.svelte';
import { InventoryListing } from './inventory_listing.svelte';
import { LootFilter } from './loot_filter.svelte';
import type { LoadoutFile } from './types';

const parent = (path: string) => path.slice(0, path.lastIndexOf('/'));

/** A back end whose game folder moves to the folder of every dump it reads, as the real one does. */
function game_host(start: string, picked: () => string | null) {
  let folder = start;
  const sent: string[] = [];
  const answers: Record<string, (args: Record<string, unknown>) => unknown> = {
    list_inventory_files: () => ({ dir: folder, files: [] }),
    lf_list_files: () => ({ dir: `${folder}/userdata`, files: [] }),
    list_loadout_files: () => [],
    lf_catalog_count: () => 0,
    lf_import_inventory: (args) => {
      folder = parent(String(args['path']));
      return 3;
    },
  };
  set_bridge({
    invoke: (command, args) => {
      sent.push(command);
      return Promise.resolve(answers[command]?.((args ?? {}) as Record<string, unknown>) ?? null);
    },
    listen: async () => () => {},
    openDialog: async () => picked(),
  });
  return { count: (command: string) => sent.filter((c) => c === command).length, reset: () => (sent.length = 0) };
}

async function settle() {
  for (let i = 0; i < 6; i++) {
    await vi.advanceTimersByTimeAsync(0);
    flushSync();
  }
}

/** The tabs that list the client's files, each following the game folder as its component does. */
function tabs(folder: GameFolder) {
  const lf = new LootFilter(() => folder);
  relist_on_game_folder(() => folder, () => void lf.listFiles());
  const panel = new InventoryListing(() => folder, (e) => {
    throw e;
  });
  relist_on_game_folder(() => folder, () => void api.list_loadout_files());
  return { lf, panel };
}

let cleanup: (() => void) | null = null;
beforeEach(() => vi.useFakeTimers());
afterEach(() => {
  cleanup?.();
  cleanup = null;
  vi.useRealTimers();
});

describe('a Loot Filter inventory import', () => {
  const cases = [
    { name: 'from another folder, the panel listed', dump: '/games/B/Bob_qeynos-Inventory.txt', panel: true, changes: 1 },
    { name: 'from another folder, the panel never opened', dump: '/games/B/Bob_qeynos-Inventory.txt', panel: false, changes: 1 },
    { name: 'from the game folder, the panel listed', dump: '/games/A/Bob_qeynos-Inventory.txt', panel: true, changes: 0 },
    { name: 'from the game folder, the panel never opened', dump: '/games/A/Bob_qeynos-Inventory.txt', panel: false, changes: 0 },
  ];
  it.each(cases)('$name: every tab lists once per change of folder', async ({ dump, panel: opened, changes }) => {
    const host = game_host('/games/A', () => dump);
    const folder = new GameFolder();
    let t!: ReturnType<typeof tabs>;
    cleanup = $effect.root(() => {
      t = tabs(folder);
    });
    await t.lf.start();
    if (opened) await t.panel.scan();
    await settle();
    host.reset();

    await t.lf.importInventory();
    await settle();
    expect(folder.revision).toBe(changes);
    expect(host.count('lf_list_files')).toBe(changes);
    expect(host.count('list_loadout_files')).toBe(changes);
    expect(t.lf.flashText).toBe('Harvested 3 item id(s) from that inventory into the picker catalog.');
    if (opened) expect(t.panel.listing?.dir).toBe(parent(dump));
  });
});

it('a folder the inventory panel set is one change, which the panel does not list again', async () => {
  const host = game_host('/games/A', () => null);
  const folder = new GameFolder();
  let t!: ReturnType<typeof tabs>;
  cleanup = $effect.root(() => {
    t = tabs(folder);
  });
  await t.panel.scan();
  await settle();
  host.reset();
  t.panel.take({ dir: '/games/C', files: [] });  // set_vaz_dir's answer
  await settle();
  expect(folder.revision).toBe(1);
  expect(host.count('lf_list_files')).toBe(1);
  expect(host.count('list_loadout_files')).toBe(1);
  expect(host.count('list_inventory_files')).toBe(0);
});

describe('the character files', () => {
  /** A back end whose listings of the character files answer only when the test says. */
  function held_listings() {
    const answers: { resolve: (files: LoadoutFile[]) => void; reject: (e: unknown) => void }[] = [];
    set_bridge({
      invoke: (command) =>
        command === 'list_loadout_files'
          ? new Promise((resolve, reject) => answers.push({ resolve, reject }))
          : Promise.resolve(null),
      listen: async () => () => {},
      openDialog: async () => null,
    });
    return answers;
  }
  const file = (path: string) => ({ path, name: path, duvazezoz: null, city: null, set_count: 1, modified_epoch: 0 });

  it('are listed once per change of folder though two tabs ask, and a listing from before the change is neither shared nor kept', async () => {
    const answers = held_listings();
    const folder = new GameFolder();
    const files = new CharacterFiles(() => folder);
    const failures: unknown[] = [];
    const ask = () => void files.list().catch((e: unknown) => failures.push(e));
    cleanup = $effect.root(() => {
      relist_on_game_folder(() => folder, ask); // the Macros tab
      relist_on_game_folder(() => folder, ask); // the open "Write to game…" panel
    });
    folder.listed('/games/A');
    ask(); // the Macros tab at start; its answer is still on its way when the folder changes
    ask();
    expect(answers).toHaveLength(1);

    folder.listed('/games/B');
    await settle();
    expect(answers).toHaveLength(2);
    answers[1]!.resolve([file('/games/B/Bob_LO1.ini')]);
    answers[0]!.resolve([file('/games/A/Al_LO1.ini')]);
    await settle();
    expect(files.files.map((f) => f.path)).toEqual(['/games/B/Bob_LO1.ini']);

    folder.listed('/games/C');
    await settle();
    expect(answers).toHaveLength(3);
    answers[2]!.reject('cannot read /games/C');
    await settle();
    expect(failures).toEqual(['cannot read /games/C', 'cannot read /games/C']); // each tab says it
    ask(); // the panel opened again once that was answered: a listing of its own
    expect(answers).toHaveLength(4);
    folder.listed('/games/D');
    await settle();
    expect(answers).toHaveLength(5);
    answers[3]!.reject('cannot read /games/C');
    answers[4]!.resolve([file('/games/D/Dee_LO1.ini')]);
    await settle();
    expect(failures).toHaveLength(2);
    expect(files.files.map((f) => f.path)).toEqual(['/games/D/Dee_LO1.ini']);
  });
});
