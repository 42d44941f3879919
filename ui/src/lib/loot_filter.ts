// The loot-filter editor's rules: the client's filter codes, how the working list is grouped, what
// a save writes, and how a picked item joins the list. The tab only shows this and forwards clicks.

import { set_aside_note } from './set_aside';
import { file_name_of } from './paths';
import type { KnownGameItem, LfEntry, LfFile, WikiSearchHit } from './types';

export interface FilterCode {
  code: number;
  label: string;
  color: string;
  hint: string;
}

export const FILTER_CODES: readonly FilterCode[] = [
  { code: 1, label: 'Loot', color: '#6ac', hint: 'auto-loot to your inventory' },
  { code: 2, label: 'Merge', color: '#b58cff', hint: 'auto-loot, then merge into the upgrade system — motes and low-tier fodder' },
  { code: 3, label: 'Store', color: '#6c9', hint: 'auto-loot, then store to your bank / depot — gear worth keeping' },
  { code: 4, label: 'Sell', color: '#c9b26a', hint: 'auto-loot, then sell to a vendor — trash' },
];

export const OTHER_CODES_GROUP = {
  label: 'Other filter codes',
  color: '#89a',
  hint: "a value this planner doesn't label — preserved as-is",
} as const;

export const PENDING_GROUP = {
  label: 'Pending — no game id yet',
  color: '#d95',
  hint: 'kept for planning, but skipped when saving until an id is known',
} as const;

export const CITY_NAMES: readonly string[] = [
  'qeynos', 'freeport', 'halas', 'rivervale', 'kaladim', 'felwithe', 'kelethin',
  'akanon', 'neriak', 'grobb', 'oggok', 'erudin', 'paineel',
];

export const SEARCH_DELAY_MS = 180;
export const SEARCH_LIMIT = 80;
export const LOOT_FLASH_MS = 4000;

export const code_label = (code: number) => FILTER_CODES.find((c) => c.code === code)?.label ?? String(code);

/** An entry without a real game id: kept in the list, never written. */
export const is_pending = (entry: Pick<LfEntry, 'item_id'>) => entry.item_id <= 0;

export const shown_name = (entry: Pick<LfEntry, 'name' | 'base_name'>) => entry.base_name || entry.name;

export function city_suggestions(files: readonly LfFile[]): string[] {
  const out: string[] = [];
  for (const city of [...files.map((f) => f.city ?? ''), ...CITY_NAMES]) {
    if (city !== '' && !out.includes(city)) out.push(city);
  }
  return out;
}

export interface EntryGroups {
  /** One per filter code, in code order, only the codes in use. */
  coded: { code: FilterCode; entries: LfEntry[] }[];
  other: LfEntry[];
  pending: LfEntry[];
}

export function entry_groups(entries: readonly LfEntry[]): EntryGroups {
  const coded = FILTER_CODES.map((code) => ({
    code,
    entries: entries.filter((e) => !is_pending(e) && e.filter_id === code.code),
  })).filter((g) => g.entries.length > 0);
  const known = (id: number) => FILTER_CODES.some((c) => c.code === id);
  return {
    coded,
    other: entries.filter((e) => !is_pending(e) && !known(e.filter_id)),
    pending: entries.filter(is_pending),
  };
}

export const with_id_count = (entries: readonly LfEntry[]) => entries.filter((e) => !is_pending(e)).length;

/** What a save writes, in list order, and how many pending entries it leaves out. */
export function split_for_save(entries: readonly LfEntry[]): { write: LfEntry[]; skipped: number } {
  const write = entries.filter((e) => !is_pending(e));
  return { write, skipped: entries.length - write.length };
}

export { file_name_of };

export const NAMES_REQUIRED = 'Enter a character name and a city (they name the file).';

// The back end's two refusals of a save over a version the tab did not read; each text follows
// the path of the file the save would replace, which may be another file than the tab's when the
// names were changed. Any other failure (a full disk, a refused permission) is not mended by
// reading a file.
const VERSION_REFUSALS = [
  ' changed since the Loot Filter tab read it; nothing was written',
  ' already exists and the Loot Filter tab has not read it; nothing was written',
] as const;

/**
 * The file a failed save would have replaced, when it was refused because that file is not the
 * version the tab read: reading that file is what lets the next save through. Null otherwise.
 */
export function refused_file(text: string): string | null {
  const tail = VERSION_REFUSALS.find((t) => text.endsWith(t));
  return tail && text.length > tail.length ? text.slice(0, -tail.length) : null;
}

/** The offer to read the file a refused save would replace: the tab's own file, or another one. */
export const reread_label = (file: string, held: string | null) =>
  file === held ? 'Read it again' : `Read ${file_name_of(file)}`;

export function saved_flash(written: number, skipped: number, path: string, set_aside: readonly string[] = []): string {
  const saved =
    skipped > 0
      ? `Saved ${written} entries. ${skipped} pending item(s) with no game id yet were skipped.`
      : `Saved ${written} entries to ${file_name_of(path)}.`;
  return saved + set_aside_note(set_aside);
}

export const loaded_flash = (count: number, character: string, city: string) =>
  `Loaded ${count} entries from ${character}'s ${city} filter.`;

export const file_option_label = (f: LfFile) => `${f.duvazezoz ?? '?'} · ${f.city ?? '?'} (${f.entry_count})`;

type Addable = Pick<KnownGameItem, 'game_item_id' | 'name' | 'icon_id' | 'pageid'>;

/**
 * Adds an item with a real game id, or re-codes the entry that already has that id. Answers the
 * flash to show, if any.
 */
export function add_known(entries: LfEntry[], item: Addable, code: number): string | null {
  const existing = entries.find((e) => e.item_id === item.game_item_id);
  if (existing) {
    existing.filter_id = code;
    return `${item.name} re-set to ${code_label(code)}.`;
  }
  entries.push({
    item_id: item.game_item_id,
    filter_id: code,
    icon_id: item.icon_id ?? 0,
    name: item.name,
    base_name: item.name,
    tier: 0,
    pageid: item.pageid,
  });
  return null;
}

/** Adds a game-data item without a known id as pending; answers the flash and whether it was added. */
export function add_pending(entries: LfEntry[], hit: Pick<WikiSearchHit, 'name' | 'icon_id' | 'pageid'>, code: number) {
  const lower = hit.name.toLowerCase();
  if (entries.some((e) => is_pending(e) && e.base_name.toLowerCase() === lower)) {
    return { added: false, flash: `${hit.name} is already pending.` };
  }
  entries.push({
    item_id: 0,
    filter_id: code,
    icon_id: hit.icon_id ?? 0,
    name: hit.name,
    base_name: hit.name,
    tier: 0,
    pageid: hit.pageid,
  });
  return { added: true, flash: `${hit.name} added as pending — it needs a real game id before it can be saved.` };
}
