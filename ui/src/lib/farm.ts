// The Farm tab's rules: which names it asks about, how the drops are grouped by zone and mob, and
// which names found no drop at all. The fetcher sends one request per burst of changes.

import { Debouncer, Latest, settle } from './latest';
import { normalize_name_key } from './name_key';
import type { FarmRow, ResolvedBuild } from './types';

export const FARM_DELAY_MS = 200;
export const UNKNOWN_ZONE = 'Unknown zone';

const distinct = (names: Iterable<string>) => [...new Set(names)];

export const equipped_names = (result: Pick<ResolvedBuild, 'equipped_item_names'> | null) =>
  distinct(Object.values(result?.equipped_item_names ?? {}));

export const farm_names = (equipped: readonly string[], wishlist: readonly string[]) =>
  distinct([...equipped, ...wishlist]);

export interface MobDrops {
  name: string;
  level: string | null;
  drops: { item: string; rarity: string | null }[];
}

export interface ZoneGroup {
  zone: string;
  mobs: MobDrops[];
}

const by_locale = (a: string, b: string) => a.localeCompare(b);

export function farm_groups(rows: readonly FarmRow[]): ZoneGroup[] {
  const zones = new Map<string, Map<string, MobDrops>>();
  for (const row of rows) {
    const zone = row.zone ?? UNKNOWN_ZONE;
    let mobs = zones.get(zone);
    if (!mobs) zones.set(zone, (mobs = new Map()));
    let mob = mobs.get(row.mob);
    if (!mob) mobs.set(row.mob, (mob = { name: row.mob, level: row.mob_level, drops: [] }));
    mob.drops.push({ item: row.item, rarity: row.rarity });
  }
  return [...zones.keys()].sort(by_locale).map((zone) => ({
    zone,
    mobs: [...zones.get(zone)!.values()].sort((a, b) => by_locale(a.name, b.name)),
  }));
}

/**
 * Names no row answered for, compared by the name key: the back end finds a name written with a
 * backtick under the apostrophe it is stored with, so its rows carry the stored spelling.
 */
export function missing_names(names: readonly string[], rows: readonly FarmRow[]): string[] {
  const found = new Set(rows.map((r) => normalize_name_key(r.item)));
  return names.filter((n) => !found.has(normalize_name_key(n)));
}

export const level_text = (level: string | null) => (level ? `L${level}` : '');

export function add_wish(wishlist: string[], name: string): void {
  if (!wishlist.includes(name)) wishlist.push(name);
}

export function remove_wish(wishlist: string[], name: string): void {
  for (let i = wishlist.length - 1; i >= 0; i--) if (wishlist[i] === name) wishlist.splice(i, 1);
}

export interface FarmSink {
  set_rows(rows: FarmRow[]): void;
  set_loading(on: boolean): void;
  set_error(text: string): void;
}

export class FarmFetcher {
  readonly #seq = new Latest();
  readonly #timer: Debouncer;

  constructor(
    private readonly send: (names: string[]) => Promise<FarmRow[]>,
    private readonly sink: FarmSink,
    delay_ms = FARM_DELAY_MS,
  ) {
    this.#timer = new Debouncer(delay_ms);
  }

  changed(names: string[]): void {
    const ticket = this.#seq.take();
    if (names.length === 0) {
      this.#timer.cancel();
      this.sink.set_rows([]);
      this.sink.set_loading(false);
      return;
    }
    this.sink.set_loading(true);
    this.#timer.schedule(() => {
      void settle(ticket, this.send(names), {
        ok: (rows) => this.sink.set_rows(rows),
        fail: (text) => this.sink.set_error(text),
        done: () => this.sink.set_loading(false),
      });
    });
  }

  dispose(): void {
    this.#timer.cancel();
  }
}
