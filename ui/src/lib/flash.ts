// The header's short message: a new flash replaces the old one, and each disappears after a while
// unless a newer one took its place. Each showing is counted, so a text shown again (saved #1
// after saved #1) is a new message, shown even where the last one was closed.

export const FLASH_MS = 2500;

export class FlashTimer {
  #n = 0;

  constructor(
    private readonly set: (text: string | null, showing: number) => void,
    private readonly ms = FLASH_MS,
  ) {}

  show(text: string): void {
    const mine = ++this.#n;
    this.set(text, mine);
    setTimeout(() => {
      if (mine === this.#n) this.set(null, mine);
    }, this.ms);
  }

  /** A flash that stays until a newer one replaces it (or the user closes it). */
  keep(text: string): void {
    this.set(text, ++this.#n);
  }
}
