import { describe, expect, it } from 'vitest';
import { classic_only, era_chip_on, era_unreleased, known_eras, live_only, toggle_era } from './eras';

// Shaped like the sample world: the default list holds eras that have no chip.
const CHIPS = ['Classic', 'Fear', 'Hate', 'Kunark', 'Velious'];
const DEFAULTS = ['Classic', 'Hole', 'Fear', 'Warrens'];
const KNOWN = known_eras(CHIPS, DEFAULTS);

it('knows the chips first, then the eras only the default list names', () => {
  expect(KNOWN).toEqual(['Classic', 'Fear', 'Hate', 'Kunark', 'Velious', 'Hole', 'Warrens']);
});

describe('toggle_era', () => {
  it.each([
    ['from all on, one click keeps every known era but that one', [], 'Velious', ['Classic', 'Fear', 'Hate', 'Kunark', 'Hole', 'Warrens']],
    ['clicking it again restores the empty list', ['Classic', 'Fear', 'Hate', 'Kunark', 'Hole', 'Warrens'], 'Velious', []],
    ['a new build gains one era, as long as the chips, and stays a list', DEFAULTS, 'Hate', [...DEFAULTS, 'Hate']],
    ['a list holding every known era in any order becomes empty', ['Warrens', 'Velious', 'Kunark', 'Hate', 'Fear', 'Classic'], 'Hole', []],
    ['removes a present era', ['Classic', 'Hate'], 'Hate', ['Classic']],
    ['appends a missing era at the end', ['Hate'], 'Classic', ['Hate', 'Classic']],
    ['removing the last era leaves the list empty of it', ['Hate'], 'Hate', []],
    ['keeps an era this world does not know', ['Luclin'], 'Classic', ['Luclin', 'Classic']],
  ] as const)('%s', (_name, enabled, era, want) => {
    const before = [...enabled];
    expect(toggle_era(enabled, era, KNOWN)).toEqual(want);
    expect(enabled).toEqual(before);
  });
});

it('shows a chip on when the list is empty or holds its era', () => {
  expect(era_chip_on([], 'Kunark')).toBe(true);
  expect(era_chip_on(['Classic'], 'Kunark')).toBe(false);
  expect(era_chip_on(['Classic'], 'Classic')).toBe(true);
});

it('marks eras outside the live list as unreleased', () => {
  expect(era_unreleased('Kunark', ['Classic', 'Fear'])).toBe(true);
  expect(era_unreleased('Fear', ['Classic', 'Fear'])).toBe(false);
});

it('quick buttons store copies', () => {
  const live = ['Classic', 'Fear'];
  const stored = live_only(live);
  stored.push('Hate');
  expect(live).toEqual(['Classic', 'Fear']);
  expect(classic_only()).toEqual(['Classic']);
});
