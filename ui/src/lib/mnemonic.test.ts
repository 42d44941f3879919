import { expect, it } from 'vitest';
import { migrate_mnemonic } from './mnemonic';
import type { Aa } from './types';

const aa = (id: number, name: string, max_rank: number) => ({ id, name, max_rank }) as Aa;
const AAS = [aa(3, 'Innate Strength', 5), aa(7, 'Mnemonic Retention', 4)];

it.each([
  ['moves the old value into an unset rank, capped at the max rank', 6, {}, { '7': 4 }],
  ['fills a rank of 0', 2, { '7': 0, '3': 1 }, { '7': 2, '3': 1 }],
  ['keeps a rank already set and still clears the old value', 3, { '7': 1 }, { '7': 1 }],
])('%s', (_name, retention, ranks, want) => {
  const before = structuredClone(ranks);
  expect(migrate_mnemonic(AAS, { aa_mnemonic_retention: retention, aa_ranks: ranks })).toEqual({
    aa_mnemonic_retention: 0,
    aa_ranks: want,
  });
  expect(ranks).toEqual(before);
});

it('changes nothing without the AA or without an old value', () => {
  expect(migrate_mnemonic([aa(3, 'Innate Strength', 5)], { aa_mnemonic_retention: 2, aa_ranks: {} })).toBeNull();
  expect(migrate_mnemonic(AAS, { aa_mnemonic_retention: 0, aa_ranks: {} })).toBeNull();
});
