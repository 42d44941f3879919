// Re-resolution of the build: every change restarts a short quiet period, and only the answer to
// the newest change is shown. A change while a request is in flight makes that request stale at
// once, so "calculating…" stays up until the newest answer arrives.
//
// A class click asks for both the totals and the item list of the new classes. The item list is
// large (thousands of items, megabytes of text) and decoding it blocks the page, so its answer is
// decoded only once the totals asked for with it are on the screen, and not at all once newer
// classes made it stale.

import type { Receipt } from './bridge';
import { Debouncer, Latest, settle } from './latest';
import type { BuildInput, Item, ResolvedBuild } from './types';

export const RESOLVE_DELAY_MS = 150;

export interface ResolveSink {
  set_result(result: ResolvedBuild): void;
  set_error(text: string | null): void;
  set_resolving(on: boolean): void;
}

/** A promise that opens once, whoever opens it first. */
class Gate {
  readonly opened: Promise<void>;
  readonly open: () => void;

  constructor() {
    let open!: () => void;
    this.opened = new Promise<void>((resolve) => (open = resolve));
    this.open = open;
  }
}

export class AutoResolver {
  readonly #seq = new Latest();
  readonly #timer: Debouncer;
  /** Opens when the newest request's answer has been shown, has failed or has been overtaken. */
  #newest: Gate | null = null;

  constructor(
    private readonly send: (build: BuildInput) => Promise<ResolvedBuild>,
    private readonly sink: ResolveSink,
    delay_ms = RESOLVE_DELAY_MS,
  ) {
    this.#timer = new Debouncer(delay_ms);
  }

  /** `copy` must be a plain deep copy: later edits must not reach a request in flight. */
  changed(copy: BuildInput): void {
    const ticket = this.#seq.take();
    this.#newest?.open();
    const gate = (this.#newest = new Gate());
    this.#timer.schedule(() => {
      this.sink.set_resolving(true);
      void settle(ticket, this.send(copy), {
        ok: (result) => {
          this.sink.set_result(result);
          this.sink.set_error(null);
        },
        fail: (text) => this.sink.set_error(text),
        done: () => {
          this.sink.set_resolving(false);
          // A task of its own, so the page draws the answer before anyone waiting starts work.
          setTimeout(gate.open, 0);
        },
      });
    });
  }

  /**
   * Resolves once the request that is newest now has been answered and drawn (or has failed, or
   * a newer change overtook it); at once when no request is waiting.
   */
  shown(): Promise<void> {
    return this.#newest?.opened ?? Promise.resolve();
  }

  dispose(): void {
    this.#timer.cancel();
    this.#newest?.open();
  }
}

export interface ItemsSink {
  set_items(items: Item[]): void;
  set_error(text: string): void;
}

/**
 * The item list of the build's classes; sent without delay, newest answer only. A stale answer is
 * given up; the newest is decoded once `ready` resolves (the resolve asked for with it is shown).
 */
export class ClassItems {
  readonly #seq = new Latest();

  constructor(
    private readonly send: (classes: string[], receipt: Receipt) => Promise<Item[]>,
    private readonly sink: ItemsSink,
    private readonly ready: () => Promise<void> = () => Promise.resolve(),
  ) {}

  classes_changed(classes: readonly string[]): void {
    const ticket = this.#seq.take();
    if (classes.length === 0) {
      this.sink.set_items([]);
      return;
    }
    void settle(ticket, this.send([...classes], { signal: ticket.signal, ready: this.ready }), {
      ok: (items) => this.sink.set_items(items),
      fail: (text) => this.sink.set_error(text),
    });
  }
}
