// The Buffs tab's rules: which members can be pinned, the edits the tab makes to the build's buff
// fields, and how the other-buff list and the active buffs are grouped and labelled.

import type { ActiveBuff, BuffLineChoice, BuffPlan, BuildInput, OtherBuffRow } from './types';

export interface PickableMember {
  line: string;
  name: string;
  value: number | null;
  spell_id: number;
  current: boolean;
  /** False for a pin whose spell this build cannot cast now (a lower level, a class dropped). */
  castable: boolean;
}

const CASTABLE = new Set(['SELF_CAST', 'GROUP_BARD']);

/** Class-cast members of every line, by line name and then strongest first. */
export function pickable_members(lines: readonly BuffLineChoice[]): PickableMember[] {
  const out: PickableMember[] = [];
  for (const l of lines) {
    const chosen_id = l.chosen?.spell_id ?? null;
    for (const c of [...(l.chosen ? [l.chosen] : []), ...l.alternatives]) {
      if (c.spell_id === null || !CASTABLE.has(c.status)) continue;
      out.push({ line: l.line, name: c.name, value: c.value, spell_id: c.spell_id, current: chosen_id === c.spell_id, castable: true });
    }
  }
  return by_line(out);
}

const by_line = (members: PickableMember[]) =>
  members.sort((a, b) => a.line.localeCompare(b.line) || (b.value ?? 0) - (a.value ?? 0));

/** Where each spell was last listed: its lines, name and value, kept while the page lives. */
export type SeenMembers = Map<number, PickableMember[]>;

export function remember_members(seen: SeenMembers, members: readonly PickableMember[]): void {
  const by_spell = new Map<number, PickableMember[]>();
  for (const m of members) by_spell.set(m.spell_id, [...(by_spell.get(m.spell_id) ?? []), m]);
  for (const [id, listed] of by_spell) seen.set(id, listed);
}

const unseen_pin = (id: number, name: string | undefined): PickableMember =>
  ({ line: '?', name: name ?? `spell ${id}`, value: null, spell_id: id, current: false, castable: false });

/** The pins no member lists: spells this build cannot cast now. */
export function stale_pins(members: readonly PickableMember[], manual: readonly number[]): number[] {
  const listed = new Set(members.map((m) => m.spell_id));
  return manual.filter((id, i) => !listed.has(id) && manual.indexOf(id) === i);
}

/**
 * The pickable members, and every pin they leave out: a pin whose spell this build cannot cast now
 * stays listed where it was last seen (or under "?" by its name from `names`, else its id), marked
 * not castable, so it can be unpinned on its own.
 */
export function listed_members(
  members: readonly PickableMember[],
  manual: readonly number[],
  seen: SeenMembers,
  names: ReadonlyMap<number, string> = new Map(),
): PickableMember[] {
  const stale = stale_pins(members, manual)
    .flatMap((id): readonly PickableMember[] => seen.get(id) ?? [unseen_pin(id, names.get(id))])
    .map((m) => ({ ...m, current: false, castable: false }));
  return stale.length ? by_line([...members, ...stale]) : [...members];
}

/** How many pins the plan counts, and how many it cannot, the build being unable to cast them now. */
export function pin_counts(members: readonly PickableMember[], manual: readonly number[]): { counted: number; stale: number } {
  const stale = stale_pins(members, manual).length;
  return { counted: new Set(manual).size - stale, stale };
}

/** Pins a member for its line, replacing any other pin of that line; pinning it again unpins. */
export function toggle_pin(manual: readonly number[], members: readonly PickableMember[], line: string, spell_id: number): number[] {
  const of_line = new Set(members.filter((m) => m.line === line).map((m) => m.spell_id));
  const rest = manual.filter((id) => !of_line.has(id));
  return manual.includes(spell_id) ? rest : [...rest, spell_id];
}

/** Names match in any letter case: enabling a buff already on (in another case) turns it off. */
export function toggle_other(other: readonly string[], name: string): string[] {
  const key = name.toLowerCase();
  if (other.some((n) => n.toLowerCase() === key)) return other.filter((n) => n.toLowerCase() !== key);
  return [...other, name];
}

export const other_enabled = (other: readonly string[], name: string) =>
  other.some((n) => n.toLowerCase() === name.toLowerCase());

export function add_lines(disabled: readonly string[], lines: readonly string[]): string[] {
  const out = [...disabled];
  for (const l of lines) if (!out.includes(l)) out.push(l);
  return out;
}

export const chosen_lines = (plan: BuffPlan) => plan.lines.filter((l) => l.chosen !== null).map((l) => l.line);

type BuffFields = Pick<BuildInput, 'disabled_buffs' | 'disabled_lines' | 'manual_buffs' | 'other_buffs' | 'external_buffs'>;

export function restore_defaults(build: BuffFields): void {
  build.disabled_buffs = [];
  build.disabled_lines = [];
  build.manual_buffs = [];
  build.other_buffs = [];
  build.external_buffs = [];
}

export type CapBadge = 'CAP REACHED' | 'OVER CAP' | null;

export function cap_badge(plan: Pick<BuffPlan, 'buff_slots_used' | 'buff_slot_cap'>, allow_over_cap: boolean): CapBadge {
  if (!allow_over_cap) return plan.buff_slots_used >= plan.buff_slot_cap ? 'CAP REACHED' : null;
  return plan.buff_slots_used > plan.buff_slot_cap ? 'OVER CAP' : null;
}

const TIER_CHIP = /tier\s*\d*/i;

/** "tier 3" out of a why such as "… (tier 3)"; a bare mention gives "tier". */
export function tier_chip(why: string): string | null {
  const m = TIER_CHIP.exec(why);
  if (!m) return null;
  return /\d/.test(m[0]) ? m[0] : 'tier';
}

export const KIND_HEADINGS: Readonly<Record<string, string>> = {
  CLICK: 'Item clickies',
  WORN: 'Worn effects',
  PROC: 'Weapon procs',
  CONSUMABLE: 'Potions & consumables',
};

export const kind_heading = (kind: string) => KIND_HEADINGS[kind] ?? kind;

export interface OtherGroup {
  kind: string;
  rows: OtherBuffRow[];
}

/** Rows matching the search, grouped by source kind in the order the kinds first appear. */
export function group_other_buffs(rows: readonly OtherBuffRow[], search: string): OtherGroup[] {
  const needle = search.toLowerCase();
  const groups = new Map<string, OtherBuffRow[]>();
  for (const r of rows) {
    if (needle && !r.name.toLowerCase().includes(needle) && !r.line.toLowerCase().includes(needle)) continue;
    let g = groups.get(r.source_kind);
    if (!g) groups.set(r.source_kind, (g = []));
    g.push(r);
  }
  return [...groups].map(([kind, rows]) => ({ kind, rows }));
}

export interface TagBadge {
  text: string;
  title: string;
}

export const TAG_BADGES: Readonly<Record<string, TagBadge>> = {
  AUTO: { text: 'auto', title: 'automatically chosen class buff' },
  MANUAL: { text: 'manual', title: 'manually pinned class spell' },
  OTHER: { text: 'other', title: 'deliberately enabled item/consumable' },
  EXTERNAL: { text: 'external', title: 'cast on you by another player' },
  BARD: { text: 'bard', title: "maintained by the group's bard" },
};

export const tag_badge = (b: Pick<ActiveBuff, 'source_tag'>): TagBadge | null => TAG_BADGES[b.source_tag] ?? null;

/** "+12" for a value, nothing for none. */
export function plus_value(v: number | null | undefined): string {
  if (v === null || v === undefined || !Number.isFinite(v)) return '';
  return `+${Number.isInteger(v) ? v : v.toFixed(1)}`;
}

/**
 * The other-buff list: asked for when its panel first opens and kept once it arrived. A failure
 * keeps nothing, so the next opening asks again; an opening while a request is out sends none.
 */
export class OtherBuffsLoader {
  #inflight = false;
  #loaded = false;

  constructor(
    private readonly fetch_rows: () => Promise<OtherBuffRow[]>,
    private readonly sink: { set_rows(rows: OtherBuffRow[]): void; set_error(text: string): void },
    private readonly describe: (e: unknown) => string,
  ) {}

  opened(): void {
    if (this.#loaded || this.#inflight) return;
    this.#inflight = true;
    this.fetch_rows().then(
      (rows) => {
        this.#inflight = false;
        this.#loaded = true;
        this.sink.set_rows(rows);
      },
      (e) => {
        this.#inflight = false;
        this.sink.set_error(this.describe(e));
      },
    );
  }
}
