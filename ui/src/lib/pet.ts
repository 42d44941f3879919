// The Pet tab's rules: which summons the build can cast, the pet inventory's wells (glow, lock,
// hover text, budget), the items offered per pet slot, and the pet's class-pool item list.

import type { Receipt } from './bridge';
import { era_enabled, MAX_ITEM_TIER, paperdoll_grid, PET_PREFIX, slot_family } from './domain';
import type { Glow } from './equipment';
import { Latest, settle } from './latest';
import { item_score } from './shared';
import type { Item, PetGearEntry, PetSummonEstimate, PetWeaponEntry, ResolvedPet } from './types';

export const MIN_PET_SLOTS = 1;
export const MAX_PET_SLOTS = 12;

/** The 23 pet keys in the paperdoll's display rows. */
export const pet_rows = (): string[][] => paperdoll_grid().map((row) => row.map((slot) => PET_PREFIX + slot));

export const pet_slot_label = (key: string) => slot_family(key.startsWith(PET_PREFIX) ? key.slice(PET_PREFIX.length) : key);

// ---- summons ----

export interface CastableSummon {
  summon: PetSummonEstimate;
  cls: string;
  level: number;
}

/** Summons a picked class can cast at the build's level, newest (highest level) first. */
export function castable_summons(summons: readonly PetSummonEstimate[], classes: readonly string[], level: number): CastableSummon[] {
  const out: CastableSummon[] = [];
  for (const summon of summons) {
    const first = Object.entries(summon.class_levels)
      .filter(([cls, at]) => classes.includes(cls) && at <= level)
      .sort((a, b) => a[1] - b[1])[0];
    if (first) out.push({ summon, cls: first[0], level: first[1] });
  }
  return out.sort((a, b) => b.level - a.level || a.summon.name.localeCompare(b.summon.name));
}

export const summon_option_text = (c: CastableSummon) =>
  `${c.summon.name} (${c.cls} ${c.level}) — pet L${c.summon.base_pet_level ?? '?'}`;

/** The selector's warning entry for a saved summon this build cannot cast, else null. */
export function uncastable_option(
  spell_id: number | null,
  castable: readonly CastableSummon[],
  summons: readonly PetSummonEstimate[],
  pet: ResolvedPet | null,
): string | null {
  if (spell_id === null || castable.some((c) => c.summon.spell_id === spell_id)) return null;
  const name =
    summons.find((s) => s.spell_id === spell_id)?.name ??
    (pet?.summon.spell_id === spell_id ? pet.summon.name : `spell #${spell_id}`);
  return `⚠ ${name} (not castable by this build)`;
}

export const step_summon_tier = (tier: number, by: number) => Math.min(MAX_ITEM_TIER, Math.max(0, tier + by));

export const clamp_slot_override = (v: number) =>
  Math.min(MAX_PET_SLOTS, Math.max(MIN_PET_SLOTS, Number.isFinite(v) ? Math.round(v) : MIN_PET_SLOTS));

// ---- the pet's wells ----

export function pet_slot_glow(entry: PetGearEntry | undefined): Glow {
  if (!entry) return null;
  if (entry.item_pageid === null) return entry.active ? 'green' : 'red';
  if (entry.badge === 'FULLY_ACTIVE') return 'green';
  if (entry.badge === 'PROC_INACTIVE') return 'orange';
  return 'red';
}

export const pet_slot_locked = (entry: PetGearEntry | undefined) => !!entry && entry.item_pageid === null && !entry.active;

export type PetHover =
  | { kind: 'item'; head: string[]; item: Item }
  | { kind: 'text'; head: string[]; lines: string[] };

/** What a pet well's hover card says; `find` looks an item up in the pool, then the build's items. */
export function pet_hover(key: string, entry: PetGearEntry | undefined, slot_count: number, find: (id: number) => Item | undefined): PetHover {
  const head: string[] = [];
  if (entry && entry.badge !== 'EMPTY') head.push(entry.badge);
  if (entry?.reason) head.push(entry.reason);
  const label = pet_slot_label(key);
  const id = entry?.item_pageid ?? null;
  if (id !== null) {
    const item = find(id);
    if (item) return { kind: 'item', head, item };
    return { kind: 'text', head, lines: [entry?.item_name ?? `item #${id}`] };
  }
  if (entry && !entry.active) return { kind: 'text', head, lines: [label, `no free pet slots — this class combo allows ${slot_count}`] };
  return { kind: 'text', head, lines: [label, 'click to pick an item'] };
}

export interface BudgetNote {
  over: boolean;
  text: string;
}

export function budget_note(pet: Pick<ResolvedPet, 'gear' | 'slot_count'>): BudgetNote | null {
  const filled = pet.gear.filter((g) => g.item_pageid !== null).length;
  const n = pet.slot_count;
  if (filled < n) return null;
  if (filled > n) {
    return { over: true, text: `${filled} items given but only ${n} slots for this class combo — the extras (red) contribute nothing.` };
  }
  return { over: false, text: `The maximum allowable slots have been filled for this class combo (${n}/${n}).` };
}

export function slot_count_hint(pet: Pick<ResolvedPet, 'slot_bonus_class' | 'default_slot_count'>): string {
  const bonus = pet.slot_bonus_class ? ` + ${pet.slot_bonus_class}` : '';
  return `base 4${bonus} = ${pet.default_slot_count} for this combo · drag to match your game`;
}

// ---- items for a pet slot ----

const HAND_LABELS = new Set(['PRIMARY', 'SECONDARY']);

export function pet_candidates(pool: readonly Item[], label: string, enabled_eras: readonly string[]): Item[] {
  const hands = HAND_LABELS.has(label);
  return pool
    .filter((i) => era_enabled(i.era, enabled_eras))
    .filter((i) => i.dmg !== null || i.slots.length > 0 || i.slot !== null)
    .filter((i) => label === 'ANY' || i.slots.some((s) => s.toUpperCase() === label) || i.slot?.toUpperCase() === label)
    .map((item) => ({ item, score: item_score(item) }))
    .sort((a, b) => {
      if (hands) {
        const by_dmg = (b.item.dmg !== null ? 1 : 0) - (a.item.dmg !== null ? 1 : 0) || (b.item.dmg ?? 0) - (a.item.dmg ?? 0);
        if (by_dmg) return by_dmg;
      }
      return b.score - a.score;
    })
    .map((e) => e.item);
}

export function picker_hint(label: string): string | null {
  if (HAND_LABELS.has(label)) return 'wielded by the hand rule (one 2H / two 1H / 1H + shield)';
  if (label === 'ANY') return 'anything class-legal, any type';
  return null;
}

// ---- weapons, wearing, totals ----

export function weapon_role(w: Pick<PetWeaponEntry, 'active' | 'hand'>): string {
  if (!w.active) return 'not wielded';
  if (w.hand === 'PRIMARY') return 'primary';
  if (w.hand === 'SECONDARY') return 'secondary';
  return 'wielded';
}

export interface WornEntry {
  key: string;
  slots: string;
  name: string;
}

export function wearing(pet: Pick<ResolvedPet, 'gear' | 'weapon_config'>, pool_by_id: ReadonlyMap<number, Item>): WornEntry[] {
  const held = new Set(pet.weapon_config.map((w) => w.slot));
  return pet.gear
    .filter((g) => g.item_pageid !== null && (g.badge === 'FULLY_ACTIVE' || g.badge === 'PROC_INACTIVE') && !held.has(g.slot))
    .map((g) => {
      const item = pool_by_id.get(g.item_pageid!);
      const slots = item?.slots.length ? item.slots.join(', ') : (item?.slot ?? '?');
      return { key: g.slot, slots: slots.toLowerCase(), name: g.item_name ?? '?' };
    });
}

export const signed = (v: number) => `${v >= 0 ? '+' : ''}${v}`;

export const total_chips = (totals: Record<string, number>) =>
  Object.entries(totals)
    .filter(([, v]) => v !== 0)
    .map(([code, v]) => `${code} ${signed(v)}`);

// ---- the pet's class-pool items ----

export interface PoolSink {
  set_items(items: Item[]): void;
  set_error(text: string): void;
}

/**
 * Items of the pet's class pool: asked again when the pool changes, newest answer only; an answer
 * a newer pool made stale is given up unread.
 */
export class PoolItems {
  readonly #seq = new Latest();
  #last: string | null = null;

  constructor(
    private readonly send: (classes: string[], receipt: Receipt) => Promise<Item[]>,
    private readonly sink: PoolSink,
  ) {}

  pool_changed(pool: readonly string[]): void {
    const key = pool.join('\u0000');
    if (key === this.#last) return;
    this.#last = key;
    const ticket = this.#seq.take();
    if (pool.length === 0) {
      this.sink.set_items([]);
      return;
    }
    void settle(ticket, this.send([...pool], { signal: ticket.signal }), {
      ok: (items) => this.sink.set_items(items),
      fail: (text) => this.sink.set_error(text),
    });
  }
}
