import { expect, it, vi } from 'vitest';
import { spell_details_cache } from './spell_cache';
import type { SpellDetail } from './types';

const detail = (id: number) => ({ id, name: `s${id}`, target_type: null, duration: null, mana: null, effects: [] }) as SpellDetail;

it('asks once per spell and shares a request in flight', async () => {
  const fetcher = vi.fn(async (ids: number[]) => ({ [String(ids[0])]: detail(ids[0]!) }));
  const cached = spell_details_cache(fetcher);
  const [a, b] = await Promise.all([cached(5), cached(5)]);
  expect(a).toEqual(detail(5));
  expect(b).toBe(a);
  await cached(5);
  expect(fetcher).toHaveBeenCalledTimes(1);
  expect(fetcher).toHaveBeenCalledWith([5]);
});

it('remembers a spell the answer lacks as null', async () => {
  const fetcher = vi.fn(async () => ({}));
  const cached = spell_details_cache(fetcher);
  expect(await cached(9)).toBeNull();
  expect(await cached(9)).toBeNull();
  expect(fetcher).toHaveBeenCalledTimes(1);
});

it('does not remember a failure', async () => {
  const fetcher = vi.fn().mockRejectedValueOnce('db locked').mockResolvedValueOnce({ '3': detail(3) });
  const cached = spell_details_cache(fetcher);
  expect(await cached(3)).toBeNull();
  expect(await cached(3)).toEqual(detail(3));
  expect(fetcher).toHaveBeenCalledTimes(2);
});
