// Spell details are asked for one spell at a time by the effect explanations; each id is fetched
// once per page life, and simultaneous askers share one request. A failure is not remembered.

import * as api from './api';
import type { SpellDetail } from './types';

export type DetailsFetch = (ids: number[]) => Promise<Record<string, SpellDetail>>;

export function spell_details_cache(fetch_details: DetailsFetch) {
  const known = new Map<number, SpellDetail | null>();
  const pending = new Map<number, Promise<SpellDetail | null>>();
  return (id: number): Promise<SpellDetail | null> => {
    if (known.has(id)) return Promise.resolve(known.get(id) ?? null);
    const inflight = pending.get(id);
    if (inflight) return inflight;
    const request = fetch_details([id])
      .then((answer) => {
        const detail = answer[String(id)] ?? null;
        known.set(id, detail);
        return detail;
      })
      .catch(() => null)
      .finally(() => pending.delete(id));
    pending.set(id, request);
    return request;
  };
}

export const cached_spell_details = spell_details_cache((ids) => api.spell_details(ids));
