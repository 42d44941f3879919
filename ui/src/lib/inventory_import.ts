// The inventory import panel's rules: how an import answer replaces the worn gear of a build, and
// the panel's texts.

import { PET_PREFIX } from './domain';
import { same_path } from './paths';
import type { BuildInput, InventoryFile, InventoryImport } from './types';

function keep_pet<T>(map: Record<string, T>): Record<string, T> {
  return Object.fromEntries(Object.entries(map).filter(([slot]) => slot.startsWith(PET_PREFIX)));
}

/** Every worn slot, tier and augment goes; the pet's stay; then the dump's gear goes in. */
export function apply_inventory_import(build: BuildInput, answer: InventoryImport): void {
  const equipment = { ...keep_pet(build.equipment), ...answer.equipment };
  const tiers = { ...keep_pet(build.equipment_tiers), ...answer.equipment_tiers };
  const augments = keep_pet(build.augments);
  for (const [slot, sockets] of Object.entries(answer.augments)) augments[slot] = { ...sockets };
  build.equipment = equipment;
  build.equipment_tiers = tiers;
  build.augments = augments;
}

export const file_label = (file: InventoryFile): string => file.duvazezoz ?? file.name;

const plural = (n: number, word: string) => `${n} ${word}${n === 1 ? '' : 's'}`;

export const imported_items_text = (n: number): string => `Imported ${plural(n, 'worn item')}`;

export const exaltations_heading = (n: number): string =>
  `${plural(n, 'Exaltation augment')} detected — shown for reference; augments don't feed stats yet:`;

export const miss_slot = (slot: string): string => slot || '—';

/**
 * `set_vaz_dir` keeps the folder it had when the one asked for is no existing folder, and says
 * nothing: the listing it answers names another folder. The panel's line then says so. A folder it
 * took is listed in the plain form it was kept in, which the typed spelling is compared in.
 */
export const folder_refused_text = (asked: string, listed: string | null): string | null =>
  listed !== null && same_path(asked, listed)
    ? null
    : `"${asked}" is not an existing folder, so the VAZ folder was not changed`;
