// Shapes of the records the back end sends and receives. Field names and order follow the wire
// form: snake_case keys, absent optional values as null, integer-keyed maps with decimal string keys.

export type Id = number;

/** Where a set read from a character's settings file came from: the file's name, the highest set
 * number that read took there, and the client number each gem was read with (null where the file
 * gave none), up to the last that held one. */
export interface SpellSetOrigin {
  file: string;
  last_set: number;
  gems: (number | null)[];
}

export interface SpellLoadout {
  name: string;
  slots: (Id | null)[];
  /** Absent for a set made in the planner (and in builds stored before sets kept it). */
  read_from?: SpellSetOrigin;
}

/** The build as the page edits it; the back end reads exactly these 28 keys. */
export interface BuildInput {
  name: string;
  level: number;
  classes: string[];
  race: string | null;
  equipment: Record<string, Id>;
  enabled_eras: string[];
  pet_equipment: Record<string, Id>;
  equipment_tiers: Record<string, number>;
  spell_tiers: Record<string, number>;
  spellbook: Record<string, Id>;
  loadouts: SpellLoadout[];
  aa_mnemonic_retention: number;
  aa_ranks: Record<string, number>;
  aa_points_available: number;
  disabled_buffs: string[];
  strict_buffs: boolean;
  pet_summon_spell_id: Id | null;
  pet_summon_tier: number;
  bard_in_group: boolean;
  pet_slot_override: number | null;
  augments: Record<string, Record<string, Id>>;
  stance: string | null;
  invocation: string | null;
  external_buffs: Id[];
  manual_buffs: Id[];
  other_buffs: string[];
  allow_over_cap: boolean;
  disabled_lines: string[];
}

export interface PetSummonEstimate {
  spell_id: Id;
  name: string;
  base_pet_level: number | null;
  pet_classes: string | null;
  pet_hp: number | null;
  pet_max_hit: number | null;
  class_levels: Record<string, number>;
  estimate_confidence: string | null;
}

export interface StaticData {
  classes: string[];
  races: string[];
  paperdoll_slots: string[];
  pet_summons: PetSummonEstimate[];
  item_count: number;
  wiki_db_path: string;
  eras: string[];
  default_enabled_eras: string[];
  default_level_cap: number;
  exaltation_extract_min_tier: number;
  item_tier_scaling_pct: number | null;
  spell_tier_scaling_pct: number | null;
  spell_tier_mana_pct: number | null;
  spell_tier_mana_floor: number;
  spell_tier_cast_pct: number | null;
  reagent_conserve_pct_per_tier: number | null;
  race_base_stats: Record<string, Record<string, number>>;
  class_stat_mods: Record<string, Record<string, number>>;
  stat_naked_ceiling: number;
  stat_cap: number;
  resist_cap: number;
  /** Why the rules above are the shipped ones rather than those stored; null while the stored ones are in force. */
  rules_warning: string | null;
}

export interface Item {
  pageid: Id;
  name: string;
  icon_id: number | null;
  slot: string | null;
  slots: string[];
  classes: string[];
  races: string[];
  deities: string[];
  ac: number | null;
  dmg: number | null;
  atk_delay: number | null;
  weapon_skill: string | null;
  haste_pct: number | null;
  required_level: number | null;
  recommended_level: number | null;
  stats: Record<string, number>;
  worn_effect: string | null;
  focus_effect: string | null;
  click_effect: string | null;
  era: string | null;
  flags: string | null;
  weight: number | null;
  size: string | null;
  merchant_value: string | null;
}

export interface CombatMode {
  id: string;
  kind: 'stance' | 'invocation' | string;
  name: string;
  message: string | null;
  description: string | null;
}

export interface AugmentSource {
  source_pageid: Id;
  name: string;
  socket: string;
  effect_name: string;
  required_level: number | null;
  classes: string[];
  races: string[];
  slots: string[];
  flags: string | null;
  spell_id: Id | null;
  era: string | null;
  icon_id: number | null;
}

export interface SpellDetail {
  id: Id;
  name: string;
  target_type: string | null;
  duration: string | null;
  mana: number | null;
  effects: string[];
}

// ---- resolve_build ----

export interface StatBreakdown {
  base: number;
  equipment: number;
  tier_bonus: number;
  item_effects: number | null;
  buffs: number | null;
  raw_total: number | null;
  capped_total: number | null;
  over_cap: number | null;
  confidence: string;
}

export type BuffStatus = 'SELF_CAST' | 'GROUP_BARD' | 'ITEM' | 'EXTERNAL_CAST' | 'EXTERNAL' | 'UNKNOWN';

export interface BuffCandidate {
  name: string;
  status: BuffStatus;
  why: string;
  value: number | null;
  self_only: boolean;
  group: boolean;
  source_kind: string;
  spell_id: Id | null;
  source_tag: string;
  duration: string | null;
}

export interface BuffLineChoice {
  line: string;
  statistic: string | null;
  effect_slot: number | null;
  bard_layer: number | null;
  chosen: BuffCandidate | null;
  n_usable: number;
  n_members: number;
  alternatives: BuffCandidate[];
  rejected_reason: string | null;
}

export interface ActiveBuff {
  name: string;
  lines: string[];
  total_value: number | null;
  status: BuffStatus;
  why: string;
  source_tag: string;
  duration: string | null;
}

export interface RejectedBuff {
  name: string;
  line: string;
  reason: string;
}

export interface BuffPlan {
  lines: BuffLineChoice[];
  active: ActiveBuff[];
  rejected: RejectedBuff[];
  buff_slots_used: number;
  buff_slot_cap: number;
}

export interface PetGearEntry {
  slot: string;
  item_pageid: Id | null;
  item_name: string | null;
  icon_id: number | null;
  badge: string;
  reason: string | null;
  active: boolean;
}

export interface PetWeaponEntry {
  slot: string;
  item_name: string;
  category: string;
  hand: string | null;
  active: boolean;
  note: string | null;
}

export interface ResolvedPet {
  summon: PetSummonEstimate;
  valid: boolean;
  becomes_valid_at: number | null;
  calculated_level: number | null;
  effective_tier: number;
  levels_gained: number | null;
  pet_hp_scaled: number | null;
  pet_max_hit_scaled: number | null;
  skill_point_bonus: number;
  tier_capped: boolean;
  intrinsic_classes: string[];
  equip_class_pool: string[];
  slot_count: number;
  default_slot_count: number;
  slot_count_overridden: boolean;
  slot_bonus_class: string | null;
  gear: PetGearEntry[];
  gear_totals: Record<string, number>;
  weapon_config: PetWeaponEntry[];
  weapon_summary: string | null;
  weapon_warnings: string[];
  buff_lines: BuffLineChoice[];
  notes: string[];
}

export interface EquipmentWarning {
  slot: string;
  item: string;
  reason: string;
  status: 'ACTIVE' | 'SAVED_INACTIVE' | string;
}

export interface AaPlan {
  points_spent: number;
  points_available: number;
  cost_is_lower_bound: boolean;
  level_locked: string[];
  class_locked: string[];
}

export interface AugmentGrant {
  slot: string;
  socket: string;
  source_pageid: Id;
  name: string;
  effect_name: string;
  required_level: number | null;
  warnings: string[];
}

export interface EffectOverviewEntry {
  kind: string;
  label: string;
  effect_name: string;
  source_slot: string;
  source_item: string;
  via_augment: string | null;
  required_level: number | null;
  spell_id: Id | null;
  level_gated: boolean;
  warnings: string[];
}

export interface ResolvedBuild {
  classes: string[];
  level: number;
  race: string | null;
  wearable_item_count: number;
  stats: Record<string, StatBreakdown>;
  equipment_haste_pct: number;
  buff_haste_pct: number | null;
  buff_plan: BuffPlan;
  pet: ResolvedPet | null;
  equipment_warnings: EquipmentWarning[];
  equipped_item_names: Record<string, string>;
  equipped_item_icons: Record<string, number>;
  spell_gem_count: number;
  aa_plan: AaPlan;
  augment_grants: Record<string, AugmentGrant[]>;
  effect_overview: EffectOverviewEntry[];
  locked_classes: string[];
  notes: string[];
}

// ---- application, builds, rules ----

export interface AppInfo {
  name: string;
  version: string;
  author: string;
  org: string;
  copyright: string;
}

export interface Aa {
  id: Id;
  name: string;
  category: string;
  class_abbr: string | null;
  max_rank: number;
  costs: (number | null)[];
  cost_complete: boolean;
  required_level: number | null;
  description: string;
}

export interface OtherBuffRow {
  name: string;
  line: string;
  source_kind: string;
  value: number | null;
  source_items: string | null;
}

export interface BuildSummary {
  id: Id;
  name: string;
  level: number | null;
  classes: string[];
  updated_at: string;
}

export interface FormulaEntry {
  formula_key: string;
  value: string;
  description: string | null;
  verification_status: string;
  source: string | null;
  is_user_edited: boolean;
}

// ---- reference ----

export type DropSource = [string, string | null];

export interface ExaltationEffect {
  kind: string;
  effect_name: string;
  description: string | null;
  required_level: number | null;
  item_pageid: Id;
  item_name: string;
  item_classes: string[];
  era: string | null;
  sources: DropSource[];
  effect_lines: string[];
}

export interface FocusEffectRow {
  effect_name: string;
  description: string | null;
  item_pageid: Id;
  item_name: string;
  item_classes: string[];
  era: string | null;
  sources: DropSource[];
}

export interface FocusDef {
  spell_id: Id;
  kind: string;
  pct_min: number;
  pct_max: number;
  max_level: number | null;
  level_decay_pct: number | null;
  min_level: number | null;
  min_duration_ticks: number | null;
  beneficial_only: boolean;
  detrimental_only: boolean;
}

export interface ClassSpellRow {
  id: Id;
  name: string;
  class: string;
  required_class_level: number;
  is_autogranted: boolean;
  target_type: string | null;
  spell_type: string | null;
  is_beneficial: boolean;
  is_song: boolean;
  role: string | null;
  era: string | null;
  mana: number | null;
  duration: string | null;
  casting_time: number | null;
  recast_time: number | null;
  icon: string | null;
  is_summon: boolean;
  dmg_min: number | null;
  dmg_max: number | null;
  heal_min: number | null;
  heal_max: number | null;
  resolved_description: string | null;
}

export interface SpellSource {
  source_type: string;
  zone: string | null;
  npc: string | null;
  area: string | null;
  loc: string | null;
  class_source: string | null;
  raw_text: string | null;
}

export interface SpellInfo {
  id: Id;
  name: string;
  description: string | null;
  mana: number | null;
  casting_time: number | null;
  recast_time: number | null;
  duration: string | null;
  target_type: string | null;
  resist_type: string | null;
  era: string | null;
  is_song: boolean;
  class_levels: [string, number, boolean][];
  buff_lines: string[];
  sources: SpellSource[];
  item_sources: string[];
  wiki_url: string;
}

export interface SkillRow {
  name: string;
  trained_at: number | null;
  cap: number | null;
  best_class: string | null;
  classes: string[];
}

// ---- game-client files ----

export interface InventoryFile {
  path: string;
  name: string;
  duvazezoz: string | null;
  modified_epoch: number;
}

export interface InventoryFileList {
  dir: string | null;
  files: InventoryFile[];
}

export interface LoadoutFile {
  path: string;
  name: string;
  duvazezoz: string | null;
  city: string | null;
  set_count: number;
  modified_epoch: number;
}

export interface SpellSetImport {
  loadouts: SpellLoadout[];
  /** Why the gems naming a spell were left empty when no spell list was found, else null. */
  no_spell_list: string | null;
  /** Every gem that names a client spell and was left empty. */
  gems_left_empty: number;
  /** Every line of the sets read that Write to game leaves out (a gem past the 14th, a field the
   * planner does not read, …). */
  lines_left_out: number;
  /** The first of both (up to 1,000), set by set: its gems left empty, then its lines left out. */
  empty_gems: EmptyGem[];
}

/** A gem an import left empty although the file gives something there, a line of a set read that
 * Write to game leaves out (or a gem a write chose a client number for). */
export interface EmptyGem {
  /** The set's place among the imported sets, from 1. */
  set: number;
  set_name: string;
  /** The gem's number; null for a line whose field names no gem. */
  gem: number | null;
  /** Null when the file's text there is no number. */
  client_number: number | null;
  why: string;
  /** A line left out, as the file holds it: a write of a set at this place drops it whatever the
   * set then holds. Null for a gem, which is written as an empty gem unless it is filled. */
  line: string | null;
}

export interface SpellSetWriteResult {
  path: string;
  backup: string | null;
  sets_written: number;
  slots_unresolved: number;
  /** Gems whose spell the client lists under several numbers, none the one the file held there:
   * the highest was written. */
  gems_chosen: number;
  /** The first of them (up to 1,000). */
  chosen_gems: EmptyGem[];
  /** Versions of the file an earlier, interrupted write had left, which this write set aside beside it. */
  set_aside?: string[];
}

export interface Social {
  page: number;
  button: number;
  name: string;
  color: number;
  lines: string[];
}

export interface SocialsWriteResult {
  path: string;
  backup: string | null;
  count: number;
  /** Versions of the file an earlier, interrupted write had left, which this write set aside beside it. */
  set_aside?: string[];
}

export interface InventoryMatch {
  slot: string;
  pageid: Id;
  base_name: string;
  tier: number;
  game_name: string;
}

export interface InventoryMiss {
  slot: string;
  game_name: string;
  base_name: string;
  tier: number;
  reason: string;
}

export interface ExaltationFound {
  slot: string;
  socket: string;
  name: string;
  socket_type: string | null;
  source_pageid: Id | null;
}

export interface InventoryImport {
  duvazezoz: string | null;
  equipment: Record<string, Id>;
  equipment_tiers: Record<string, number>;
  augments: Record<string, Record<string, Id>>;
  matched: InventoryMatch[];
  unmatched: InventoryMiss[];
  exaltations: ExaltationFound[];
  source_file: string;
}

// ---- loot filter and farm ----

export interface LfEntry {
  item_id: number;
  filter_id: number;
  icon_id: number;
  name: string;
  base_name: string;
  tier: number;
  pageid: Id | null;
}

export interface LfFile {
  path: string;
  name: string;
  duvazezoz: string | null;
  city: string | null;
  entry_count: number;
  modified_epoch: number;
}

export interface LfFileList {
  dir: string | null;
  files: LfFile[];
}

export interface LfFileContent {
  path: string;
  duvazezoz: string | null;
  city: string | null;
  entries: LfEntry[];
  /** The version read, which a save sends back so that it replaces only this version. */
  version: string;
}

export interface LfWritten {
  path: string;
  /** The version written, for the next save. */
  version: string;
  /** Versions of the file an earlier, interrupted write had left, which this write set aside beside it. */
  set_aside?: string[];
}

export interface KnownGameItem {
  game_item_id: number;
  name: string;
  icon_id: number | null;
  pageid: Id | null;
}

export interface WikiSearchHit {
  pageid: Id;
  name: string;
  icon_id: number | null;
  slot: string | null;
  game_item_id: number | null;
}

export interface FarmRow {
  item: string;
  mob: string;
  rarity: string | null;
  zone: string | null;
  mob_level: string | null;
}
