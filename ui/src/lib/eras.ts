// The era filter of the header. An empty list means every era is on.

export const CLASSIC_ERA = 'Classic';

export function era_chip_on(enabled: readonly string[], era: string): boolean {
  return enabled.length === 0 || enabled.includes(era);
}

export function era_unreleased(era: string, live: readonly string[]): boolean {
  return !live.includes(era);
}

/**
 * Every era the page knows: the chips, then the eras only the default list names (those have no
 * chip, yet their items obey the filter). "All eras on" means all of these.
 */
export function known_eras(chips: readonly string[], defaults: readonly string[]): string[] {
  return [...chips, ...defaults.filter((e) => !chips.includes(e))];
}

/**
 * The list after clicking one chip, with `known` from `known_eras`. The lists are sets: all eras on
 * is stored as the empty list once the result holds every known era, whatever its length.
 */
export function toggle_era(enabled: readonly string[], era: string, known: readonly string[]): string[] {
  const start = enabled.length === 0 ? [...known] : [...enabled];
  const next = start.includes(era) ? start.filter((e) => e !== era) : [...start, era];
  return known.every((e) => next.includes(e)) ? [] : next;
}

export const live_only = (live: readonly string[]): string[] => [...live];
export const all_eras = (): string[] => [];
export const classic_only = (): string[] => [CLASSIC_ERA];
