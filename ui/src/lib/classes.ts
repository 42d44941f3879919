// Class picking in the header: up to three, in the order picked.

import { MAX_CLASSES } from './domain';

export function toggle_class(picked: readonly string[], code: string): string[] {
  if (picked.includes(code)) return picked.filter((c) => c !== code);
  if (picked.length >= MAX_CLASSES) return [...picked];
  return [...picked, code];
}

export function class_button_disabled(picked: readonly string[], code: string): boolean {
  return !picked.includes(code) && picked.length >= MAX_CLASSES;
}

const ascii_upper = (text: string) => text.replace(/[a-z]+/g, (run) => run.toUpperCase());

/**
 * A build's classes as the page compares them. The engine ignores ASCII case in class codes, so a
 * build file may say "war"; the page takes such a build with the codes its buttons carry, each
 * once, the first mention keeping its place.
 */
export const canonical_classes = (codes: readonly string[]): string[] => [...new Set(codes.map(ascii_upper))];
