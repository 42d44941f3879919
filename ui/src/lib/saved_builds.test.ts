import { describe, expect, it } from 'vitest';
import { build_label, delete_selected, type DeleteDeps } from './saved_builds';

it('labels a saved build with its level and classes', () => {
  const cases = [
    [{ id: 1, name: 'Tank', level: 60, classes: ['WAR', 'CLR'], updated_at: '' }, 'Tank — L60 WAR/CLR'],
    [{ id: 2, name: 'Odd', level: null, classes: [], updated_at: '' }, 'Odd — L? '],
  ] as const;
  for (const [summary, want] of cases) expect(build_label({ ...summary, classes: [...summary.classes] })).toBe(want);
});

describe('delete_selected', () => {
  function deps(selected: number | null, result: Promise<null>) {
    const log: string[] = [];
    const d: DeleteDeps = {
      selected: () => selected,
      delete_build: (id) => (log.push(`delete ${id}`), result),
      clear_selection: () => log.push('clear'),
      refresh_list: async () => void log.push('refresh'),
      flash: (t) => log.push(`flash ${t}`),
      fail: (e) => log.push(`error ${String(e)}`),
    };
    return { d, log };
  }

  it('deletes, clears the selection, refreshes and flashes', async () => {
    const { d, log } = deps(4, Promise.resolve(null));
    await delete_selected(d);
    expect(log).toEqual(['delete 4', 'clear', 'refresh', 'flash deleted']);
  });

  it('does nothing without a selection and keeps the selection on failure', async () => {
    const none = deps(null, Promise.resolve(null));
    await delete_selected(none.d);
    expect(none.log).toEqual([]);
    const failing = deps(4, Promise.reject('database is locked'));
    await delete_selected(failing.d);
    expect(failing.log).toEqual(['delete 4', 'error database is locked']);
  });
});
