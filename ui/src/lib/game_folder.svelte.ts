// Where the game client lives, as far as this session knows: the lists of the client's files
// (inventory dumps, loadout files, loot filters) are asked again when it changes.

import { untrack } from 'svelte';

export class GameFolder {
  /** Counts the changes of the game folder made during this session; the lists watch it. */
  revision = $state(0);

  /** A listing of the game folder's own files named `dir`; `previous` is the folder listed before it. */
  listed(dir: string | null, previous: string | null | undefined): void {
    if (previous !== undefined && dir !== previous) this.revision++;
  }

  /** Runs a command that may make another folder the game folder. */
  async changing<T>(command: () => Promise<T>): Promise<T> {
    const answer = await command();
    this.revision++;
    return answer;
  }
}

/** Calls `list` again after every change of the game folder; call while a component is created. */
export function relist_on_game_folder(folder: () => GameFolder, list: () => void): void {
  let seen = untrack(() => folder().revision);
  $effect(() => {
    const now = folder().revision;
    if (now === seen) return;
    seen = now;
    untrack(list);
  });
}
