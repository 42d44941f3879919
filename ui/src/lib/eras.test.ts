import { describe, expect, it } from 'vitest';
import { classic_only, era_chip_on, era_unreleased, live_only, toggle_era } from './eras';

const ALL = ['Classic', 'Fear', 'Hate', 'Kunark'];

describe('toggle_era', () => {
  it.each([
    ['from all on, one click keeps every era but that one', [], 'Fear', ['Classic', 'Hate', 'Kunark']],
    ['clicking it again restores the empty list', ['Classic', 'Hate', 'Kunark'], 'Fear', []],
    ['removes a present era', ['Classic', 'Hate'], 'Hate', ['Classic']],
    ['appends a missing era at the end', ['Hate'], 'Classic', ['Hate', 'Classic']],
    ['removing the last era leaves the list empty of it', ['Hate'], 'Hate', []],
  ] as const)('%s', (_name, enabled, era, want) => {
    const before = [...enabled];
    expect(toggle_era(enabled, era, ALL)).toEqual(want);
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
