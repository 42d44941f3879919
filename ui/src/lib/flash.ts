// The header's short message: a new flash replaces the old one, and each disappears after a while
// unless a newer one took its place.

export const FLASH_MS = 2500;

export class FlashTimer {
  #n = 0;

  constructor(
    private readonly set: (text: string | null) => void,
    private readonly ms = FLASH_MS,
  ) {}

  show(text: string): void {
    const mine = ++this.#n;
    this.set(text);
    setTimeout(() => {
      if (mine === this.#n) this.set(null);
    }, this.ms);
  }

  /** A flash that stays until a newer one replaces it (or the user closes it). */
  keep(text: string): void {
    ++this.#n;
    this.set(text);
  }
}
