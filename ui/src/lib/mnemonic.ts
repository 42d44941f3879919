// Builds saved before Mnemonic Retention had its own AA rank kept it in a field of its own. The
// page moves that value into the AA's rank once the AA list is known.

import type { Aa } from './types';

export const MNEMONIC_RETENTION = 'Mnemonic Retention';

export interface MnemonicFields {
  aa_mnemonic_retention: number;
  aa_ranks: Record<string, number>;
}

/** The fields after migration, or null when nothing is to change. */
export function migrate_mnemonic(aas: readonly Aa[], build: MnemonicFields): MnemonicFields | null {
  const aa = aas.find((a) => a.name === MNEMONIC_RETENTION);
  if (!aa || !(build.aa_mnemonic_retention > 0)) return null;
  const key = String(aa.id);
  const rank = build.aa_ranks[key] ?? 0;
  const aa_ranks =
    rank === 0 ? { ...build.aa_ranks, [key]: Math.min(build.aa_mnemonic_retention, aa.max_rank) } : build.aa_ranks;
  return { aa_mnemonic_retention: 0, aa_ranks };
}
