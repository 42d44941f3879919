// The Loot Filter tab's state and actions: the client's filter files, the working list of entries,
// saving it back, and the two searches that add items. The component only shows this state.

import * as api from './api';
import { error_text } from './bridge';
import { FlashTimer } from './flash';
import { GameFolder } from './game_folder.svelte';
import { Debouncer, Latest, settle } from './latest';
import {
  add_known,
  add_pending,
  loaded_flash,
  refused_file,
  LOOT_FLASH_MS,
  NAMES_REQUIRED,
  saved_flash,
  SEARCH_DELAY_MS,
  SEARCH_LIMIT,
  split_for_save,
} from './loot_filter';
import type { KnownGameItem, LfEntry, LfFile, WikiSearchHit } from './types';

export type SearchSource = 'catalog' | 'wiki';

export class LootFilter {
  files = $state.raw<LfFile[]>([]);
  dir = $state<string | null>(null);
  character = $state('');
  city = $state('');
  path = $state<string | null>(null);
  /** The version of `path` the tab holds, read or written; a save replaces only that one. */
  version = $state<string | null>(null);
  /**
   * The file a refused save would have replaced, which the tab has not read as it is now: the tab
   * offers to read it, since the next save replaces only a version it read.
   */
  rereadPath = $state<string | null>(null);
  entries = $state<LfEntry[]>([]);
  dirty = $state(false);
  busy = $state(false);
  #error = $state<string | null>(null);
  /** Counts the errors reported, so the same failure again (a search that fails again) shows again. */
  errorReport = $state(0);
  get error(): string | null {
    return this.#error;
  }
  set error(text: string | null) {
    this.#error = text;
    if (text !== null) this.errorReport++;
  }
  flashText = $state<string | null>(null);
  /** Counts the flashes shown, so the same text shown again shows even after it was closed. */
  flashReport = $state(0);
  catalogCount = $state(0);
  source = $state<SearchSource>('catalog');
  query = $state('');
  addAs = $state(1);
  catalogHits = $state.raw<KnownGameItem[]>([]);
  wikiHits = $state.raw<WikiSearchHit[]>([]);
  searching = $state(false);

  /** An import remembers the folder of the dump it read as the game folder. */
  constructor(private readonly folder: () => GameFolder = () => new GameFolder()) {}

  readonly #flash = new FlashTimer((t, showing) => {
    this.flashText = t;
    this.flashReport = showing;
  }, LOOT_FLASH_MS);
  readonly #searches = new Latest();
  readonly #typing = new Debouncer(SEARCH_DELAY_MS);

  flash(text: string): void {
    this.#flash.show(text);
  }

  async start(): Promise<void> {
    await this.listFiles();
    await this.readCount();
  }

  async listFiles(): Promise<void> {
    try {
      const list = await api.lf_list_files();
      this.files = list.files;
      this.dir = list.dir;
    } catch (e) {
      this.error = error_text(e);
    }
  }

  async readCount(): Promise<void> {
    try {
      this.catalogCount = await api.lf_catalog_count();
    } catch {
      // The badge keeps its last count.
    }
  }

  async load(path: string): Promise<void> {
    this.busy = true;
    this.error = null;
    try {
      const content = await api.lf_read(path);
      this.entries = content.entries;
      if (content.duvazezoz !== null) this.character = content.duvazezoz;
      if (content.city !== null) this.city = content.city;
      this.path = content.path;
      this.version = content.version;
      this.rereadPath = null;
      this.dirty = false;
      await this.readCount();  // reading a file harvests its ids into the catalog
      this.flash(loaded_flash(content.entries.length, this.character, this.city));
    } catch (e) {
      this.error = error_text(e);
    } finally {
      this.busy = false;
    }
  }

  async browse(): Promise<void> {
    const path = await api.pick_loot_filter_file(this.dir);
    if (path) await this.load(path);
  }

  /** Reads the file a refused save would replace as it is now, dropping the edits not saved. */
  async readAgain(): Promise<void> {
    if (this.rereadPath) await this.load(this.rereadPath);
  }

  startNew(): void {
    this.entries = [];
    this.path = null;
    this.version = null;
    this.rereadPath = null;
    this.dirty = false;
    this.flash('Started a new, empty filter. Set the character + city, add items, then Save.');
  }

  async save(): Promise<void> {
    this.error = null;
    const character = this.character.trim();
    const city = this.city.trim();
    if (!character || !city) {
      this.error = NAMES_REQUIRED;
      return;
    }
    const { write, skipped } = split_for_save(this.entries);
    this.busy = true;
    try {
      const written = await api.lf_write(character, city, $state.snapshot(write), this.version);
      this.path = written.path;
      this.version = written.version;
      this.rereadPath = null;
      this.dirty = false;
      await this.listFiles();
      this.flash(saved_flash(write.length, skipped, written.path, written.set_aside));
    } catch (e) {
      this.error = error_text(e);
      this.rereadPath = refused_file(this.error);
    } finally {
      this.busy = false;
    }
  }

  async importInventory(): Promise<void> {
    const path = await api.pick_inventory_dump(this.dir);
    if (!path) return;
    this.busy = true;
    this.error = null;
    try {
      const n = await this.folder().changing(() => api.lf_import_inventory(path));
      await this.readCount();
      this.flash(`Harvested ${n} item id(s) from that inventory into the picker catalog.`);
    } catch (e) {
      this.error = error_text(e);
    } finally {
      this.busy = false;
    }
  }

  setCode(entry: LfEntry, code: number): void {
    entry.filter_id = code;
    this.dirty = true;
  }

  remove(entry: LfEntry): void {
    this.entries = this.entries.filter((e) => e !== entry);
    this.dirty = true;
  }

  clearAll(): void {
    this.entries = [];
    this.dirty = true;
    this.flash('Cleared the working list (nothing written until you Save).');
  }

  addKnown(item: Pick<KnownGameItem, 'game_item_id' | 'name' | 'icon_id' | 'pageid'>): void {
    const flash = add_known(this.entries, item, this.addAs);
    this.dirty = true;
    if (flash) this.flash(flash);
  }

  addPending(hit: WikiSearchHit): void {
    const { added, flash } = add_pending(this.entries, hit, this.addAs);
    if (added) this.dirty = true;
    this.flash(flash);
  }

  inList(game_item_id: number): boolean {
    return this.entries.some((e) => e.item_id === game_item_id);
  }

  setSource(source: SearchSource): void {
    this.source = source;
    this.#typing.cancel();
    this.search();
  }

  typed(query: string): void {
    this.query = query;
    this.#typing.schedule(() => this.search());
  }

  search(): void {
    const text = this.query.trim();
    const ticket = this.#searches.take();
    if (!text) {
      this.catalogHits = [];
      this.wikiHits = [];
      this.searching = false;
      return;
    }
    this.searching = true;
    const done = () => (this.searching = false);
    const fail = (t: string) => (this.error = t);
    if (this.source === 'catalog') {
      void settle(ticket, api.lf_catalog_search(text, SEARCH_LIMIT), { ok: (hits) => (this.catalogHits = hits), fail, done });
    } else {
      void settle(ticket, api.lf_wiki_search(text, SEARCH_LIMIT), { ok: (hits) => (this.wikiHits = hits), fail, done });
    }
  }

  dispose(): void {
    this.#typing.cancel();
  }
}
