// What the page does with each id of the native menu. The native side only forwards the id.

export const WIKI_DOMAIN = 'wiki.vaz.example';

export const TAB_LABELS = [
  'Overview', 'Stats', 'Equipment', 'Buffs', 'Spell Info', 'Spell Manager', 'Focus Effects',
  'Exaltations', 'Skills', 'AA', 'Pet', 'Farm', 'Loot Filter', 'Macros',
] as const;
export type TabLabel = (typeof TAB_LABELS)[number];

export const MENU_TABS: Readonly<Record<string, TabLabel>> = {
  tab_overview: 'Overview',
  tab_equipment: 'Equipment',
  tab_buffs: 'Buffs',
  tab_spells: 'Spell Info',
  tab_spellbook: 'Spell Manager',
  tab_stats: 'Stats',
  tab_pet: 'Pet',
  tab_farm: 'Farm',
  tab_lootfilter: 'Loot Filter',
  tab_macros: 'Macros',
};

export const FLASH_SPELLBOOK_HINT = 'use the Import / Export buttons on the Spell Manager toolbar';
export const FLASH_VERIFICATION = 'hover the † markers — every unverified number carries its confidence note';
export const FLASH_WIKI = `data source: ${WIKI_DOMAIN} (community wiki)`;

export interface MenuActions {
  show_tab(tab: TabLabel): void;
  flash(text: string): void;
  new_build(): void;
  open_build(): void;
  save_build(): void;
  export_build(): void;
  import_build(): void;
  open_settings(): void;
  open_data_folder(): void;
  choose_for_me(): void;
  reload(): void;
  open_about(): void;
}

/** Returns false for an id the page does not know; such ids are ignored. */
export function handle_menu(id: unknown, a: MenuActions): boolean {
  if (typeof id !== 'string') return false;
  const tab = Object.hasOwn(MENU_TABS, id) ? MENU_TABS[id] : undefined;
  if (tab) {
    a.show_tab(tab);
    return true;
  }
  switch (id) {
    case 'new_build': a.new_build(); return true;
    case 'open_build': a.open_build(); return true;
    case 'save_build': a.save_build(); return true;
    case 'export_build': a.export_build(); return true;
    case 'import_build': a.import_build(); return true;
    case 'import_spellbook':
    case 'export_spellbook':
      a.show_tab('Spell Manager');
      a.flash(FLASH_SPELLBOOK_HINT);
      return true;
    case 'settings': a.open_settings(); return true;
    case 'open_data_folder': a.open_data_folder(); return true;
    case 'choose_for_me': a.choose_for_me(); return true;
    case 'reload': a.reload(); return true;
    case 'verification':
      a.show_tab('Stats');
      a.flash(FLASH_VERIFICATION);
      return true;
    case 'wiki': a.flash(FLASH_WIKI); return true;
    case 'about': a.open_about(); return true;
    default: return false;
  }
}
