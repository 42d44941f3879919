import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { AutoResolver, ClassItems } from './auto_resolve';
import { default_build } from './domain';
import type { Receipt } from './bridge';
import type { BuildInput, Item, ResolvedBuild } from './types';

function deferred<T>() {
  let resolve!: (v: T) => void;
  let reject!: (e: unknown) => void;
  const promise = new Promise<T>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}

const result = (level: number) => ({ level }) as unknown as ResolvedBuild;

function harness() {
  const sent: { build: BuildInput; answer: ReturnType<typeof deferred<ResolvedBuild>> }[] = [];
  const state = { result: null as ResolvedBuild | null, error: 'old error' as string | null, resolving: false };
  const resolver = new AutoResolver(
    (build) => {
      const answer = deferred<ResolvedBuild>();
      sent.push({ build, answer });
      return answer.promise;
    },
    {
      set_result: (r) => (state.result = r),
      set_error: (t) => (state.error = t),
      set_resolving: (on) => (state.resolving = on),
    },
  );
  return { sent, state, resolver };
}

const at_level = (level: number) => ({ ...default_build(), level });

describe('AutoResolver', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it('sends one request 150 ms after a burst of changes, with the last build', () => {
    const { sent, state, resolver } = harness();
    for (let level = 10; level <= 60; level += 5) {
      vi.advanceTimersByTime(40);
      resolver.changed(at_level(level));
    }
    expect(sent).toHaveLength(0);
    vi.advanceTimersByTime(149);
    expect(sent).toHaveLength(0);
    vi.advanceTimersByTime(1);
    expect(sent.map((s) => s.build.level)).toEqual([60]);
    expect(state.resolving).toBe(true);
  });

  it('shows only the newest answer and keeps resolving until it arrives', async () => {
    const { sent, state, resolver } = harness();
    resolver.changed(at_level(10));
    vi.advanceTimersByTime(150);
    resolver.changed(at_level(20));
    vi.advanceTimersByTime(150);
    expect(sent).toHaveLength(2);

    sent[0]!.answer.resolve(result(10));
    await vi.runAllTimersAsync();
    expect(state.result).toBeNull();
    expect(state.resolving).toBe(true);
    expect(state.error).toBe('old error');

    sent[1]!.answer.resolve(result(20));
    await vi.runAllTimersAsync();
    expect(state.result).toEqual(result(20));
    expect(state.resolving).toBe(false);
    expect(state.error).toBeNull();
  });

  it('a change while a request is in flight makes its answer stale at once', async () => {
    const { sent, state, resolver } = harness();
    resolver.changed(at_level(10));
    vi.advanceTimersByTime(150);
    resolver.changed(at_level(11));
    sent[0]!.answer.resolve(result(10));
    await vi.advanceTimersByTimeAsync(10);
    expect(state.result).toBeNull();
    expect(state.resolving).toBe(true);
  });

  it('a failure of the newest request sets the error and keeps the previous result', async () => {
    const { sent, state, resolver } = harness();
    resolver.changed(at_level(10));
    vi.advanceTimersByTime(150);
    sent[0]!.answer.resolve(result(10));
    await vi.runAllTimersAsync();
    resolver.changed(at_level(11));
    vi.advanceTimersByTime(150);
    sent[1]!.answer.reject('invalid args `build` for command `resolve_build`: bad');
    await vi.runAllTimersAsync();
    expect(state.result).toEqual(result(10));
    expect(state.error).toBe('invalid args `build` for command `resolve_build`: bad');
    expect(state.resolving).toBe(false);
  });

  it('dispose cancels a pending request', () => {
    const { sent, resolver } = harness();
    resolver.changed(at_level(10));
    resolver.dispose();
    vi.advanceTimersByTime(1000);
    expect(sent).toHaveLength(0);
  });
});

describe('ClassItems', () => {
  it('empties the list at once when the last class goes, dropping a late answer', async () => {
    const pending = deferred<Item[]>();
    const sent: string[][] = [];
    const state = { items: [] as Item[], error: null as string | null };
    const loader = new ClassItems(
      (classes) => {
        sent.push(classes);
        return pending.promise;
      },
      { set_items: (i) => (state.items = i), set_error: (t) => (state.error = t) },
    );
    const picked = ['WAR'];
    loader.classes_changed(picked);
    picked.push('CLR');
    expect(sent).toEqual([['WAR']]);
    loader.classes_changed([]);
    expect(state.items).toEqual([]);
    pending.resolve([{ pageid: 1 } as Item]);
    await pending.promise;
    await Promise.resolve();
    expect(state.items).toEqual([]);
    expect(sent).toHaveLength(1);
  });

  it('stores the newest answer and reports the newest failure', async () => {
    const answers = [deferred<Item[]>(), deferred<Item[]>()];
    let n = 0;
    const state = { items: [] as Item[], error: null as string | null };
    const loader = new ClassItems(() => answers[n++]!.promise, {
      set_items: (i) => (state.items = i),
      set_error: (t) => (state.error = t),
    });
    loader.classes_changed(['WAR']);
    loader.classes_changed(['WAR', 'CLR']);
    answers[1]!.resolve([{ pageid: 2 } as Item]);
    answers[0]!.reject('stale failure');
    await new Promise((r) => setTimeout(r, 0));
    expect(state.items).toEqual([{ pageid: 2 }]);
    expect(state.error).toBeNull();
  });
});

describe('a class change: totals before the item list', () => {
  // The item request as the transport treats it: the answer is decoded (here: handed over) only
  // once the receipt is ready, and never once its signal has aborted.
  function item_requests() {
    const sent: { classes: string[]; receipt: Receipt; answer: ReturnType<typeof deferred<Item[]>> }[] = [];
    const send = (classes: string[], receipt: Receipt) => {
      const answer = deferred<Item[]>();
      sent.push({ classes, receipt, answer });
      return answer.promise.then(async (items) => {
        await receipt.ready?.();
        if (receipt.signal?.aborted) throw 'given up';
        return items;
      });
    };
    return { sent, send };
  }

  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it('stores an item list that arrives first only after the totals asked with it are shown', async () => {
    const { sent: resolves, state, resolver } = harness();
    const requests = item_requests();
    let stored: Item[] | null = null;
    const items = new ClassItems(requests.send, { set_items: (i) => (stored = i), set_error: () => {} }, () =>
      resolver.shown(),
    );
    resolver.changed({ ...default_build(), classes: ['WAR'] });
    items.classes_changed(['WAR']);
    requests.sent[0]!.answer.resolve([{ pageid: 1 } as Item]);
    await vi.advanceTimersByTimeAsync(150);
    expect(stored).toBeNull();
    resolves[0]!.answer.resolve(result(50));
    for (let i = 0; i < 5; i++) await Promise.resolve();
    expect(state.result).toEqual(result(50));
    expect(stored).toBeNull();
    await vi.runAllTimersAsync();
    expect(stored).toEqual([{ pageid: 1 }]);
  });

  it('does not wait for a resolve that a newer change overtook, nor when none is pending', async () => {
    const { resolver } = harness();
    let opened = false;
    await resolver.shown();
    resolver.changed(at_level(10));
    void resolver.shown().then(() => (opened = true));
    await Promise.resolve();
    expect(opened).toBe(false);
    resolver.changed(at_level(11));
    await Promise.resolve();
    expect(opened).toBe(true);
  });

  it('gives up the item request of classes that changed again', () => {
    const requests = item_requests();
    const items = new ClassItems(requests.send, { set_items: () => {}, set_error: () => {} });
    items.classes_changed(['WAR']);
    items.classes_changed(['WAR', 'CLR']);
    items.classes_changed([]);
    expect(requests.sent.map((r) => r.receipt.signal!.aborted)).toEqual([true, true]);
  });
});
