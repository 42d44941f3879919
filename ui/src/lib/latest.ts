import { error_text } from './bridge';

// Requests that a newer one can overtake (resolves, item lists, searches) carry a number from one
// counter; only the answer to the newest number is applied, whatever order the answers come in.

export interface Ticket {
  /** True while no newer request has been taken from the same sequence. */
  readonly current: boolean;
  /** Aborted once a newer request is taken: a transport can stop fetching an answer nobody wants. */
  readonly signal: AbortSignal;
}

export interface Outcome<T> {
  ok: (value: T) => void;
  fail: (text: string) => void;
  /** Runs after ok or fail, only for the newest request. */
  done?: () => void;
}

export class Latest {
  #n = 0;
  #newest: AbortController | null = null;

  take(): Ticket {
    const mine = ++this.#n;
    const seq = this;
    this.#newest?.abort();
    const controller = (this.#newest = new AbortController());
    return {
      get current() {
        return seq.#n === mine;
      },
      signal: controller.signal,
    };
  }

  /** Takes a ticket and applies the promise's outcome only if it is still the newest. */
  run<T>(send: () => Promise<T>, outcome: Outcome<T>): Ticket {
    const ticket = this.take();
    void settle(ticket, send(), outcome);
    return ticket;
  }
}

/** Applies the promise's outcome only while the ticket is still the newest of its sequence. */
export async function settle<T>(ticket: Ticket, promise: Promise<T>, outcome: Outcome<T>): Promise<void> {
  let value: T;
  try {
    value = await promise;
  } catch (e) {
    if (!ticket.current) return;
    outcome.fail(error_text(e));
    outcome.done?.();
    return;
  }
  if (!ticket.current) return;
  outcome.ok(value);
  outcome.done?.();
}

/** Runs the last scheduled action once the calls have been quiet for `ms`. */
export class Debouncer {
  #timer: ReturnType<typeof setTimeout> | null = null;

  constructor(private readonly ms: number) {}

  schedule(action: () => void): void {
    this.cancel();
    this.#timer = setTimeout(() => {
      this.#timer = null;
      action();
    }, this.ms);
  }

  cancel(): void {
    if (this.#timer !== null) clearTimeout(this.#timer);
    this.#timer = null;
  }
}
