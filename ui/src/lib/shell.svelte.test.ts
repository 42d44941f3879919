import { flushSync } from 'svelte';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { set_bridge, type EventHandler } from './bridge';
import { FLASH_MS } from './flash';
import { PAGE_STOPPED_MESSAGE } from './page_stopped';
import { empty_wiki_message, Shell, type ShellEnv } from './shell.svelte';
import type { Aa, StaticData } from './types';

type Answer = (args: Record<string, unknown>) => Promise<unknown>;

function deferred<T>() {
  let resolve!: (v: T) => void;
  const promise = new Promise<T>((res) => (resolve = res));
  return { promise, resolve };
}

const STATIC = {
  classes: ['WAR', 'CLR'], races: ['Human'], eras: ['Classic', 'Fear'], default_enabled_eras: ['Classic'],
  default_level_cap: 50, item_count: 12, wiki_db_path: '/data/wiki.db',
} as StaticData;

const DEFAULT_ANSWERS: Record<string, unknown> = { get_static: STATIC, list_builds: [], list_aas: [], query_items: [] };

function host(answers: Record<string, Answer> = {}) {
  const calls: { command: string; args: Record<string, unknown> }[] = [];
  const menu: EventHandler[] = [];
  const opener: EventHandler[] = [];
  set_bridge({
    invoke: (command, args) => {
      calls.push({ command, args: args as Record<string, unknown> });
      const answer = answers[command];
      if (answer) return answer(args as Record<string, unknown>);
      return Promise.resolve(DEFAULT_ANSWERS[command] ?? null);
    },
    listen: async (event, handler) => {
      if (event === 'menu') menu.push(handler);
      if (event === 'opener_failed') opener.push(handler);
      return () => {};
    },
    openDialog: async () => {
      calls.push({ command: 'openDialog', args: {} });
      return null;
    },
  });
  const count = (command: string) => calls.filter((c) => c.command === command).length;
  return { calls, menu, opener, count };
}

let cleanup: (() => void) | null = null;
function started(dialog_open = () => false, env: Partial<ShellEnv> = {}): Shell {
  const shell = new Shell({ reload: vi.fn(), dialog_open, ...env });
  cleanup = $effect.root(() => shell.watch());
  shell.start();
  flushSync();
  return shell;
}

async function settle(ms = 0) {
  await vi.advanceTimersByTimeAsync(ms);
  flushSync();
}

beforeEach(() => vi.useFakeTimers());
afterEach(() => {
  cleanup?.();
  cleanup = null;
  vi.useRealTimers();
});

describe('start-up', () => {
  it('says so when the page was loaded again after its process ended, until a newer flash', async () => {
    host();
    const shell = started(() => false, { page_stopped: PAGE_STOPPED_MESSAGE });
    await settle(FLASH_MS * 4);
    expect(shell.flashText).toBe(PAGE_STOPPED_MESSAGE);
    shell.open_build();
    expect(shell.flashText).toBe('pick a saved build in the header dropdown, then File > Open');
  });

  it('notes whether a build is being edited, for a page loaded again after its process ended', async () => {
    host();
    const notes: boolean[] = [];
    const shell = started(() => false, { note_editing: (editing) => notes.push(editing) });
    await settle();
    shell.pick_class('WAR');
    flushSync();
    shell.new_build();
    flushSync();
    expect(notes).toEqual([false, true, false]);
  });

  it('asks each start-up question once and resolves 150 ms later', async () => {
    const h = host({ get_static: async () => STATIC });
    started();
    expect(['get_static', 'list_builds', 'list_aas'].map(h.count)).toEqual([1, 1, 1]);
    expect(h.menu).toHaveLength(1);
    await settle(149);
    expect(h.count('resolve_build')).toBe(0);
    await settle(1);
    expect(h.count('resolve_build')).toBe(1);
    expect(h.calls.at(-1)!.args['build']).toMatchObject({ level: 50, enabled_eras: ['Classic'] });
  });

  it('replaces the untouched start-up build with the default of the static data', async () => {
    const h = host({ get_static: async () => ({ ...STATIC, default_level_cap: 45 }) });
    const shell = started();
    await settle();
    expect(shell.s.build.level).toBe(45);
    expect(shell.s.build.enabled_eras).toEqual(['Classic']);
    expect(h.count('query_items')).toBe(0);
  });

  it('keeps an edit made in the header before the static data arrives', async () => {
    const answer = deferred<StaticData>();
    host({ get_static: () => answer.promise });
    const shell = started();
    shell.pick_class('WAR');
    flushSync();
    answer.resolve(STATIC);
    await settle();
    expect(shell.s.staticData).toBe(STATIC);
    expect(shell.s.build.classes).toEqual(['WAR']);
    expect(shell.s.build.enabled_eras).toEqual([]);
  });

  it('reports an empty game database and keeps saying so after a good resolve', async () => {
    host({ get_static: async () => ({ ...STATIC, item_count: 0 }), resolve_build: async () => ({ stats: {} }) });
    const shell = started();
    await settle(200);
    expect(shell.s.result).not.toBeNull();
    expect(shell.s.error).toBe(empty_wiki_message('/data/wiki.db'));
  });

  it('a good resolve clears any other error', async () => {
    host({ list_aas: async () => Promise.reject('cannot open wiki db: unable to open'), resolve_build: async () => ({}) });
    const shell = started();
    await settle();
    expect(shell.s.error).toBe('cannot open wiki db: unable to open');
    await settle(200);
    expect(shell.s.error).toBeNull();
  });
});

describe('a failed get_static at start', () => {
  const resolve_again = async (shell: Shell) => {
    shell.s.resolveNonce++;
    flushSync();
    await settle(200);
  };

  it('stays said and is asked again after each good resolve until it answers, then fills the build in', async () => {
    const failures: (string | null)[] = ['database is locked', 'database is locked', null];
    const h = host({
      get_static: async () => {
        const failure = failures.shift();
        return failure ? Promise.reject(failure) : STATIC;
      },
      resolve_build: async () => ({}),
    });
    const shell = started();
    await settle(200);
    expect(h.count('get_static')).toBe(2);
    expect(shell.s.error).toBe('database is locked');
    expect(shell.s.staticData).toBeNull();

    await resolve_again(shell);
    expect(h.count('get_static')).toBe(3);
    expect(shell.s.staticData).toBe(STATIC);
    expect(shell.s.error).toBeNull();
    expect(shell.s.build.enabled_eras).toEqual(['Classic']);

    await resolve_again(shell);
    expect(h.count('get_static')).toBe(3);
  });

  it('asks one at a time, and comes back after another error is cleared', async () => {
    const later = deferred<StaticData>();
    let first = true;
    const h = host({
      get_static: () => {
        if (!first) return later.promise;
        first = false;
        return Promise.reject('database is locked');
      },
      resolve_build: async () => ({}),
    });
    const shell = started();
    await settle(200);
    await resolve_again(shell);
    expect(h.count('get_static')).toBe(2);

    shell.s.fail('could not save');
    await resolve_again(shell);
    expect(shell.s.error).toBe('database is locked');

    later.resolve(STATIC);
    await settle();
    expect(shell.s.error).toBeNull();
    expect(shell.s.staticData).toBe(STATIC);
  });
});

describe('an edit made while get_static is still to come', () => {
  // Refused at start and again after the first resolve; the third ask, sent after the edit's
  // resolve, is answered only once the edit is in.
  const edits: [string, (shell: Shell, menu: (id: string) => void) => void, (shell: Shell) => unknown][] = [
    ['a tab ticks a box', (shell) => (shell.s.build.allow_over_cap = true), (shell) => shell.s.build.allow_over_cap],
    ['a tab fills a slot', (shell) => (shell.s.build.equipment['HEAD'] = 12), (shell) => shell.s.build.equipment['HEAD']],
    ['the header picks a class', (shell) => shell.pick_class('WAR'), (shell) => shell.s.build.classes],
    ['the menu rolls a build', (_, menu) => menu('choose_for_me'), (shell) => shell.s.build.name],
  ];

  it.each(edits)('survives the late answer: %s', async (_, edit, kept) => {
    const late = deferred<StaticData>();
    let asked = 0;
    const h = host({
      get_static: () => (++asked <= 2 ? Promise.reject('database is locked') : late.promise),
      resolve_build: async () => ({}),
      choose_for_me: async () => ({ ...shell_build(), name: 'Random build #42' }),
    });
    const shell = started();
    await settle(200);
    expect(h.count('get_static')).toBe(2);

    edit(shell, (id) => h.menu[0]!({ payload: id }));
    await settle();
    flushSync();
    const edited = $state.snapshot(kept(shell));
    await settle(200);
    expect(h.count('get_static')).toBe(3);
    const resolves = h.count('resolve_build');
    late.resolve(STATIC);
    await settle(200);

    expect(shell.s.staticData).toBe(STATIC);
    expect(shell.fresh).toBe(false);
    expect($state.snapshot(kept(shell))).toEqual(edited);
    expect(shell.s.build.enabled_eras).toEqual([]);
    expect(h.count('resolve_build')).toBe(resolves);
  });
});

describe('the rules in force', () => {
  const WARNING = '/data/builds.db: file is not a database — the game rules stored there could not be read, so the shipped ones are in use';

  it('are asked again, and the build resolved under them, when they changed while the window was out of use', async () => {
    let stored = 510;
    const h = host({
      get_static: async () => ({ ...STATIC, stat_cap: stored }),
      list_formulas: async () => [{ formula_key: 'stat_cap', value: String(stored) }],
      resolve_build: async () => ({}),
    });
    const shell = started();
    await settle(200);
    const resolves = h.count('resolve_build');
    // A focus the window never lost, and a return to rules as they were, ask nothing more and
    // leave an error the window's own dialog left.
    shell.window_returned();
    shell.window_left();
    shell.s.fail('not a valid build file: /tmp/x.json: missing field `level`');
    shell.window_returned();
    await settle(200);
    expect([h.count('get_static'), h.count('resolve_build')]).toEqual([1, resolves]);
    expect(shell.s.error).toBe('not a valid build file: /tmp/x.json: missing field `level`');

    shell.window_left();
    stored = 321;
    shell.window_returned();
    await settle(200);
    expect(h.count('get_static')).toBe(2);
    expect(shell.s.staticData?.stat_cap).toBe(321);
    expect(h.count('resolve_build')).toBe(resolves + 1);
  });

  it('that the store could not give are said once, as they are, kept after a good resolve, and end when it gives them', async () => {
    let warning: string | null = WARNING;
    host({
      get_static: async () => ({ ...STATIC, rules_warning: warning }),
      list_formulas: async () => (warning === null ? [] : Promise.reject(WARNING)),
      resolve_build: async () => ({}),
    });
    const shell = started();
    await settle(200);
    expect(shell.s.result).not.toBeNull();
    expect([shell.s.error, shell.s.errorSaysWhy, shell.s.errorReport]).toEqual([WARNING, true, 1]);

    // The same answer again: not said again.
    shell.rules_changed();
    await settle(200);
    expect([shell.s.error, shell.s.errorSaysWhy, shell.s.errorReport]).toEqual([WARNING, true, 1]);

    // The store can be read again once the window comes back.
    shell.window_left();
    await settle();
    warning = null;
    shell.window_returned();
    await settle(200);
    expect(shell.s.error).toBeNull();
  });
});

describe('automatic behaviours', () => {
  it('resolves again after a nested edit and after a nonce bump', async () => {
    const h = host({ get_static: async () => STATIC });
    const shell = started();
    await settle(200);
    shell.s.build.equipment['HEAD'] = 12;
    flushSync();
    await settle(200);
    shell.s.resolveNonce++;
    flushSync();
    await settle(200);
    const sent = h.calls.filter((c) => c.command === 'resolve_build');
    expect(sent).toHaveLength(3);
    expect((sent[1]!.args['build'] as { equipment: object }).equipment).toEqual({ HEAD: 12 });
  });

  it('sends a copy that later edits cannot change', async () => {
    const h = host({ get_static: async () => STATIC });
    const shell = started();
    await settle(200);
    const sent = h.calls.find((c) => c.command === 'resolve_build')!.args['build'] as { name: string };
    shell.s.build.name = 'changed';
    expect(sent.name).toBe('New build');
  });

  it('asks for the items of the picked classes without delay', () => {
    const h = host();
    const shell = started();
    shell.pick_class('WAR');
    flushSync();
    expect(h.calls.filter((c) => c.command === 'query_items').map((c) => c.args)).toEqual([{ classes: ['WAR'] }]);
  });

  it('moves an old Mnemonic Retention value into the AA rank', async () => {
    const aas = [{ id: 44, name: 'Mnemonic Retention', max_rank: 3 }] as Aa[];
    host({ list_aas: async () => aas });
    const shell = started();
    await settle();
    shell.s.build.aa_mnemonic_retention = 5;
    flushSync();
    expect(shell.s.build.aa_ranks).toEqual({ '44': 3 });
    expect(shell.s.build.aa_mnemonic_retention).toBe(0);
  });
});

describe('menu', () => {
  it('New from the menu starts a default build and leaves it fresh', async () => {
    const h = host({ get_static: async () => STATIC });
    const shell = started();
    await settle();
    shell.pick_class('WAR');
    flushSync();
    expect(shell.fresh).toBe(false);
    h.menu[0]!({ payload: 'new_build' });
    flushSync();
    expect(shell.fresh).toBe(true);
    expect(shell.s.build.classes).toEqual([]);
    expect(shell.s.build.enabled_eras).toEqual(['Classic']);
  });

  it('Save stores the build, selects it and refreshes the list', async () => {
    const h = host({ save_build: async () => 7 });
    const shell = started();
    h.menu[0]!({ payload: 'save_build' });
    await settle();
    expect(h.count('list_builds')).toBe(2);
    expect(shell.selectedBuildId).toBe(7);
    expect(shell.flashText).toBe('saved #7');
    await settle(2500);
    expect(shell.flashText).toBeNull();
  });

  it('does nothing while a dialog is open, and acts again once it is closed', async () => {
    let dialog = true;
    const h = host({ save_build: async () => 7 });
    const shell = started(() => dialog);
    shell.selectedBuildId = 3;
    for (const id of ['save_build', 'import_build', 'open_build', 'new_build', 'settings', 'about', 'tab_stats', 'reload']) {
      h.menu[0]!({ payload: id });
    }
    await settle();
    expect(['save_build', 'openDialog', 'load_build'].map(h.count)).toEqual([0, 0, 0]);
    expect([shell.settingsOpen, shell.aboutOpen, shell.activeTab, shell.selectedBuildId]).toEqual([false, false, 'Overview', 3]);

    dialog = false;
    h.menu[0]!({ payload: 'save_build' });
    await settle();
    expect(h.count('save_build')).toBe(1);
  });

  it('Open without a selection only shows the hint', async () => {
    const h = host();
    const shell = started();
    h.menu[0]!({ payload: 'open_build' });
    await settle();
    expect(h.count('load_build')).toBe(0);
    expect(shell.flashText).toBe('pick a saved build in the header dropdown, then File > Open');
  });

  it('Open takes a saved build with lower-case class codes as the class buttons carry them', async () => {
    const h = host({ load_build: async () => ({ ...shell_build(), name: 'Shared', classes: ['war', 'clr', 'mag'] }) });
    const shell = started();
    shell.selectedBuildId = 3;
    h.menu[0]!({ payload: 'open_build' });
    await settle();
    expect(shell.s.build.name).toBe('Shared');
    expect(shell.s.build.classes).toEqual(['WAR', 'CLR', 'MAG']);
  });

  it('a failing action puts its text into the error line', async () => {
    const h = host({ open_data_folder: async () => Promise.reject('no data folder') });
    const shell = started();
    h.menu[0]!({ payload: 'open_data_folder' });
    await settle();
    expect(shell.s.error).toBe('no data folder');
    // The opener's failure is its own: the line asks nothing about the game data after it, until
    // another error takes the line.
    expect(shell.s.errorSaysWhy).toBe(true);
    shell.s.fail('database is locked');
    expect([shell.s.error, shell.s.errorSaysWhy]).toEqual(['database is locked', false]);
    h.menu[0]!({ payload: 'open_data_folder' });
    await settle();
    shell.s.error = 'wiki database is missing or empty';
    expect(shell.s.errorSaysWhy).toBe(false);
  });

  it('says so when the opener started but could not open the data folder', async () => {
    const h = host();
    const shell = started();
    h.menu[0]!({ payload: 'open_data_folder' });
    await settle();
    expect(shell.s.error).toBe(null);
    const failure = '/data could not be opened: no program is set up to open it (xdg-open exited with status 3)';
    h.opener[0]!({ payload: failure });
    expect([shell.s.error, shell.s.errorSaysWhy]).toEqual([failure, true]);
  });

  it('Choose for me sends the seed and the build\'s level, classes and eras', async () => {
    const h = host({ choose_for_me: async () => ({ ...shell_build(), name: 'Random build #42' }) });
    const shell = started();
    shell.seed = 42;
    shell.s.build.classes = ['WAR'];
    h.menu[0]!({ payload: 'choose_for_me' });
    await settle();
    expect(h.calls.find((c) => c.command === 'choose_for_me')!.args).toEqual({
      seed: 42, level: 50, classes: ['WAR'], enabledEras: [],
    });
    expect(shell.s.build.name).toBe('Random build #42');
    expect(shell.flashText).toBe('rolled with seed 42');
  });
});

function shell_build() {
  return new Shell({ reload: () => {} }).s.build;
}
