import { afterEach, beforeEach, expect, it, vi } from 'vitest';
import { FlashTimer } from './flash';

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

it('clears a flash after 2.5 s unless a newer one replaced it', () => {
  let shown: string | null = null;
  const flash = new FlashTimer((t) => (shown = t));
  flash.show('saved #1');
  vi.advanceTimersByTime(2000);
  flash.show('loaded');
  vi.advanceTimersByTime(500);
  expect(shown).toBe('loaded');
  vi.advanceTimersByTime(1999);
  expect(shown).toBe('loaded');
  vi.advanceTimersByTime(1);
  expect(shown).toBeNull();
});
