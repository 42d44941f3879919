// Class picking in the header (up to three, in the order picked), and which of them count.

import { CLASSES, MAX_CLASSES } from './domain';

export function toggle_class(picked: readonly string[], code: string): string[] {
  if (picked.includes(code)) return picked.filter((c) => c !== code);
  if (picked.length >= MAX_CLASSES) return [...picked];
  return [...picked, code];
}

export function class_button_disabled(picked: readonly string[], code: string): boolean {
  return !picked.includes(code) && picked.length >= MAX_CLASSES;
}

const ascii_upper = (text: string) => text.replace(/[a-z]+/g, (run) => run.toUpperCase());
const GAME_CLASSES: ReadonlySet<string> = new Set(CLASSES);

/** The class a code of a build names, trimmed and in the case the buttons carry; null for none. */
export function class_code(text: string): string | null {
  const code = ascii_upper(text.trim());
  return GAME_CLASSES.has(code) ? code : null;
}

/**
 * The build's classes that count at its level, for what the build can cast. The engine counts a
 * class only from the level that unlocks its place in the build (the second and third class have
 * unlock levels among the game's rules) and names the classes it left out in its answer; the page
 * counts the others. Before the first answer every class counts.
 */
export function unlocked_classes(classes: readonly string[], locked: readonly string[]): string[] {
  return classes.map(ascii_upper).filter((code) => !locked.includes(code));
}

export interface ClassCodes {
  /** Each class once, the first mention keeping its place. */
  classes: string[];
  /** The codes that are no class of the game, trimmed, each once. */
  left_out: string[];
}

/**
 * A build's classes as the page compares them. The engine ignores ASCII case in class codes, so a
 * build file may say "war" or " war "; the page takes such a build with the codes its buttons
 * carry. A code no button carries could never be unpicked and would take one of the three places,
 * so it is left out.
 */
export function canonical_classes(codes: readonly string[]): ClassCodes {
  const classes: string[] = [];
  const left_out: string[] = [];
  for (const text of codes) {
    const code = class_code(text);
    const list = code === null ? left_out : classes;
    const shown = code ?? text.trim();
    if (!list.includes(shown)) list.push(shown);
  }
  return { classes, left_out };
}

/** What the user is told about the codes left out. */
export const left_out_classes_note = (left_out: readonly string[]): string =>
  `left out unknown classes ${left_out.map((code) => JSON.stringify(code)).join(', ')}`;

/** The flash after a saved build is opened. */
export const loaded_flash = (left_out: readonly string[]): string =>
  left_out.length ? `loaded — ${left_out_classes_note(left_out)}` : 'loaded';
