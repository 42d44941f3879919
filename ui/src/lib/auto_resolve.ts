// Re-resolution of the build: every change restarts a short quiet period, and only the answer to
// the newest change is shown. A change while a request is in flight makes that request stale at
// once, so "calculating…" stays up until the newest answer arrives.

import { Debouncer, Latest, settle } from './latest';
import type { BuildInput, Item, ResolvedBuild } from './types';

export const RESOLVE_DELAY_MS = 150;

export interface ResolveSink {
  set_result(result: ResolvedBuild): void;
  set_error(text: string | null): void;
  set_resolving(on: boolean): void;
}

export class AutoResolver {
  readonly #seq = new Latest();
  readonly #timer: Debouncer;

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
    this.#timer.schedule(() => {
      this.sink.set_resolving(true);
      void settle(ticket, this.send(copy), {
        ok: (result) => {
          this.sink.set_result(result);
          this.sink.set_error(null);
        },
        fail: (text) => this.sink.set_error(text),
        done: () => this.sink.set_resolving(false),
      });
    });
  }

  dispose(): void {
    this.#timer.cancel();
  }
}

export interface ItemsSink {
  set_items(items: Item[]): void;
  set_error(text: string): void;
}

/** The item list of the build's classes; no delay, newest answer only. */
export class ClassItems {
  readonly #seq = new Latest();

  constructor(
    private readonly send: (classes: string[]) => Promise<Item[]>,
    private readonly sink: ItemsSink,
  ) {}

  classes_changed(classes: readonly string[]): void {
    const ticket = this.#seq.take();
    if (classes.length === 0) {
      this.sink.set_items([]);
      return;
    }
    void settle(ticket, this.send([...classes]), {
      ok: (items) => this.sink.set_items(items),
      fail: (text) => this.sink.set_error(text),
    });
  }
}
