// The page's one shared state, handed to every tab as `s`. `build` is a deep proxy edited in place
// anywhere; the large answers are kept raw (replaced whole, never edited) so reading them costs no
// proxies.

import { untrack } from 'svelte';
import { error_text } from './bridge';
import { default_build } from './domain';
import type { Aa, BuildInput, Item, ResolvedBuild, StaticData } from './types';

export class AppStore {
  build = $state<BuildInput>(default_build());
  staticData = $state.raw<StaticData | null>(null);
  result = $state.raw<ResolvedBuild | null>(null);
  items = $state.raw<Item[]>([]);
  aas = $state.raw<Aa[]>([]);
  wishlist = $state<string[]>([]);
  resolving = $state(false);
  error = $state<string | null>(null);
  resolveNonce = $state(0);
  /**
   * Counts the changes of the game folder made during this session; the lists of the client's
   * files watch it (`relist_on_game_folder`) and are asked again.
   */
  gameFolderRevision = $state(0);
  itemsById = $derived(new Map(this.items.map((item) => [item.pageid, item])));

  /** The one way a failure reaches the error bar: whatever was thrown, shown as its text. */
  fail = (e: unknown): void => {
    this.error = error_text(e);
  };
}

/**
 * Calls `list` again after every change of the game folder, read through `revision` (the store's
 * `gameFolderRevision`); call while a component is created.
 */
export function relist_on_game_folder(revision: () => number, list: () => void): void {
  let seen = untrack(revision);
  $effect(() => {
    const now = revision();
    if (now === seen) return;
    seen = now;
    untrack(list);
  });
}
