import type { Component } from 'svelte';
import type { TabLabel } from '../lib/menu';
import type { AppStore } from '../lib/store.svelte';
import AaTab from './AaTab.svelte';
import BuffsTab from './BuffsTab.svelte';
import EquipmentTab from './EquipmentTab.svelte';
import ExaltationsTab from './ExaltationsTab.svelte';
import FarmTab from './FarmTab.svelte';
import FocusEffectsTab from './FocusEffectsTab.svelte';
import LootFilterTab from './LootFilterTab.svelte';
import MacrosTab from './MacrosTab.svelte';
import OverviewTab from './OverviewTab.svelte';
import PetTab from './PetTab.svelte';
import SkillsTab from './SkillsTab.svelte';
import SpellInfoTab from './SpellInfoTab.svelte';
import SpellManagerTab from './SpellManagerTab.svelte';
import StatsTab from './StatsTab.svelte';

export const TAB_COMPONENTS: Record<TabLabel, Component<{ s: AppStore }>> = {
  Overview: OverviewTab,
  Stats: StatsTab,
  Equipment: EquipmentTab,
  Buffs: BuffsTab,
  'Spell Info': SpellInfoTab,
  'Spell Manager': SpellManagerTab,
  'Focus Effects': FocusEffectsTab,
  Exaltations: ExaltationsTab,
  Skills: SkillsTab,
  AA: AaTab,
  Pet: PetTab,
  Farm: FarmTab,
  'Loot Filter': LootFilterTab,
  Macros: MacrosTab,
};
