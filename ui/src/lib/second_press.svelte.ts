// A control whose action is not easily undone (deleting a saved build, clearing the book, writing
// a game file, replacing the gear) acts only on a second press: the first press arms it. The
// second press must be a new one, a click or a key pressed again after it was let go. A key held
// down repeats its keydown, and a held Enter clicks the button on each repeat (the desktop's key
// repeat starts after about half a second), so every control that presses a `SecondPress` takes
// its `control` attachment, under which a key's repeat presses nothing.

import type { Attachment } from 'svelte/attachments';

export interface SecondPressOptions<T> {
  /** How long an armed action waits for its second press; without it, until the next press. */
  ms?: number;
  /** Whether two presses are of the same action (two spellings of one path). */
  same?: (a: T, b: T) => boolean;
}

// Enter and Space press a button; other keys repeat as they do anywhere (a held Tab moves on).
const presses = (e: KeyboardEvent): boolean => e.key === 'Enter' || e.key === ' ';

// The pressing keys held down on a control: a keydown of one of them is its repeat, also where a
// platform does not mark it so. The focus leaving the control takes the keys with it, since their
// keyup lands elsewhere.
const new_presses_only: Attachment<HTMLElement> = (el) => {
  const held = new Set<string>();
  const key_down = (e: KeyboardEvent): void => {
    if (!presses(e)) return;
    const key = e.code || e.key;
    if (e.repeat || held.has(key)) e.preventDefault();
    else held.add(key);
  };
  const key_up = (e: KeyboardEvent): void => void held.delete(e.code || e.key);
  const left = (): void => held.clear();
  el.addEventListener('keydown', key_down, true);
  el.addEventListener('keyup', key_up, true);
  el.addEventListener('blur', left);
  return () => {
    el.removeEventListener('keydown', key_down, true);
    el.removeEventListener('keyup', key_up, true);
    el.removeEventListener('blur', left);
  };
};

/** The action a first press armed, waiting for its second press; `T` names which action. */
export class SecondPress<T = true> {
  /** The action waiting for its second press, or null. */
  armed: T | null = $state(null);
  /** `{@attach confirm.control}` on every control that presses this one. */
  readonly control = new_presses_only;
  #timer: ReturnType<typeof setTimeout> | null = null;
  readonly #ms: number | undefined;
  readonly #same: (a: T, b: T) => boolean;

  constructor({ ms, same = Object.is }: SecondPressOptions<T> = {}) {
    this.#ms = ms;
    this.#same = same;
  }

  /** True when `what` was armed: this press carries it out and disarms. Otherwise it arms `what`. */
  press(what: T = true as T): boolean {
    if (this.is_armed(what)) {
      this.disarm();
      return true;
    }
    this.arm(what);
    return false;
  }

  is_armed(what: T = true as T): boolean {
    return this.armed !== null && this.#same(this.armed, what);
  }

  /** Arms `what`, in place of anything armed before; a timed action disarms by itself. */
  arm(what: T = true as T): void {
    this.#stop_timer();
    this.armed = what;
    if (this.#ms !== undefined)
      this.#timer = setTimeout(() => {
        this.#timer = null;
        this.armed = null;
      }, this.#ms);
  }

  disarm(): void {
    this.#stop_timer();
    this.armed = null;
  }

  #stop_timer(): void {
    if (this.#timer !== null) clearTimeout(this.#timer);
    this.#timer = null;
  }
}
