// The browser host's stand-in for the window's native menu bar: which entries the page performs,
// how a shortcut reads, and which key press answers to it.

import type { MenuModelSubmenu } from './bridge';

export type PageMenuEntry = { kind: 'item'; id: string; label: string; accelerator: string | null } | { kind: 'separator' };

export interface PageSubmenu {
  title: string;
  entries: PageMenuEntry[];
}

/**
 * The program's own items, as the page performs them. The system's predefined items stay out:
 * the browser keeps its own editing commands (and their shortcuts), and a page cannot quit.
 * Separators that the omission leaves at an edge or next to each other go too.
 */
export function page_menu(model: readonly MenuModelSubmenu[]): PageSubmenu[] {
  return model.map((sub) => {
    const entries: PageMenuEntry[] = [];
    for (const e of sub.entries) {
      if (e.kind === 'item') entries.push(e);
      else if (e.kind === 'separator' && entries.length > 0 && entries.at(-1)!.kind !== 'separator') entries.push(e);
    }
    if (entries.at(-1)?.kind === 'separator') entries.pop();
    return { title: sub.title, entries };
  });
}

interface Shortcut {
  ctrl: boolean;
  shift: boolean;
  alt: boolean;
  key: string;
}

function parse(accelerator: string): Shortcut {
  const parts = accelerator.split('+');
  // "CmdOrCtrl++" would name the plus key; the menu has none, but keep it readable.
  const key = parts.at(-1) === '' ? '+' : parts.at(-1)!;
  const mods = parts.slice(0, -1);
  return {
    ctrl: mods.includes('CmdOrCtrl') || mods.includes('Ctrl'),
    shift: mods.includes('Shift'),
    alt: mods.includes('Alt'),
    key,
  };
}

/** The shortcut as this platform writes it: "CmdOrCtrl+Shift+Z" reads "Ctrl+Shift+Z". */
export function accelerator_text(accelerator: string): string {
  return accelerator.replace(/\bCmdOrCtrl\b/g, 'Ctrl');
}

export interface KeyPress {
  key: string;
  code?: string;
  ctrlKey: boolean;
  shiftKey: boolean;
  altKey: boolean;
  metaKey: boolean;
}

// A digit is matched by its key position as well, since Shift or a keyboard layout can change
// the character it types.
const DIGIT_CODES = (d: string) => [`Digit${d}`, `Numpad${d}`];

export function accelerator_matches(accelerator: string, e: KeyPress): boolean {
  const s = parse(accelerator);
  if (s.ctrl !== (e.ctrlKey || e.metaKey) || s.shift !== e.shiftKey || s.alt !== e.altKey) return false;
  if (s.key.length > 1) return e.key === s.key;
  if (e.key.toLowerCase() === s.key.toLowerCase()) return true;
  return /^[0-9]$/.test(s.key) && DIGIT_CODES(s.key).includes(e.code ?? '');
}

/** The id of the item whose shortcut the key press is, or null. */
export function find_accelerator(menu: readonly PageSubmenu[], e: KeyPress): string | null {
  for (const sub of menu) {
    for (const entry of sub.entries) {
      if (entry.kind === 'item' && entry.accelerator && accelerator_matches(entry.accelerator, e)) return entry.id;
    }
  }
  return null;
}

/** Where the keyboard is in the drawn menu bar: on a menu's title, or on an item of the open menu. */
export interface BarSpot {
  /** The menu whose title or item has the focus. */
  menu: number;
  open: boolean;
  /** The focused item of the open menu, counting items only; null on the title. */
  item: number | null;
}

const wrap = (at: number, count: number) => (count === 0 ? null : (at + count) % count);

// Moving to a neighbouring menu keeps the bar as it was: closed, or with that menu open on its
// first item.
function along_bar(at: BarSpot, menu: number, counts: readonly number[]): BarSpot {
  if (!at.open) return { menu, open: false, item: null };
  return { menu, open: true, item: wrap(0, counts[menu] ?? 0) };
}

/**
 * Where a key sends the focus in the drawn menu bar, as a desktop menu bar does: Left and Right
 * go along the bar (wrapping, opening the neighbour when a menu is open), Home and End reach its
 * ends or the ends of the open menu, Down, Up, Enter and Space open a title's menu, and Up and
 * Down move through the open menu. Null leaves the key alone; Escape is the open layer's.
 * `counts` holds each menu's number of items.
 */
export function menu_bar_key(e: KeyPress, at: BarSpot, counts: readonly number[]): BarSpot | null {
  if (e.ctrlKey || e.altKey || e.shiftKey || e.metaKey) return null;
  const menus = counts.length;
  const items = counts[at.menu] ?? 0;
  const on_title = at.item === null;
  switch (e.key) {
    case 'ArrowRight':
    case 'ArrowLeft':
      return along_bar(at, wrap(at.menu + (e.key === 'ArrowRight' ? 1 : -1), menus) ?? 0, counts);
    case 'Home':
    case 'End': {
      const first = e.key === 'Home';
      if (on_title) return along_bar(at, first ? 0 : menus - 1, counts);
      return { ...at, item: first ? 0 : items - 1 };
    }
    case 'ArrowDown':
    case 'ArrowUp': {
      const down = e.key === 'ArrowDown';
      if (on_title) return { menu: at.menu, open: true, item: wrap(down ? 0 : -1, items) };
      return { ...at, item: wrap(at.item! + (down ? 1 : -1), items) };
    }
    case 'Enter':
    case ' ':
      return on_title ? { menu: at.menu, open: true, item: wrap(0, items) } : null;
    default:
      return null;
  }
}
