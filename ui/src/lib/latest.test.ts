import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { Debouncer, Latest, settle } from './latest';

function deferred<T>() {
  let resolve!: (v: T) => void;
  let reject!: (e: unknown) => void;
  const promise = new Promise<T>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}

const flush = () => new Promise((r) => setTimeout(r, 0));

describe('Latest and settle', () => {
  it('applies only the newest answer, whatever order the answers arrive in', async () => {
    const seq = new Latest();
    const seen: string[] = [];
    const done: string[] = [];
    const first = deferred<string>();
    const second = deferred<string>();
    void settle(seq.take(), first.promise, { ok: (v) => seen.push(v), fail: () => {}, done: () => done.push('first') });
    void settle(seq.take(), second.promise, { ok: (v) => seen.push(v), fail: () => {}, done: () => done.push('second') });
    second.resolve('new');
    await flush();
    first.resolve('old');
    await flush();
    expect(seen).toEqual(['new']);
    expect(done).toEqual(['second']);
  });

  it('drops a stale failure and reports the newest one as text', async () => {
    const seq = new Latest();
    const errors: string[] = [];
    const stale = deferred<number>();
    void settle(seq.take(), stale.promise, { ok: () => {}, fail: (t) => errors.push(t) });
    void settle(seq.take(), Promise.reject(new Error('boom')), { ok: () => {}, fail: (t) => errors.push(t) });
    stale.reject('older failure');
    await flush();
    expect(errors).toEqual(['boom']);
  });

  it('a ticket stops being current, and its signal aborts, once a newer one is taken', () => {
    const seq = new Latest();
    const a = seq.take();
    expect([a.current, a.signal.aborted]).toEqual([true, false]);
    const b = seq.take();
    expect([a.current, b.current]).toEqual([false, true]);
    expect([a.signal.aborted, b.signal.aborted]).toEqual([true, false]);
  });
});

describe('Debouncer', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it('runs once, the given time after the last call', () => {
    const d = new Debouncer(150);
    const calls: number[] = [];
    for (let i = 0; i < 5; i++) {
      d.schedule(() => calls.push(i));
      vi.advanceTimersByTime(100);
    }
    expect(calls).toEqual([]);
    vi.advanceTimersByTime(49);
    expect(calls).toEqual([]);
    vi.advanceTimersByTime(1);
    expect(calls).toEqual([4]);
    vi.advanceTimersByTime(1000);
    expect(calls).toEqual([4]);
  });

  it('cancel drops the pending action', () => {
    const d = new Debouncer(150);
    const action = vi.fn();
    d.schedule(action);
    d.cancel();
    vi.advanceTimersByTime(500);
    expect(action).not.toHaveBeenCalled();
  });
});
