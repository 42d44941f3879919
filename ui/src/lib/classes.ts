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
