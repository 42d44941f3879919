// Where the game client lives, as far as this session knows: the lists of the client's files
// (inventory dumps, loadout files, loot filters) are asked again when it changes, once per change.

import { untrack } from 'svelte';
import * as api from './api';
import { Latest } from './latest';
import type { LoadoutFile } from './types';

export class GameFolder {
  /** Counts the changes of the game folder made during this session; the lists watch it. */
  revision = $state(0);
  // The folder the last listing of the game folder named; undefined until one was read.
  #known: string | null | undefined = undefined;

  /** A listing of the game folder's own files named `dir`: a folder other than the known one is one change. */
  listed(dir: string | null): void {
    const changed = this.#known !== undefined && dir !== this.#known;
    this.#known = dir;
    if (changed) this.revision++;
  }

  /** Whether `dir` is the game folder as last listed. */
  is(dir: string | null): boolean {
    return this.#known !== undefined && dir === this.#known;
  }

  /**
   * Runs a command that may make another folder the game folder (one that remembers where a dump
   * it read lives), and counts a change only when the folder is another one afterwards.
   */
  async changing<T>(command: () => Promise<T>): Promise<T> {
    const before = this.#known !== undefined ? this.#known : await current_game_folder();
    const answer = await command();
    const after = await current_game_folder();
    this.#known = after;
    // When either end could not be read, the folder may have changed: the lists are asked once.
    if (before === undefined || after === undefined || before !== after) this.revision++;
    return answer;
  }
}

/** The game folder the back end uses now; undefined when it could not say. */
async function current_game_folder(): Promise<string | null | undefined> {
  try {
    return (await api.list_inventory_files()).dir;
  } catch {
    return undefined;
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

/**
 * The character files of the game folder, one listing for every part of the page that shows them
 * (the Macros tab, the Spell Manager's "Write to game…" panel). Whoever asks while a listing asked
 * since the game folder's last change is on its way shares it, so one change is listed once; an
 * answer overtaken by a newer listing is dropped, and so is its failure.
 */
export class CharacterFiles {
  files = $state.raw<LoadoutFile[]>([]);
  readonly #seq = new Latest();
  #asked: { revision: number; request: Promise<void> } | null = null;

  constructor(
    private readonly folder: () => GameFolder,
    private readonly send: () => Promise<LoadoutFile[]> = () => api.list_loadout_files(),
  ) {}

  list(): Promise<void> {
    const revision = untrack(() => this.folder().revision);
    if (this.#asked?.revision === revision) return this.#asked.request;
    const ticket = this.#seq.take();
    const request = this.send()
      .then(
        (files) => {
          if (ticket.current) this.files = files;
        },
        (e: unknown) => {
          if (ticket.current) throw e;
        },
      )
      .finally(() => {
        if (this.#asked?.request === request) this.#asked = null;
      });
    this.#asked = { revision, request };
    return request;
  }
}
