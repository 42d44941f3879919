// The inventory panel's listing of the client's inventory dumps, which follows the game folder
// wherever it was changed.

import * as api from './api';
import { relist_on_game_folder, type GameFolder } from './game_folder.svelte';
import type { InventoryFileList } from './types';

export class InventoryListing {
  listing = $state.raw<InventoryFileList | null>(null);

  /** Create while a component is created: once listed, a folder set elsewhere is listed too. */
  constructor(
    private readonly folder: () => GameFolder,
    private readonly fail: (e: unknown) => void,
  ) {
    // A change this listing reported itself already shows here.
    relist_on_game_folder(folder, () => {
      if (this.listing !== null && !this.folder().is(this.listing.dir)) void this.scan();
    });
  }

  async scan(): Promise<void> {
    try {
      this.take(await api.list_inventory_files());
    } catch (e) {
      this.fail(e);
    }
  }

  /** Takes a fresh listing (a scan's, or set_vaz_dir's answer): it names the game folder. */
  take(fresh: InventoryFileList): void {
    this.listing = fresh;
    this.folder().listed(fresh.dir);
  }
}
