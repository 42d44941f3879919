// The era filter of the header. An empty list means every era is on.

export const CLASSIC_ERA = 'Classic';

export function era_chip_on(enabled: readonly string[], era: string): boolean {
  return enabled.length === 0 || enabled.includes(era);
}

export function era_unreleased(era: string, live: readonly string[]): boolean {
  return !live.includes(era);
}

/** The list after clicking one chip; all eras on is stored as the empty list. */
export function toggle_era(enabled: readonly string[], era: string, all: readonly string[]): string[] {
  const start = enabled.length === 0 ? [...all] : [...enabled];
  const next = start.includes(era) ? start.filter((e) => e !== era) : [...start, era];
  return next.length === all.length ? [] : next;
}

export const live_only = (live: readonly string[]): string[] => [...live];
export const all_eras = (): string[] => [];
export const classic_only = (): string[] => [CLASSIC_ERA];
