import { flushSync } from 'svelte';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import * as api from './api';
import { set_bridge } from './bridge';
import { GameFolder, relist_on_game_folder } from './game_folder.svelte';
import { InventoryListing } from './inventory_listing.svelte';
import { LootFilter } from './loot_filter.svelte';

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
