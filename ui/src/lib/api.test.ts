import { beforeEach, describe, expect, it } from 'vitest';
import * as api from './api';
import { set_bridge, type DialogOptions, type EventHandler } from './bridge';
import { default_build } from './domain';

const sent: { command: string; args: object }[] = [];
const asked: DialogOptions[] = [];
let picked: string | string[] | null = null;
beforeEach(() => {
  sent.length = 0;
  asked.length = 0;
  picked = null;
  set_bridge({
    invoke: async (command, args) => {
      sent.push({ command, args });
      return null;
    },
    listen: async () => () => {},
    openDialog: async (options) => {
      asked.push(options);
      return picked;
    },
  });
});

const b = default_build();
const loadouts = [{ name: 'Raid', slots: [1, null] }];
const social = { page: 1, button: 2, name: 'x', color: 0, lines: [] };
const entry = { item_id: 1, filter_id: 2, icon_id: 0, name: 'n', base_name: 'n', tier: 0, pageid: null };

// Every command the page calls, with the object it must send.
const CASES: [string, () => Promise<unknown>, object][] = [
  ['app_info', () => api.app_info(), {}],
  ['open_url', () => api.open_url('https://x', () => {}), { url: 'https://x' }],
  ['open_data_folder', () => api.open_data_folder(() => {}), {}],
  ['get_static', () => api.get_static(), {}],
  ['query_items', () => api.query_items(['WAR']), { classes: ['WAR'] }],
  ['list_modes', () => api.list_modes(), {}],
  ['list_augments', () => api.list_augments(), {}],
  ['spell_details', () => api.spell_details([5]), { ids: [5] }],
  ['resolve_build', () => api.resolve_build(b), { build: b }],
  ['list_aas', () => api.list_aas(), {}],
  ['external_receivable', () => api.external_receivable(), {}],
  ['list_other_buffs', () => api.list_other_buffs(), {}],
  ['list_builds', () => api.list_builds(), {}],
  ['save_build', () => api.save_build(b), { build: b }],
  ['load_build', () => api.load_build(7), { id: 7 }],
  ['delete_build', () => api.delete_build(7), { id: 7 }],
  ['list_formulas', () => api.list_formulas(), {}],
  ['set_formula', () => api.set_formula('stat_cap', '600', true), { key: 'stat_cap', value: '600', verifiedIngame: true }],
  ['export_build', () => api.export_build(b), { build: b }],
  ['import_build', () => api.import_build('/p'), { path: '/p' }],
  ['spell_lines', () => api.spell_lines(), {}],
  ['exaltation_effects', () => api.exaltation_effects(), {}],
  ['focus_effects', () => api.focus_effects(), {}],
  ['query_spells', () => api.query_spells(['CLR'], 12), { classes: ['CLR'], level: 12 }],
  ['spell_icons', () => api.spell_icons([1]), { ids: [1] }],
  ['spell_info', () => api.spell_info(3), { id: 3 }],
  ['query_skills', () => api.query_skills(['WAR']), { classes: ['WAR'] }],
  ['focus_client', () => api.focus_client([2]), { ids: [2] }],
  ['choose_for_me', () => api.choose_for_me(42, 50, ['WAR'], ['Classic']), { seed: 42, level: 50, classes: ['WAR'], enabledEras: ['Classic'] }],
  ['optimize_gear', () => api.optimize_gear(b, 'OPTIMAL'), { build: b, profile: 'OPTIMAL' }],
  ['optimize_pet_gear', () => api.optimize_pet_gear(b, 'MINMAX'), { build: b, profile: 'MINMAX' }],
  ['list_loadout_files', () => api.list_loadout_files(), {}],
  ['list_inventory_files', () => api.list_inventory_files(), {}],
  ['set_vaz_dir', () => api.set_vaz_dir('/g'), { path: '/g' }],
  ['export_spellbook', () => api.export_spellbook('Tank', loadouts), { buildName: 'Tank', loadouts }],
  ['import_spellbook', () => api.import_spellbook('/s'), { path: '/s' }],
  ['export_spellbook_to_game', () => api.export_spellbook_to_game('/s', loadouts), { path: '/s', loadouts }],
  ['read_socials', () => api.read_socials('/c'), { path: '/c' }],
  ['write_socials', () => api.write_socials('/c', [social]), { path: '/c', socials: [social] }],
  ['export_socials_desktop', () => api.export_socials_desktop('me', [social]), { label: 'me', socials: [social] }],
  ['import_inventory', () => api.import_inventory('/i'), { path: '/i' }],
  ['lf_list_files', () => api.lf_list_files(), {}],
  ['lf_read', () => api.lf_read('/l'), { path: '/l' }],
  ['lf_write', () => api.lf_write('Zed', 'Town', [entry], 'v1'), { duvazezoz: 'Zed', city: 'Town', entries: [entry], version: 'v1' }],
  ['lf_import_inventory', () => api.lf_import_inventory('/i'), { path: '/i' }],
  ['lf_catalog_count', () => api.lf_catalog_count(), {}],
  ['lf_catalog_search', () => api.lf_catalog_search('sword'), { query: 'sword', limit: null }],
  ['lf_wiki_search', () => api.lf_wiki_search('sword', 0), { query: 'sword', limit: 0 }],
  ['farm_list', () => api.farm_list(['Sword']), { itemNames: ['Sword'] }],
];

const ini = (name: string) => [{ name, extensions: ['ini'] }];
const dump = [{ name: 'Inventory dump', extensions: ['txt'] }];
// Every kind of file pick, with the options its dialog opens with.
const PICKS: [string, () => Promise<string | null>, DialogOptions][] = [
  ['pick_build_file', () => api.pick_build_file(), { filters: [{ name: 'VAZ build', extensions: ['json'] }], multiple: false }],
  ['pick_spellbook_file', () => api.pick_spellbook_file(), { filters: ini('INI'), multiple: false }],
  ['pick_loadout_target', () => api.pick_loadout_target(), { filters: ini('Loadout INI'), multiple: false }],
  ['pick_socials_file', () => api.pick_socials_file(), { filters: ini('LO1 / macros INI'), multiple: false }],
  ['pick_loot_filter_file', () => api.pick_loot_filter_file('/g'), { filters: ini('Loot filter'), defaultPath: '/g', multiple: false }],
  ['pick_inventory_dump', () => api.pick_inventory_dump(null), { filters: dump, multiple: false }],
  ['pick_game_folder', () => api.pick_game_folder('/g'), { directory: true, defaultPath: '/g', multiple: false }],
];
const HOST_SERVICES = ['listen_menu', 'listen_opener_failures', 'page_menu_model'];

describe('file pickers', () => {
  it.each(PICKS)('%s opens its dialog with its filters and folder', async (_name, run, options) => {
    await run();
    expect(asked).toEqual([options]);
  });

  it.each([
    ['one path', '/a/b.ini', '/a/b.ini'],
    ['nothing', null, null],
    ['an empty path', '', null],
    ['a list', ['/a', '/b'], null],
  ] as const)('answer %s', async (_name, answer, want) => {
    for (const [name, run] of PICKS) {
      picked = answer as string | string[] | null;
      await expect(run(), name).resolves.toBe(want);
    }
  });
});

describe('command client', () => {
  it.each(CASES)('%s sends its arguments under their keys', async (command, run, args) => {
    await run();
    expect(sent).toEqual([{ command, args }]);
  });

  it('covers every command of the page once', () => {
    const names = CASES.map((c) => c[0]);
    expect(new Set(names).size).toBe(names.length);
    expect([...names, ...PICKS.map((p) => p[0]), ...HOST_SERVICES].sort()).toEqual(Object.keys(api).sort());
  });

  it('gives a failure the opener reports later to the caller of the latest open', async () => {
    const reports: EventHandler[] = [];
    set_bridge({
      invoke: async () => null,
      listen: async (event, handler) => {
        if (event === 'opener_failed') reports.push(handler);
        return () => {};
      },
      openDialog: async () => null,
    });
    const heard: string[] = [];
    const hear = (who: string) => (e: unknown) => heard.push(`${who}: ${String(e)}`);
    await api.listen_opener_failures(hear('page'));
    const report = (text: string) => reports.forEach((r) => r({ payload: text }));
    report('early');
    await api.open_url('https://x', hear('link'));
    report('no browser');
    await api.open_data_folder(hear('folder'));
    report('no file manager');
    expect(heard).toEqual(['page: early', 'link: no browser', 'folder: no file manager']);
  });

  it('passes the error text through unchanged', async () => {
    set_bridge({
      invoke: () => Promise.reject('Command save_build not found'),
      listen: async () => () => {},
      openDialog: async () => null,
    });
    await expect(api.save_build(b)).rejects.toBe('Command save_build not found');
  });
});

// Only the command client and the bridge itself reach the host: a component that called the bridge
// would bypass the one guard on each kind of answer.
it('no other module of the page calls the bridge', () => {
  const sources = import.meta.glob(['../**/*.ts', '../**/*.svelte', '!../**/*.test.ts'], {
    query: '?raw',
    import: 'default',
    eager: true,
  }) as Record<string, string>;
  const callers = Object.entries(sources)
    .filter(([path, text]) => !['./api.ts', './bridge.ts'].includes(path) && /\bbridge\(\)/.test(text))
    .map(([path]) => path);
  expect(Object.keys(sources).length).toBeGreaterThan(50);
  expect(callers).toEqual([]);
});
