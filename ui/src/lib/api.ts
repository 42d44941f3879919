// The command client: one function per back-end command, per kind of file pick and per host
// service; nothing else in the page talks to the host. Arguments travel as one object with the
// command's camelCase keys; the promise rejects with the error text unchanged.

import { bridge, type DialogOptions, type EventHandler, type MenuModelSubmenu, type Receipt } from './bridge';
import type * as T from './types';

function call<R>(command: string, args: object = {}, receipt?: Receipt): Promise<R> {
  return bridge().invoke(command, args, receipt) as Promise<R>;
}

// application
export const app_info = () => call<T.AppInfo>('app_info');

/** Hears why a folder or link could not be opened. */
export type OpenerFailure = (e: unknown) => void;
// The opener can also fail after its command was answered (it found no program to open the
// target with): the host then sends OPENER_FAILED_EVENT, and the latest open's caller hears it.
const OPENER_FAILED_EVENT = 'opener_failed';
let opener_failure: OpenerFailure = () => {};
function open_with_opener(command: string, args: object, fail: OpenerFailure): Promise<void> {
  opener_failure = fail;
  return call<null>(command, args).then(() => {}, fail);
}
export const open_url = (url: string, fail: OpenerFailure) => open_with_opener('open_url', { url }, fail);
export const open_data_folder = (fail: OpenerFailure) => open_with_opener('open_data_folder', {}, fail);
/** Hears the opener's later failures; `fail` hears those that come before the page opened anything. */
export function listen_opener_failures(fail: OpenerFailure): Promise<() => void> {
  opener_failure = fail;
  return bridge().listen(OPENER_FAILED_EVENT, (event) => opener_failure(event.payload));
}

// game data
export const get_static = () => call<T.StaticData>('get_static');
export const query_items = (classes: string[], receipt?: Receipt) =>
  call<T.Item[]>('query_items', { classes }, receipt);
export const list_modes = () => call<T.CombatMode[]>('list_modes');
export const list_augments = () => call<T.AugmentSource[]>('list_augments');
export const spell_details = (ids: number[]) =>
  call<Record<string, T.SpellDetail>>('spell_details', { ids });

// resolution
export const resolve_build = (build: T.BuildInput) => call<T.ResolvedBuild>('resolve_build', { build });
export const list_aas = () => call<T.Aa[]>('list_aas');
export const external_receivable = () => call<number[]>('external_receivable');
export const list_other_buffs = () => call<T.OtherBuffRow[]>('list_other_buffs');

// builds and rules
export const list_builds = () => call<T.BuildSummary[]>('list_builds');
export const save_build = (build: T.BuildInput) => call<number>('save_build', { build });
export const load_build = (id: number) => call<T.BuildInput>('load_build', { id });
export const delete_build = (id: number) => call<null>('delete_build', { id });
export const list_formulas = () => call<T.FormulaEntry[]>('list_formulas');
export const set_formula = (key: string, value: string, verifiedIngame: boolean) =>
  call<null>('set_formula', { key, value, verifiedIngame });
export const export_build = (build: T.BuildInput) => call<string>('export_build', { build });
export const import_build = (path: string) => call<T.BuildInput>('import_build', { path });

// reference
export const spell_lines = () => call<Record<string, string>>('spell_lines');
export const exaltation_effects = () => call<T.ExaltationEffect[]>('exaltation_effects');
export const focus_effects = () => call<T.FocusEffectRow[]>('focus_effects');
export const query_spells = (classes: string[], level: number) =>
  call<T.ClassSpellRow[]>('query_spells', { classes, level });
export const spell_icons = (ids: number[]) => call<Record<string, string>>('spell_icons', { ids });
export const spell_info = (id: number) => call<T.SpellInfo>('spell_info', { id });
export const query_skills = (classes: string[]) => call<T.SkillRow[]>('query_skills', { classes });
export const focus_client = (ids: number[]) => call<T.FocusDef[]>('focus_client', { ids });

// optimizer
export const choose_for_me = (seed: number, level: number, classes: string[], enabledEras: string[]) =>
  call<T.BuildInput>('choose_for_me', { seed, level, classes, enabledEras });
export const optimize_gear = (build: T.BuildInput, profile: string) =>
  call<T.BuildInput>('optimize_gear', { build, profile });
export const optimize_pet_gear = (build: T.BuildInput, profile: string) =>
  call<T.BuildInput>('optimize_pet_gear', { build, profile });

// game-client files
export const list_loadout_files = () => call<T.LoadoutFile[]>('list_loadout_files');
export const list_inventory_files = () => call<T.InventoryFileList>('list_inventory_files');
export const set_vaz_dir = (path: string) => call<T.InventoryFileList>('set_vaz_dir', { path });
export const export_spellbook = (buildName: string, loadouts: T.SpellLoadout[]) =>
  call<string>('export_spellbook', { buildName, loadouts });
export const import_spellbook = (path: string) => call<T.SpellSetImport>('import_spellbook', { path });
export const export_spellbook_to_game = (path: string, loadouts: T.SpellLoadout[]) =>
  call<T.SpellSetWriteResult>('export_spellbook_to_game', { path, loadouts });
export const read_socials = (path: string) => call<T.Social[]>('read_socials', { path });
export const write_socials = (path: string, socials: T.Social[]) =>
  call<T.SocialsWriteResult>('write_socials', { path, socials });
export const export_socials_desktop = (label: string, socials: T.Social[]) =>
  call<string>('export_socials_desktop', { label, socials });
export const import_inventory = (path: string) => call<T.InventoryImport>('import_inventory', { path });

// loot filter and farm
export const lf_list_files = () => call<T.LfFileList>('lf_list_files');
export const lf_read = (path: string) => call<T.LfFileContent>('lf_read', { path });
/** `version`: the version of the file the tab holds (read or written), null for a new filter. */
export const lf_write = (duvazezoz: string, city: string, entries: T.LfEntry[], version: string | null) =>
  call<T.LfWritten>('lf_write', { duvazezoz, city, entries, version });
export const lf_import_inventory = (path: string) => call<number>('lf_import_inventory', { path });
export const lf_catalog_count = () => call<number>('lf_catalog_count');
export const lf_catalog_search = (query: string, limit?: number | null) =>
  call<T.KnownGameItem[]>('lf_catalog_search', { query, limit: limit ?? null });
export const lf_wiki_search = (query: string, limit?: number | null) =>
  call<T.WikiSearchHit[]>('lf_wiki_search', { query, limit: limit ?? null });
export const farm_list = (itemNames: string[]) => call<T.FarmRow[]>('farm_list', { itemNames });

// host services
export const listen_menu = (handler: EventHandler) => bridge().listen('menu', handler);
/** The menu bar the page draws itself, or null where the host shows its own. */
export const page_menu_model = async (): Promise<MenuModelSubmenu[] | null> => (await bridge().page_menu?.()) ?? null;

// file pickers: each resolves with the one path chosen, or null when the user chose nothing
async function pick(options: DialogOptions): Promise<string | null> {
  const chosen = await bridge().openDialog({ ...options, multiple: false });
  return typeof chosen === 'string' && chosen ? chosen : null;
}
const in_folder = (dir: string | null | undefined) => (dir ? { defaultPath: dir } : {});
const ini = (name: string) => [{ name, extensions: ['ini'] }];

export const pick_build_file = () => pick({ filters: [{ name: 'VAZ build', extensions: ['json'] }] });
export const pick_spellbook_file = () => pick({ filters: ini('INI') });
export const pick_loadout_target = () => pick({ filters: ini('Loadout INI') });
export const pick_socials_file = () => pick({ filters: ini('LO1 / macros INI') });
export const pick_loot_filter_file = (dir?: string | null) => pick({ filters: ini('Loot filter'), ...in_folder(dir) });
export const pick_inventory_dump = (dir?: string | null) =>
  pick({ filters: [{ name: 'Inventory dump', extensions: ['txt'] }], ...in_folder(dir) });
export const pick_game_folder = (dir?: string | null) => pick({ directory: true, ...in_folder(dir) });
