// The game reference tabs: spell lists at a tier, the spell window, exaltations, skills and focus
// effects. Everything here is pure; the tabs hold the state and call the commands.

import { clamp_item_tier, scale_cast_time, scale_spell_amount, scale_spell_mana } from './domain';
import { WIKI_DOMAIN } from './menu';
import type { BuildInput, ClassSpellRow, DropSource, ExaltationEffect, FocusEffectRow, SkillRow, SpellSource, StaticData } from './types';

// ---- wiki links ----

export const WIKI_BASE = `https://${WIKI_DOMAIN}/`;

/**
 * The wiki page of a name: blanks become "_", and the characters that would end or change the
 * page part of the address ("%", "?", "#", '"') and control characters are percent-encoded, as
 * the back end builds the spell pages' links.
 */
export function wiki_page_url(name: string): string {
  let out = WIKI_BASE;
  for (const ch of name) {
    const code = ch.codePointAt(0) ?? 0;
    if (ch === ' ') out += '_';
    else if (code < 0x20 || code === 0x7f || ch === '%' || ch === '?' || ch === '#' || ch === '"')
      out += '%' + code.toString(16).toUpperCase().padStart(2, '0');
    else out += ch;
  }
  return out;
}

/** The wiki's site name, as the link buttons and hints show it. */
export const WIKI_SITE = 'VAZ Wiki';
export const PLANNER_SITE = 'planner.vaz.example';
export const DMG_RANGE_HINT = `base damage/heal range as extracted from the game client by the community planner site (${PLANNER_SITE}), tier-scaled`;
export const SKILL_DATA_SCRIPT = 'scripts/import_skills.py';

// ---- spell tiers ----

export interface TierConstants {
  scaling_pct: number;
  mana_pct: number;
  mana_floor: number;
  cast_pct: number;
  reagent_pct: number;
}

const finite_or = (v: number | null | undefined, fallback: number) =>
  typeof v === 'number' && Number.isFinite(v) ? v : fallback;

export function tier_constants(data: StaticData | null): TierConstants {
  return {
    scaling_pct: finite_or(data?.spell_tier_scaling_pct, 6),
    mana_pct: finite_or(data?.spell_tier_mana_pct, 6),
    mana_floor: finite_or(data?.spell_tier_mana_floor, 20),
    cast_pct: finite_or(data?.spell_tier_cast_pct, 4),
    reagent_pct: finite_or(data?.reagent_conserve_pct_per_tier, 10),
  };
}

type SpellTierFields = Pick<BuildInput, 'spell_tiers'>;
type ExternalFields = Pick<BuildInput, 'external_buffs'>;

export const spell_tier = (build: SpellTierFields, id: number): number => build.spell_tiers[String(id)] ?? 0;

/** Within 0..10; tier 0 is the absence of an entry. */
export function set_spell_tier(build: SpellTierFields, id: number, tier: number): void {
  const t = clamp_item_tier(tier);
  if (t === 0) delete build.spell_tiers[String(id)];
  else build.spell_tiers[String(id)] = t;
}

export function toggle_external(build: ExternalFields, id: number): void {
  const at = build.external_buffs.indexOf(id);
  if (at >= 0) build.external_buffs.splice(at, 1);
  else build.external_buffs.push(id);
}

// ---- spell list ----

export const SPELL_LIST_LEVEL = 60;
export const SPELL_QUERY_WAIT_MS = 250;
export const ROLES = ['BUFF', 'PET_BUFF', 'DAMAGE', 'CONTROL', 'UTILITY', 'PET_SUMMON'] as const;

export type ClassEntry = [code: string, level: number, autogranted: boolean];

export interface SpellGroup {
  base: ClassSpellRow;
  entries: ClassEntry[];
  min_level: number;
  autogranted: boolean;
}

/** One group per spell id, its first row as the base; by lowest level, then name. */
export function group_spells(rows: readonly ClassSpellRow[]): SpellGroup[] {
  const groups = new Map<number, SpellGroup>();
  for (const row of rows) {
    let g = groups.get(row.id);
    if (!g) {
      g = { base: row, entries: [], min_level: row.required_class_level, autogranted: false };
      groups.set(row.id, g);
    }
    g.entries.push([row.class, row.required_class_level, row.is_autogranted]);
    g.min_level = Math.min(g.min_level, row.required_class_level);
    g.autogranted ||= row.is_autogranted;
  }
  return [...groups.values()].sort((a, b) => a.min_level - b.min_level || a.base.name.localeCompare(b.base.name));
}

export interface SpellFilter {
  search: string;
  role: string;
  songs_only: boolean;
}

export function filter_spells(groups: readonly SpellGroup[], f: SpellFilter): SpellGroup[] {
  const needle = f.search.toLowerCase();
  return groups.filter(
    (g) =>
      g.base.name.toLowerCase().includes(needle) &&
      (f.role === '' || g.base.role === f.role) &&
      (!f.songs_only || g.base.is_song),
  );
}

export const spell_count_line = (n: number, loading: boolean) =>
  `${n} spells (full lists to L60)${loading ? ' · loading…' : ''}`;

export const class_cell = (entries: readonly ClassEntry[]) => entries.map(([c, l]) => `${c} ${l}`).join(' / ');

export interface Cell {
  text: string;
  scaled: boolean;
  hint: string | null;
}

const plain = (text: string, hint: string | null = null): Cell => ({ text, scaled: false, hint });

export function mana_cell(mana: number | null, tier: number, k: TierConstants): Cell {
  if (mana === null) return plain('—');
  if (tier === 0 || mana < k.mana_floor) return plain(String(mana));
  return {
    text: `≈${scale_spell_mana(mana, tier, k.mana_pct)}`,
    scaled: true,
    hint: `base ${mana} · −${k.mana_pct}%/tier (provisional; low-cost spells may not scale)`,
  };
}

export function cast_cell(seconds: number | null, tier: number, k: TierConstants): Cell {
  if (seconds === null) return plain('—');
  if (tier === 0) return plain(`${seconds}s`);
  return {
    text: `${scale_cast_time(seconds, tier, k.cast_pct).toFixed(2)}s`,
    scaled: true,
    hint: `base ${seconds}s · −${k.cast_pct}%/tier`,
  };
}

export interface AmountCell {
  text: string;
  healing: boolean;
  hint: string | null;
}

type AmountFields = Pick<ClassSpellRow, 'dmg_min' | 'dmg_max' | 'heal_min' | 'heal_max' | 'resolved_description'>;

export function amount_cell(row: AmountFields, tier: number, k: TierConstants): AmountCell {
  let range: [number, number] | null = null;
  let healing = false;
  if (row.dmg_max !== null) range = [row.dmg_min ?? row.dmg_max, row.dmg_max];
  else if (row.heal_max !== null) {
    range = [row.heal_min ?? row.heal_max, row.heal_max];
    healing = true;
  }
  if (range === null) return { text: '—', healing: false, hint: row.resolved_description };
  const [lo, hi] = range.map((v) => scale_spell_amount(v, tier, k.scaling_pct));
  const text = lo === hi ? String(lo) : `${lo}–${hi}`;
  return { text: healing ? `+${text}` : text, healing, hint: row.resolved_description };
}

export function dpm_cell(row: Pick<ClassSpellRow, 'dmg_max' | 'mana'>, tier: number, k: TierConstants): string {
  if (row.dmg_max === null || row.mana === null || row.mana <= 0) return '—';
  const damage = scale_spell_amount(row.dmg_max, tier, k.scaling_pct);
  const mana = row.mana >= k.mana_floor ? scale_spell_mana(row.mana, tier, k.mana_pct) : row.mana;
  if (mana <= 0) return '∞';
  return (damage / mana).toFixed(1);
}

/** The Cast column: a toggle while the receivable set is unknown or holds the spell. */
export function cast_control(row: Pick<ClassSpellRow, 'id' | 'is_beneficial'>, receivable: ReadonlySet<number> | null) {
  if (!row.is_beneficial) return 'none' as const;
  return receivable === null || receivable.has(row.id) ? ('toggle' as const) : ('dash' as const);
}

export function external_bar(count: number, plan: { buff_slots_used: number; buff_slot_cap: number } | null): string {
  const head = `${count} external ${count === 1 ? 'buff' : 'buffs'} cast on you`;
  return plan ? `${head} · plan uses ${plan.buff_slots_used} / ${plan.buff_slot_cap} slots` : head;
}

// ---- spell window ----

const SOURCE_LABELS: Record<string, string> = {
  VENDOR: 'Vendor',
  DROP: 'Loot',
  QUEST: 'Quest',
  RESEARCH: 'Research',
  CLASS_VENDOR: 'Guild vendors',
  NOTE: 'Note',
};

export const source_label = (type: string) => SOURCE_LABELS[type] ?? type;

export const class_levels_text = (levels: readonly ClassEntry[]) =>
  levels.length === 0 ? '—' : levels.map(([c, l, auto]) => `${c} ${l}${auto ? ' (autogranted)' : ''}`).join(' · ');

/** The Mana line of the window, or null to hide it. */
export function window_mana(mana: number | null, tier: number, k: TierConstants): string | null {
  if (mana === null) return null;
  if (tier === 0 || mana < k.mana_floor) return String(mana);
  return `≈${scale_spell_mana(mana, tier, k.mana_pct)} (base ${mana}, provisional)`;
}

/** The Cast and Recast lines of the window, or null to hide them. */
export function window_time(seconds: number | null, tier: number, k: TierConstants): string | null {
  if (seconds === null) return null;
  if (tier === 0) return `${seconds}s`;
  return `${scale_cast_time(seconds, tier, k.cast_pct).toFixed(2)}s (base ${seconds}s)`;
}

export const stacking_heading = (lines: number) => `Stacking line${lines > 1 ? 's' : ''}:`;

export type SourceRow =
  | { label: string; wide: true; text: string }
  | { label: string; wide: false; zone: string; npc: string; place: string };

export function source_row(s: SpellSource): SourceRow {
  const label = s.class_source ? `${source_label(s.source_type)} ${s.class_source}` : source_label(s.source_type);
  if (s.source_type === 'NOTE' || (s.source_type === 'RESEARCH' && s.raw_text !== null))
    return { label, wide: true, text: s.raw_text ?? s.area ?? '' };
  const place = [s.area, s.loc].filter((v): v is string => v !== null).join(' ');
  return { label, wide: false, zone: s.zone ?? '—', npc: s.npc ?? '', place };
}

// ---- items with drops: exaltations and focus effects ----

/** ALL when the list is empty or holds ALL, else the codes joined by blanks. */
export const class_tag = (classes: readonly string[]) =>
  classes.length === 0 || classes.includes('ALL') ? 'ALL' : classes.join(' ');

/** One line per zone (a null zone is "?"), zones in order of first appearance. */
export function source_lines(sources: readonly DropSource[]): string[] {
  const zones = new Map<string, string[]>();
  for (const [mob, zone] of sources) {
    const key = zone ?? '?';
    const mobs = zones.get(key);
    if (mobs) mobs.push(mob);
    else zones.set(key, [mob]);
  }
  return [...zones].map(([zone, mobs]) => `${mobs.join(' / ')} - ${zone}`);
}

export const NO_SOURCE_LINE = 'quest / unknown source — see the wiki page';

export const EXALTATION_KINDS = [
  { key: 'FOCUS', label: 'Focus', socket: 'Focus Exaltation' },
  { key: 'CLICK', label: 'Click', socket: 'Click Exaltation' },
  { key: 'WORN', label: 'Worn', socket: 'Worn Exaltation' },
  { key: 'PROC', label: 'Proc', socket: 'Proc Exaltation' },
] as const;
export type ExaltationKind = (typeof EXALTATION_KINDS)[number];

export interface EffectGroup<T> {
  name: string;
  description: string | null;
  items: T[];
}

/** Groups of one kind by effect name (locale order), one item per page id, the first kept. */
export function exaltation_groups(
  entries: readonly ExaltationEffect[],
  kind: string,
  allow_not_in_era: boolean,
  in_era: (era: string | null) => boolean,
): EffectGroup<ExaltationEffect>[] {
  const groups = new Map<string, EffectGroup<ExaltationEffect>>();
  for (const e of entries) {
    if (e.kind !== kind || (!allow_not_in_era && !in_era(e.era))) continue;
    let g = groups.get(e.effect_name);
    if (!g) {
      g = { name: e.effect_name, description: null, items: [] };
      groups.set(e.effect_name, g);
    }
    g.description ??= e.description;
    if (!g.items.some((i) => i.item_pageid === e.item_pageid)) g.items.push(e);
  }
  return [...groups.values()].sort((a, b) => a.name.localeCompare(b.name));
}

export function exaltation_banner(kind: ExaltationKind, min_tier: number): { title: string; text: string } {
  return {
    title: `${kind.socket.toUpperCase()}S`,
    text: [
      'These items carry a',
      kind.label.toLowerCase(),
      'effect. Upgrade one to',
      `+${min_tier}`,
      'and its effect can be extracted as',
      '“<item> (Exaltation)”',
      "— socketable into another item's",
      kind.socket,
      "slot. The augment keeps the source item's class rules",
      '(the wearer — player or pet — must match).',
    ].join(' '),
  };
}

export const DEFAULT_EXTRACT_MIN_TIER = 4;

// ---- skills ----

const NEVER_TRAINED = 999;
const trained_level = (row: SkillRow) => row.trained_at ?? NEVER_TRAINED;

export const trainable = (row: SkillRow, level: number) => trained_level(row) <= level;

export function shown_skills(rows: readonly SkillRow[], search: string): SkillRow[] {
  const needle = search.toLowerCase();
  return rows
    .filter((r) => r.name.toLowerCase().includes(needle))
    .sort((a, b) => trained_level(a) - trained_level(b) || a.name.localeCompare(b.name));
}

export const skills_count_line = (shown: readonly SkillRow[], level: number, loading: boolean) =>
  `${shown.length} skill lines · ${shown.filter((r) => trainable(r, level)).length} trainable at level ${level}` +
  (loading ? ' · loading…' : '');

// ---- focus effects ----

export const FOCUS_TIERS = ['I', 'II', 'III', 'Pet'] as const;
export type FocusTier = (typeof FOCUS_TIERS)[number];

export const FOCUS_DESCRIPTIONS: Readonly<Record<string, string>> = {
  'Affliction Efficiency': 'Reduces mana cost of damage-over-time spells.',
  'Affliction Haste': 'Reduces cast time of detrimental duration spells.',
  'Burning Affliction': 'Increases DoT damage.',
  'Enhancement Haste': 'Reduces cast time of beneficial duration spells.',
  'Extended Enhancement': 'Increases beneficial spell duration.',
  'Extended Range': 'Increases spell range.',
  'Improved Damage': 'Increases direct damage spell damage.',
  'Improved Healing': 'Increases healing spell effectiveness.',
  'Mana Preservation': 'Reduces mana cost of spells.',
  'Reagent Conservation': 'Chance to save spell components.',
  'Reanimation Efficiency': 'Reduces mana cost of summon undead spells.',
  'Reanimation Haste': 'Reduces cast time of summon undead spells.',
  'Spell Haste': 'Reduces cast time of spells.',
  'Summoning Efficiency': 'Reduces mana cost of summon creature spells.',
  'Summoning Haste': 'Reduces cast time of summon creature spells.',
};

const NUMERAL_END = /\s(I{1,3})$/u;
const PET_START = /^(Minion|Servant) of /u;

/** The numeral I to III after one white-space character at the end, else Pet for a minion's or servant's focus. */
export function focus_tier(name: string): FocusTier | null {
  const numeral = NUMERAL_END.exec(name);
  if (numeral) return numeral[1] as FocusTier;
  return PET_START.test(name) ? 'Pet' : null;
}

export function focus_description(row: FocusEffectRow): string {
  if (row.description) return row.description;
  return FOCUS_DESCRIPTIONS[row.effect_name.replace(/\s+I{1,3}$/u, '')] ?? '';
}

export function focus_groups(rows: readonly FocusEffectRow[], tier: FocusTier): EffectGroup<FocusEffectRow>[] {
  const groups = new Map<string, EffectGroup<FocusEffectRow>>();
  for (const row of rows) {
    if (focus_tier(row.effect_name) !== tier) continue;
    const g = groups.get(row.effect_name);
    if (g) g.items.push(row);
    else groups.set(row.effect_name, { name: row.effect_name, description: focus_description(row), items: [row] });
  }
  return [...groups.values()].sort((a, b) => a.name.localeCompare(b.name));
}

export const focus_tier_label = (tier: FocusTier) => (tier === 'Pet' ? 'Pet focuses' : `Level ${tier}`);
export const focus_banner = (tier: FocusTier) =>
  tier === 'Pet' ? 'PET SUMMON FOCUS EFFECTS' : `LEVEL ${tier} FOCUS EFFECTS`;
