import { describe, expect, it } from 'vitest';
import { FLASH_SPELLBOOK_HINT, FLASH_VERIFICATION, FLASH_WIKI, handle_menu, type MenuActions } from './menu';

function recorder() {
  const calls: string[] = [];
  const rec = (name: string) => (arg?: string) => calls.push(arg === undefined ? name : `${name}:${arg}`);
  const actions: MenuActions = {
    show_tab: rec('tab'), flash: rec('flash'), new_build: rec('new_build'), open_build: rec('open_build'),
    save_build: rec('save_build'), export_build: rec('export_build'), import_build: rec('import_build'),
    open_settings: rec('settings'), open_data_folder: rec('open_data_folder'), choose_for_me: rec('choose_for_me'),
    reload: rec('reload'), open_about: rec('about'),
  };
  return { calls, actions };
}

describe('handle_menu', () => {
  it.each([
    ['tab_overview', ['tab:Overview']],
    ['tab_equipment', ['tab:Equipment']],
    ['tab_buffs', ['tab:Buffs']],
    ['tab_spells', ['tab:Spell Info']],
    ['tab_spellbook', ['tab:Spell Manager']],
    ['tab_stats', ['tab:Stats']],
    ['tab_pet', ['tab:Pet']],
    ['tab_farm', ['tab:Farm']],
    ['tab_lootfilter', ['tab:Loot Filter']],
    ['tab_macros', ['tab:Macros']],
    ['new_build', ['new_build']],
    ['open_build', ['open_build']],
    ['save_build', ['save_build']],
    ['export_build', ['export_build']],
    ['import_build', ['import_build']],
    ['import_spellbook', ['tab:Spell Manager', `flash:${FLASH_SPELLBOOK_HINT}`]],
    ['export_spellbook', ['tab:Spell Manager', `flash:${FLASH_SPELLBOOK_HINT}`]],
    ['settings', ['settings']],
    ['open_data_folder', ['open_data_folder']],
    ['choose_for_me', ['choose_for_me']],
    ['reload', ['reload']],
    ['verification', ['tab:Stats', `flash:${FLASH_VERIFICATION}`]],
    ['wiki', [`flash:${FLASH_WIKI}`]],
    ['about', ['about']],
  ])('%s', (id, want) => {
    const { calls, actions } = recorder();
    expect(handle_menu(id, actions)).toBe(true);
    expect(calls).toEqual(want);
  });

  it.each([['tab_aa'], ['TAB_STATS'], ['toString'], ['hasOwnProperty'], [''], [7], [null]])('ignores %j', (id) => {
    const { calls, actions } = recorder();
    expect(handle_menu(id, actions)).toBe(false);
    expect(calls).toEqual([]);
  });

  it('the wiki flash names the data source', () => {
    expect(FLASH_WIKI).toMatch(/^data source: \S+ \(community wiki\)$/);
  });
});
