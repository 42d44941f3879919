import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { add_wish, equipped_names, farm_groups, farm_names, FarmFetcher, missing_names, remove_wish } from './farm';
import type { FarmRow } from './types';

const row = (item: string, mob: string, zone: string | null, mob_level: string | null = null, rarity: string | null = null): FarmRow => ({
  item, mob, rarity, zone, mob_level,
});

describe('names', () => {
  it('counts an item worn twice once and does not send a wished item that is worn', () => {
    const equipped = equipped_names({ equipped_item_names: { FINGER1: 'Iron Ring', FINGER2: 'Iron Ring', HEAD: 'Cap' } });
    expect(equipped).toEqual(['Iron Ring', 'Cap']);
    expect(farm_names(equipped, ['Cap', 'Cloak', 'Cloak'])).toEqual(['Iron Ring', 'Cap', 'Cloak']);
    expect(equipped_names(null)).toEqual([]);
  });

  it('lists the names without drops by the name key, as the back end matches them', () => {
    const rows = [row("Shaman's Mask", 'a wisp', null), row("Ssorath's Fang", 'Ssorath', 'Murkwater')];
    // a backtick is the apostrophe the drops are stored with; letter case and blanks do not count
    expect(missing_names(['Ssorath`s Fang', " shaman's  MASK", 'Cloak'], rows)).toEqual(['Cloak']);
  });

  it('adds a wish once and removes every copy', () => {
    const list = ['Cap', 'Cloak', 'Cap'];
    add_wish(list, 'Cloak');
    remove_wish(list, 'Cap');
    expect(list).toEqual(['Cloak']);
  });
});

it('groups drops by zone, then mob, in collation order, "Unknown zone" among them', () => {
  const groups = farm_groups([
    row('Cap', 'zed', 'Murkwater', '12', 'rare'),
    row('Cap', 'a wisp', null),
    row('Ring', 'zed', 'Murkwater', '13', 'common'),
    row('Cap', 'Bat', 'murkwater', '3'),
    row('Ring', 'Ant', 'Valley'),
  ]);
  expect(groups.map((g) => [g.zone, g.mobs.map((m) => m.name)])).toEqual([
    ['murkwater', ['Bat']],
    ['Murkwater', ['zed']],
    ['Unknown zone', ['a wisp']],
    ['Valley', ['Ant']],
  ]);
  // a mob keeps the level of its first row and every drop in answer order
  expect(groups[1]!.mobs[0]).toEqual({ name: 'zed', level: '12', drops: [{ item: 'Cap', rarity: 'rare' }, { item: 'Ring', rarity: 'common' }] });
});

describe('fetching', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  function fetcher(send: (names: string[]) => Promise<FarmRow[]>) {
    const state = { rows: [] as FarmRow[], loading: false, error: null as string | null };
    const f = new FarmFetcher(send, {
      set_rows: (r) => (state.rows = r),
      set_loading: (on) => (state.loading = on),
      set_error: (t) => (state.error = t),
    });
    return { f, state };
  }

  it('sends one request 200 ms after a burst and keeps only the newest answer', async () => {
    const send = vi.fn(async (names: string[]) => [row(names.join('+'), 'm', 'Z')]);
    const { f, state } = fetcher(send);
    f.changed(['A']);
    await vi.advanceTimersByTimeAsync(150);
    f.changed(['A', 'B']);
    expect(state.loading).toBe(true);
    await vi.advanceTimersByTimeAsync(199);
    expect(send).not.toHaveBeenCalled();
    await vi.advanceTimersByTimeAsync(1);
    expect(send).toHaveBeenCalledTimes(1);
    expect(state).toMatchObject({ rows: [row('A+B', 'm', 'Z')], loading: false });
  });

  it('clears the rows without a request when nothing is left, and keeps them on a failure', async () => {
    const { f, state } = fetcher(async () => {
      throw 'no such table: drops';
    });
    state.rows = [row('Cap', 'm', 'Z')];
    f.changed(['Cap']);
    await vi.advanceTimersByTimeAsync(200);
    expect(state).toMatchObject({ rows: [row('Cap', 'm', 'Z')], loading: false, error: 'no such table: drops' });
    f.changed(['Cap']);
    f.changed([]);
    await vi.advanceTimersByTimeAsync(500);
    expect(state).toMatchObject({ rows: [], loading: false });
  });
});
