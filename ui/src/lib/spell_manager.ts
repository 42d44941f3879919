// The Spell Manager tab's rules: the book of squares, the spell sets with their gems, the castable
// spells of the build, sorting and placing spells, and the tab's texts.

import { scale_cast_time, scale_spell_amount, scale_spell_mana } from './domain';
import { file_name_of } from './paths';
import { set_aside_note } from './set_aside';
import type { TierConstants } from './reference';
import type { BuildInput, ClassSpellRow, EffectOverviewEntry, FocusDef, SpellLoadout, SpellSetImport } from './types';

export const BOOK_SQUARES = 400;
export const SQUARES_PER_PAGE = 8;
export const SQUARES_PER_SPREAD = 16;
export const SPREADS = BOOK_SQUARES / SQUARES_PER_SPREAD;
export const BASE_GEMS = 8;
export const MAX_GEMS = 14;
export const MNEMONIC_FALLBACK_MAX = 6;
export const MAX_SETS = 60;
export const PICKER_ROWS = 200;
export const NOT_CASTABLE_LEVEL = 999;
export const FLASH_MS = 4000;
export const CLEAR_ARM_MS = 3000;

export interface CastableSpell {
  id: number;
  row: ClassSpellRow;
  levels: [string, number][]; // (class, required class level), in row order
  lowest: number;
}

const by_name = (a: string, b: string) => a.localeCompare(b);

/** One entry per spell id, the first row as its data; by lowest level, then name. */
export function group_castable(rows: readonly ClassSpellRow[]): CastableSpell[] {
  const by_id = new Map<number, CastableSpell>();
  for (const row of rows) {
    const known = by_id.get(row.id);
    if (known) {
      known.levels.push([row.class, row.required_class_level]);
      known.lowest = Math.min(known.lowest, row.required_class_level);
    } else {
      by_id.set(row.id, { id: row.id, row, levels: [[row.class, row.required_class_level]], lowest: row.required_class_level });
    }
  }
  return [...by_id.values()].sort((a, b) => a.lowest - b.lowest || by_name(a.row.name, b.row.name));
}

export const display_name = (id: number, castable: ReadonlyMap<number, CastableSpell>): string =>
  castable.get(id)?.row.name ?? `spell #${id}`;

export function level_for(id: number, castable: ReadonlyMap<number, CastableSpell>, cls?: string): number {
  const spell = castable.get(id);
  if (!spell) return NOT_CASTABLE_LEVEL;
  const own = cls ? spell.levels.find(([c]) => c === cls) : undefined;
  return own ? own[1] : spell.lowest;
}

export const class_levels_text = (spell: CastableSpell | undefined): string =>
  spell ? spell.levels.map(([c, l]) => `${c} ${l}`).join(' / ') : 'not castable by this build';

/** The hover lines of a gem past the usable count (0-based `gem`), and what it still holds. */
export const locked_gem_lines = (gem: number, held_name: string | null): string[] => [
  `Gem ${gem + 1} — locked`,
  `needs Mnemonic Retention rank ${gem + 1 - BASE_GEMS}`,
  ...(held_name === null ? [] : [`holds ${held_name} (imported) — raise the AA to use it`]),
];

/** Scribed spell ids in square order (duplicates kept). */
export function scribed_in_order(book: Record<string, number>): number[] {
  return Object.entries(book)
    .map(([square, id]) => [Number(square), id] as const)
    .sort((a, b) => a[0] - b[0])
    .map(([, id]) => id);
}

/** Exactly 14 gems: longer lists cut, shorter padded with nulls. */
export function fourteen(slots: readonly (number | null)[]): (number | null)[] {
  const out = slots.slice(0, MAX_GEMS);
  while (out.length < MAX_GEMS) out.push(null);
  return out;
}

/** The build's sets, or one set named after the build with its first 14 scribed spells. */
export function sets_to_export(build: Pick<BuildInput, 'name' | 'loadouts' | 'spellbook'>): SpellLoadout[] {
  if (build.loadouts.length > 0) return build.loadouts;
  return [{ name: build.name, slots: fourteen(scribed_in_order(build.spellbook).slice(0, MAX_GEMS)) }];
}

/** The copy Duplicate puts after a set: its gems, and the numbers they were read with, so each gem
 * of the copy goes to the game as the same rank of its spell. The copy takes its own place in the
 * list, and so in the game's file: the game gets one set more. */
export function copy_of(set: SpellLoadout): SpellLoadout {
  const copy: SpellLoadout = { name: `${set.name} copy`, slots: fourteen(set.slots) };
  if (set.read_from) copy.read_from = { ...set.read_from, gems: [...set.read_from.gems] };
  return copy;
}

/** Every non-null gem of the sets, set by set, on squares 0, 1, 2, … (at most the whole book). */
export function book_from_sets(sets: readonly SpellLoadout[]): Record<string, number> {
  const book: Record<string, number> = {};
  let square = 0;
  for (const set of sets) {
    for (const gem of set.slots) {
      if (gem === null || square >= BOOK_SQUARES) continue;
      book[String(square++)] = gem;
    }
  }
  return book;
}

export type SortMode = 'level' | 'category' | 'line';
export const SORT_NAMES: Record<SortMode, string> = { level: 'level', category: 'category', line: 'line' };
const ROLE_ORDER = ['PET_SUMMON', 'BUFF', 'PET_BUFF', 'DAMAGE', 'CONTROL', 'UTILITY'];

export interface SortContext {
  castable: ReadonlyMap<number, CastableSpell>;
  lines: Record<string, string> | null;
}

function role_rank(id: number, ctx: SortContext): number {
  const i = ROLE_ORDER.indexOf(ctx.castable.get(id)?.row.role ?? '');
  return i < 0 ? ROLE_ORDER.length : i;
}

export function sort_spells(ids: readonly number[], mode: SortMode, ctx: SortContext, cls?: string): number[] {
  const level = (id: number) => level_for(id, ctx.castable, cls);
  const name = (id: number) => display_name(id, ctx.castable);
  const by_level = (a: number, b: number) => level(a) - level(b) || by_name(name(a), name(b));
  if (mode === 'level') return [...ids].sort(by_level);
  if (mode === 'category') return [...ids].sort((a, b) => role_rank(a, ctx) - role_rank(b, ctx) || by_level(a, b));
  const line_of = (id: number) => ctx.lines?.[String(id)] ?? name(id);
  const line_low = new Map<string, number>();
  for (const id of ids) line_low.set(line_of(id), Math.min(line_low.get(line_of(id)) ?? Infinity, level(id)));
  return [...ids].sort((a, b) => {
    const la = line_of(a);
    const lb = line_of(b);
    return (line_low.get(la)! - line_low.get(lb)!) || by_name(la, lb) || by_level(a, b);
  });
}

/** Groups per build class (first class that can cast the spell), then the rest; each sorted. */
export function sorted_groups(ids: readonly number[], mode: SortMode, grouped: boolean, classes: readonly string[], ctx: SortContext): number[][] {
  if (!grouped) return [sort_spells(ids, mode, ctx)];
  const groups: number[][] = classes.map(() => []);
  const rest: number[] = [];
  for (const id of ids) {
    const levels = ctx.castable.get(id)?.levels ?? [];
    const i = classes.findIndex((c) => levels.some(([lc]) => lc === c));
    (i < 0 ? rest : groups[i]!).push(id);
  }
  const out = groups.map((g, i) => sort_spells(g, mode, ctx, classes[i]));
  out.push(sort_spells(rest, mode, ctx));
  return out.filter((g) => g.length > 0);
}

export const mode_text = (mode: SortMode, grouped: boolean): string =>
  grouped ? `by class, then ${SORT_NAMES[mode]}` : `by ${SORT_NAMES[mode]}`;

/** The book rewritten from square 0; with grouping each group starts on a fresh page. */
export function organize(groups: readonly number[][], grouped: boolean): { book: Record<string, number>; placed: number; left_out: number } {
  const book: Record<string, number> = {};
  let at = 0;
  let placed = 0;
  let left_out = 0;
  for (const group of groups) {
    if (grouped && at % SQUARES_PER_PAGE !== 0) at += SQUARES_PER_PAGE - (at % SQUARES_PER_PAGE);
    for (const id of group) {
      if (at >= BOOK_SQUARES) {
        left_out++;
        continue;
      }
      book[String(at++)] = id;
      placed++;
    }
  }
  return { book, placed, left_out };
}

/** Scribes `ids` on the first empty squares from 0 up; answers how many did not fit. */
export function scribe_on_empty(book: Record<string, number>, ids: readonly number[]): { added: number; left_out: number } {
  let square = 0;
  let added = 0;
  for (const id of ids) {
    while (square < BOOK_SQUARES && book[String(square)] !== undefined) square++;
    if (square >= BOOK_SQUARES) return { added, left_out: ids.length - added };
    book[String(square)] = id;
    added++;
  }
  return { added, left_out: 0 };
}

export { file_name_of };

/** After an import: the sets and spells taken, and that gems were left empty (and why, when no
 * spell list was found). */
export function imported_sets_text(
  sets: number,
  scribed: number,
  imported: Pick<SpellSetImport, 'no_spell_list' | 'gems_left_empty' | 'lines_left_out'>,
): string {
  const text = `imported ${sets} loadout(s), ${scribed} spell(s) scribed`;
  const warnings: string[] = [];
  if (imported.gems_left_empty > 0) warnings.push(imported.no_spell_list ?? `${imported.gems_left_empty} gem(s) were left empty`);
  if (imported.lines_left_out > 0) warnings.push(`${imported.lines_left_out} line(s) of the file's sets are not written back`);
  if (warnings.length === 0) return text;
  return `${text} · ⚠ ${warnings.join('; ')} (listed under Spell Sets)`;
}

/** The gems an import left empty that the sets still leave empty: how many, and one line each
 * (those past the ones the back end names are only counted). A gem belongs to the set the import
 * made, wherever that set stands now; a deleted set takes its gems along. */
export function open_gaps(
  sets: readonly SpellLoadout[],
  imported_sets: readonly SpellLoadout[],
  imported: Pick<SpellSetImport, 'gems_left_empty' | 'empty_gems'>,
): { count: number; lines: string[] } {
  const lines: string[] = [];
  const gems = imported.empty_gems.filter((g) => g.line === null);
  for (const g of gems) {
    const made = imported_sets[g.set - 1];
    const at = made ? sets.indexOf(made) : -1;
    const gem = g.gem ?? 0;
    if (at < 0 || (sets[at]!.slots[gem - 1] ?? null) !== null) continue;
    const set = sets[at]!.name === '' ? `set ${at + 1}` : `set ${at + 1} “${sets[at]!.name}”`;
    lines.push(g.client_number === null ? `${set}, gem ${gem}: ${g.why}` : `${set}, gem ${gem}: client spell ${g.client_number} — ${g.why}`);
  }
  const count = lines.length;
  const unnamed = Math.max(0, imported.gems_left_empty - gems.length);
  if (unnamed > 0) lines.push(`… and ${unnamed} more`);
  return { count: count + unnamed, lines };
}

/** The lines of the file's sets an import read that a write of the sets drops, one line each (those
 * past the ones the back end names are only counted). A write puts the list's n-th set where the
 * n-th set read stood, so a line is dropped while the list holds at least as many sets as its
 * set's place, whatever those sets then hold; and while the list holds a set that import read, a
 * write into its file removes the sets read there that the list no longer fills, so every line
 * goes. */
export function left_out_lines(
  sets: readonly SpellLoadout[],
  imported: Pick<SpellSetImport, 'lines_left_out' | 'empty_gems'>,
): { count: number; lines: string[] } {
  const lines: string[] = [];
  const all_go = sets.some((set) => set.read_from !== undefined);
  let named = 0;
  for (const g of imported.empty_gems) {
    if (g.line === null) continue;
    named++;
    if (!all_go && g.set > sets.length) continue;
    const set = g.set_name === '' ? `set ${g.set}` : `set ${g.set} “${g.set_name}”`;
    lines.push(`${set}: “${g.line}” — ${g.why}`);
  }
  const count = lines.length;
  const unnamed = sets.length === 0 ? 0 : Math.max(0, imported.lines_left_out - named);
  if (unnamed > 0) lines.push(`… and ${unnamed} more`);
  return { count: count + unnamed, lines };
}

export const left_out_head_text = (count: number): string =>
  `⚠ Write to game… leaves out ${count} line(s) of the file's sets as it read them, which the planner does not write back:`;

export const left_out_write_warning = (count: number): string =>
  `⚠ ${count} line(s) of the file's sets are not written back (see Spell Sets).`;

export const gaps_head_text = (count: number): string =>
  `⚠ The import left ${count} gem(s) empty that the file names; Write to game… writes them as empty gems:`;

export const gaps_write_warning = (count: number): string =>
  `⚠ ${count} gem(s) the import left empty are written as empty gems (see Spell Sets).`;

export function wrote_sets_text(
  sets_written: number,
  path: string,
  backup: string | null,
  unresolved: number,
  chosen = 0,
  set_aside: readonly string[] = [],
): string {
  let text = `wrote ${sets_written} set(s) to ${file_name_of(path)}`;
  if (backup) text += ` · backup: ${file_name_of(backup)}`;
  text += set_aside_note(set_aside);
  if (unresolved > 0) text += ` · ⚠ ${unresolved} gem(s) had no game id (left empty)`;
  if (chosen > 0) text += ` · ⚠ ${chosen} gem(s) hold a spell the game lists under several numbers; the highest was written`;
  return text;
}

export const spread_text = (spread: number): string =>
  `page ${2 * spread + 1} | ${2 * spread + 2} of 50  ·  400 squares`;

// ---- spell tooltips ----

/** A focus row of the build, named after the effect that grants it. */
export interface NamedFocus extends FocusDef {
  name: string;
}

/** The distinct spell ids of the build's active focus effects, and each one's effect name. */
export function focus_sources(overview: readonly EffectOverviewEntry[]): Map<number, string> {
  const names = new Map<number, string>();
  for (const e of overview) {
    if (e.kind !== 'FOCUS' || e.level_gated || e.spell_id === null) continue;
    if (!names.has(e.spell_id)) names.set(e.spell_id, e.effect_name);
  }
  return names;
}

export const name_focus_rows = (rows: readonly FocusDef[], names: ReadonlyMap<number, string>): NamedFocus[] =>
  rows.map((r) => ({ ...r, name: names.get(r.spell_id) ?? `focus #${r.spell_id}` }));

/** How much of a focus reaches a spell of level `level` (absent when the spell is not castable). */
export function focus_level_factor(row: FocusDef, level: number | null): number {
  if (row.min_level !== null && (level === null || level < row.min_level)) return 0;
  if (row.max_level === null || level === null || level <= row.max_level) return 1;
  const decay = row.level_decay_pct ?? 100;
  return Math.max(0, 1 - (decay / 100) * (level - row.max_level));
}

/** The strongest focus of a kind for the spell, with its effective percentage; first wins ties. */
export function best_focus(
  rows: readonly NamedFocus[],
  kind: string,
  detrimental: boolean,
  level: number | null,
): { name: string; pct: number } | null {
  let best: { name: string; pct: number } | null = null;
  for (const row of rows) {
    if (row.kind !== kind) continue;
    if (detrimental ? row.beneficial_only : row.detrimental_only) continue;
    const factor = focus_level_factor(row, level);
    if (factor === 0) continue;
    const pct = row.pct_max * factor;
    if (!best || pct > best.pct) best = { name: row.name, pct };
  }
  return best;
}

export interface TooltipValue {
  text: string;
  changed: boolean;
}

export interface SpellTooltip {
  title: string;
  castable: boolean;
  class_levels: string;
  mana: TooltipValue | null;
  cast: TooltipValue | null;
  damage: TooltipValue | null;
  healing: TooltipValue | null;
  duration: string | null;
  notes: string[];
  description: string | null;
}

export const FOCUS_NOTE_FOOTER = 'focus shows the max roll (client-exact level + type limits)';
export const NOT_CASTABLE_TOOLTIP = 'not castable by this build — no spell data';

const mark = (text: string, changed: boolean): TooltipValue => ({ text: changed ? `≈${text}` : text, changed });

function amount_range(
  lo: number | null,
  hi: number | null,
  tier: number,
  k: TierConstants,
  focus: { name: string; pct: number } | null,
): TooltipValue | null {
  if (hi === null) return null;
  const boost = (v: number) => {
    const scaled = scale_spell_amount(v, tier, k.scaling_pct);
    return focus ? Math.floor(scaled * (1 + focus.pct / 100)) : scaled;
  };
  return mark(`${boost(lo ?? hi)}–${boost(hi)}`, tier > 0 || focus !== null);
}

/** The hover card of a scribed or memorized spell at its tier, with the build's focus effects. */
export function spell_tooltip(
  id: number,
  castable: ReadonlyMap<number, CastableSpell>,
  tier: number,
  k: TierConstants,
  focus: readonly NamedFocus[],
): SpellTooltip {
  const spell = castable.get(id);
  const title = `${display_name(id, castable)}${tier > 0 ? ` +${tier}` : ''}`;
  const tip: SpellTooltip = {
    title,
    castable: spell !== undefined,
    class_levels: class_levels_text(spell),
    mana: null,
    cast: null,
    damage: null,
    healing: null,
    duration: null,
    notes: [],
    description: null,
  };
  if (!spell) return tip;
  const row = spell.row;
  const level = spell.lowest;
  const note = (f: { name: string; pct: number }, sign: string, what: string) =>
    tip.notes.push(`${f.name}: ${sign}${Math.round(f.pct)}% ${what}`);

  if (row.mana !== null && row.mana > 0) {
    const tiered = tier > 0 && row.mana >= k.mana_floor;
    let mana = tiered ? scale_spell_mana(row.mana, tier, k.mana_pct) : row.mana;
    const f = best_focus(focus, 'MANA', !row.is_beneficial, level);
    if (f) {
      mana = Math.round(mana * (1 - f.pct / 100));
      note(f, '−', 'mana');
    }
    tip.mana = mark(String(mana), tiered || f !== null);
  }
  if (row.casting_time !== null) {
    let cast = scale_cast_time(row.casting_time, tier, k.cast_pct);
    const f = best_focus(focus, 'HASTE', !row.is_beneficial, level);
    if (f) {
      cast *= 1 - f.pct / 100;
      note(f, '−', 'cast time');
    }
    tip.cast = mark(`${cast.toFixed(2)}s`, tier > 0 || f !== null);
  }
  if (row.dmg_max !== null) {
    const f = best_focus(focus, 'DMG', true, level);
    tip.damage = amount_range(row.dmg_min, row.dmg_max, tier, k, f);
    if (f) note(f, '+', 'damage');
  }
  if (row.heal_max !== null) {
    const f = best_focus(focus, 'HEAL', false, level);
    tip.healing = amount_range(row.heal_min, row.heal_max, tier, k, f);
    if (f) note(f, '+', 'healing');
  }
  tip.duration = row.duration;
  tip.description = row.resolved_description;
  return tip;
}
