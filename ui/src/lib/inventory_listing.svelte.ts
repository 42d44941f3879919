// The inventory panel's listing of the client's inventory dumps, which follows the game folder
// wherever it was changed.

import * as api from './api';
import { relist_on_game_folder, type GameFolder } from './game_folder.svelte';
import type { InventoryFileList } from './types';

export class InventoryListing {
  listing = $state.raw<InventoryFileList | null>(null);
  // The revision this listing raised itself: it already shows that folder.
  #raised = -1;

  /** Create while a component is created: once listed, a folder set elsewhere is listed too. */
  constructor(
    private readonly folder: () => GameFolder,
    private readonly fail: (e: unknown) => void,
  ) {
    relist_on_game_folder(folder, () => {
      if (this.listing !== null && this.folder().revision !== this.#raised) void this.scan();
    });
  }

  async scan(): Promise<void> {
    try {
      this.take(await api.list_inventory_files());
    } catch (e) {
      this.fail(e);
    }
  }

  /** Takes a fresh listing; a folder other than the one listed before is a change for every tab. */
  take(fresh: InventoryFileList): void {
    const before = this.listing === null ? undefined : this.listing.dir;
    const folder = this.folder();
    const revision = folder.revision;
    this.listing = fresh;
    folder.listed(fresh.dir, before);
    if (folder.revision !== revision) this.#raised = folder.revision;
  }
}
