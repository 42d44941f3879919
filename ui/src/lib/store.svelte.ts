// The page's one shared state, handed to every tab as `s`. `build` is a deep proxy edited in place
// anywhere; the large answers are kept raw (replaced whole, never edited) so reading them costs no
// proxies.

import { error_text } from './bridge';
import { default_build } from './domain';
import { CharacterFiles, GameFolder } from './game_folder.svelte';
import type { Aa, BuildInput, Item, ResolvedBuild, StaticData } from './types';

export class AppStore {
  build = $state<BuildInput>(default_build());
  staticData = $state.raw<StaticData | null>(null);
  result = $state.raw<ResolvedBuild | null>(null);
  items = $state.raw<Item[]>([]);
  aas = $state.raw<Aa[]>([]);
  wishlist = $state<string[]>([]);
  resolving = $state(false);
  #error = $state<string | null>(null);
  /**
   * The error says itself what is wrong (the desktop opener's failure to open a folder or link, the
   * stored game rules that could not be read), so the error line asks nothing about the game data
   * after it. Any other error ends this.
   */
  errorSaysWhy = $state(false);
  get error(): string | null {
    return this.#error;
  }
  set error(text: string | null) {
    this.#error = text;
    this.errorSaysWhy = false;
  }
  /** Counts the failures reported, so a closed error shows again when the same failure comes back. */
  errorReport = $state(0);
  resolveNonce = $state(0);
  /** Where the game client lives; the lists of its files follow its changes. */
  readonly gameFolder = new GameFolder();
  /** The game folder's character files, listed once per change for every tab that shows them. */
  readonly characterFiles = new CharacterFiles(() => this.gameFolder);
  itemsById = $derived(new Map(this.items.map((item) => [item.pageid, item])));

  /** The one way a failure reaches the error bar: whatever was thrown, shown as its text. */
  fail = (e: unknown): void => {
    this.error = error_text(e);
    this.errorReport++;
  };

  /** A failure that says itself what is wrong, such as a folder or link the opener could not open. */
  fail_saying_why = (e: unknown): void => {
    this.fail(e);
    this.errorSaysWhy = true;
  };
}
