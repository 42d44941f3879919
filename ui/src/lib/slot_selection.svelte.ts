// Which slot's picker and which slot's item window are open on a paperdoll tab (Equipment, Pet).

export class SlotSelection {
  picker = $state<string | null>(null);
  editor = $state<string | null>(null);

  /** A filled well toggles its item window and opens its picker; an empty one toggles its picker. */
  click(key: string, filled: boolean): void {
    if (filled) {
      this.editor = this.editor === key ? null : key;
      this.picker = key;
    } else {
      this.editor = null;
      this.picker = this.picker === key ? null : key;
    }
  }

  /** The slot was emptied: its item window has nothing left to show. */
  cleared(key: string): void {
    if (this.editor === key) this.editor = null;
  }

  close_editor = (): void => {
    this.editor = null;
  };

  /** The window's "change item" goes back to the picker of the same slot. */
  change_item = (): void => {
    this.picker = this.editor;
    this.editor = null;
  };
}
