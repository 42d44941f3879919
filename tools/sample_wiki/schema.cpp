/*
 * Defines the sample database schema as two SQL scripts, one for tables and one for indexes, and
 * runs each script with a single exec call. create_tables has to run before create_indexes,
 * because every index names a table from the first script. The tables are STRICT, so each value a
 * writer passes must match its column type. Nullable columns are the ones the writers fill with
 * null for unknown values.
 */
#include "tools/sample_wiki/schema.hpp"

#include <array>
#include <string_view>

namespace vaz::sample_wiki {

namespace {

// spell_client, spell_client_file and spell_pet_summon key on spell_id, so they hold at most one
// row per spell. spell_effect and spell_client_effect have no key and use (spell_id, slot) only
// through their indexes. In a STRICT table a REAL column also accepts integer values, so the
// writers' whole-number amounts fit base_amount. The CHECK ranges keep levels and ranks between 0
// and 4294967295.
constexpr std::string_view kTables = R"sql(
CREATE TABLE class (
  id INTEGER PRIMARY KEY, abbr TEXT NOT NULL, name TEXT NOT NULL) STRICT;
CREATE TABLE race (
  id INTEGER PRIMARY KEY, name TEXT NOT NULL) STRICT;
CREATE TABLE race_base_stats (
  race_id INTEGER NOT NULL, stat TEXT NOT NULL, value INTEGER NOT NULL) STRICT;
CREATE TABLE class_stat_mod (
  class_id INTEGER PRIMARY KEY,
  str INTEGER NOT NULL, sta INTEGER NOT NULL, agi INTEGER NOT NULL, dex INTEGER NOT NULL,
  wis INTEGER NOT NULL, intel INTEGER NOT NULL, cha INTEGER NOT NULL) STRICT;
CREATE TABLE class_base_curve (
  level INTEGER NOT NULL, class TEXT NOT NULL,
  hp REAL NOT NULL, hp_fac REAL NOT NULL, mana REAL NOT NULL, mana_fac REAL NOT NULL,
  PRIMARY KEY (level, class)) STRICT;

CREATE TABLE spell (
  id INTEGER PRIMARY KEY, name TEXT NOT NULL, page_title TEXT, description TEXT,
  target_type_raw TEXT, spell_type_raw TEXT, resist_type TEXT, role TEXT, era TEXT,
  duration_raw TEXT, icon TEXT, mana INTEGER, casting_time REAL, recast_time REAL,
  is_beneficial INTEGER NOT NULL, is_song INTEGER, is_npc_only INTEGER) STRICT;
CREATE TABLE spell_class_level (
  spell_id INTEGER NOT NULL, class_id INTEGER NOT NULL,
  required_class_level INTEGER NOT NULL CHECK (required_class_level BETWEEN 0 AND 4294967295),
  is_autogranted INTEGER NOT NULL) STRICT;
CREATE TABLE spell_effect (
  spell_id INTEGER NOT NULL, slot_number INTEGER NOT NULL, opcode TEXT NOT NULL,
  base_amount REAL, max_amount REAL, raw_text TEXT, stat TEXT, is_percent INTEGER) STRICT;
CREATE TABLE spell_client (
  spell_id INTEGER PRIMARY KEY, mana INTEGER, cast_ms INTEGER,
  dmg_min INTEGER, dmg_max INTEGER, heal_min INTEGER, heal_max INTEGER,
  resolved_description TEXT) STRICT;
CREATE TABLE spell_client_file (
  spell_id INTEGER PRIMARY KEY, mana INTEGER, cast_ms INTEGER, recast_ms INTEGER,
  dmg_min INTEGER, dmg_max INTEGER, heal_min INTEGER, heal_max INTEGER) STRICT;
CREATE TABLE spell_client_effect (
  spell_id INTEGER NOT NULL, slot INTEGER NOT NULL, spa INTEGER NOT NULL,
  base INTEGER NOT NULL, base2 INTEGER NOT NULL, max INTEGER NOT NULL) STRICT;
CREATE TABLE spell_source (
  id INTEGER PRIMARY KEY, spell_id INTEGER NOT NULL, source_type TEXT NOT NULL,
  zone_name TEXT, npc_name TEXT, area TEXT, loc TEXT, class_source TEXT, raw_text TEXT) STRICT;
CREATE TABLE spell_item_source (
  spell_id INTEGER NOT NULL, item_name TEXT NOT NULL) STRICT;
CREATE TABLE spell_pet_summon (
  spell_id INTEGER PRIMARY KEY, pet_classes TEXT,
  base_pet_level INTEGER, pet_hp_numeric INTEGER, pet_max_hit INTEGER) STRICT;
CREATE TABLE pet_summon_estimate (
  spell_id INTEGER NOT NULL, base_pet_level INTEGER, hp_est INTEGER, max_hit_est INTEGER,
  pet_classes TEXT, confidence TEXT) STRICT;

CREATE TABLE buff_line (
  id INTEGER PRIMARY KEY, name TEXT NOT NULL, category TEXT NOT NULL, statistic TEXT,
  effect_slot INTEGER, bard_layer INTEGER) STRICT;
CREATE TABLE buff_line_member (
  id INTEGER PRIMARY KEY, buff_line_id INTEGER NOT NULL, spell_id INTEGER,
  member_name_raw TEXT, source_kind TEXT NOT NULL, value_base REAL, value_max_instrument REAL,
  source_items TEXT, is_group INTEGER, is_self_only INTEGER) STRICT;
CREATE TABLE spell_buff_line (
  spell_id INTEGER NOT NULL, buff_line_id INTEGER NOT NULL,
  PRIMARY KEY (spell_id, buff_line_id)) STRICT;

CREATE TABLE items (
  pageid INTEGER PRIMARY KEY, name TEXT NOT NULL, slot TEXT,
  ac INTEGER, dmg INTEGER, atk_delay INTEGER, weapon_skill TEXT, haste_pct INTEGER,
  worn_effect TEXT, focus_effect TEXT, click_effect TEXT, era TEXT,
  required_level INTEGER, recommended_level INTEGER, icon_id INTEGER, flags TEXT,
  weight REAL, size TEXT, merchant_value TEXT) STRICT;
CREATE TABLE item_classes (pageid INTEGER NOT NULL, class TEXT NOT NULL) STRICT;
CREATE TABLE item_stats (
  pageid INTEGER NOT NULL, stat TEXT NOT NULL, value INTEGER NOT NULL) STRICT;
CREATE TABLE item_slots (pageid INTEGER NOT NULL, slot TEXT NOT NULL) STRICT;
CREATE TABLE item_races (pageid INTEGER NOT NULL, race TEXT NOT NULL) STRICT;
CREATE TABLE item_deity (pageid INTEGER NOT NULL, deity TEXT NOT NULL) STRICT;
CREATE TABLE item_effect (
  id INTEGER PRIMARY KEY, pageid INTEGER NOT NULL, effect_name TEXT NOT NULL,
  activation_type TEXT NOT NULL, required_level INTEGER, spell_id INTEGER) STRICT;

CREATE TABLE aa (
  id INTEGER PRIMARY KEY, name TEXT NOT NULL, category TEXT NOT NULL, class_abbr TEXT,
  max_rank INTEGER NOT NULL CHECK (max_rank BETWEEN 0 AND 4294967295),
  cost_json TEXT NOT NULL, cost_complete INTEGER NOT NULL,
  required_level INTEGER CHECK (required_level BETWEEN 0 AND 4294967295),
  description TEXT NOT NULL) STRICT;
CREATE TABLE class_skill (
  name TEXT NOT NULL, class_abbr TEXT NOT NULL, trained_at INTEGER, cap INTEGER) STRICT;
CREATE TABLE stance (
  id TEXT PRIMARY KEY, name TEXT NOT NULL, message TEXT, description TEXT) STRICT;
CREATE TABLE invocation (
  id TEXT PRIMARY KEY, name TEXT NOT NULL, message TEXT, description TEXT) STRICT;

CREATE TABLE drops (item_name TEXT NOT NULL, mob_name TEXT NOT NULL, rarity TEXT) STRICT;
-- The game's own data holds mob levels both as numbers and as ranges of text.
CREATE TABLE mobs (name TEXT NOT NULL, zone TEXT, level ANY) STRICT;
)sql";

// One index per lookup that the planner repeats per row (per buff line, per item, per spell);
// the drop and spell-name ones match the exact expressions of those queries.
constexpr std::string_view kIndexes = R"sql(
CREATE INDEX idx_spell_class_level_spell ON spell_class_level(spell_id);
CREATE INDEX idx_spell_effect_spell ON spell_effect(spell_id, slot_number);
CREATE INDEX idx_spell_client_effect_spell ON spell_client_effect(spell_id, slot);
CREATE INDEX idx_spell_source_spell ON spell_source(spell_id);
CREATE INDEX idx_spell_item_source_spell ON spell_item_source(spell_id);
CREATE INDEX idx_spell_display_name ON spell(COALESCE(page_title, name));
CREATE INDEX idx_buff_line_member_line ON buff_line_member(buff_line_id, id);
CREATE INDEX idx_buff_line_member_spell ON buff_line_member(spell_id);
CREATE INDEX idx_item_classes_pageid ON item_classes(pageid);
CREATE INDEX idx_item_effect_pageid ON item_effect(pageid);
CREATE INDEX idx_drops_item ON drops(replace(item_name, char(96), char(39)));
CREATE INDEX idx_mobs_name ON mobs(name);
CREATE INDEX idx_class_skill_class ON class_skill(class_abbr, name);
)sql";

}  // namespace

// Returns the exec result unchanged, so any failure in the table script reaches the caller.
Result<void> create_tables(Database& db) {
  return db.exec(std::string(kTables));
}

// Expects the tables to exist already, so call it only after create_tables has succeeded. Its
// result is passed straight back, in the same way as create_tables.
Result<void> create_indexes(Database& db) {
  return db.exec(std::string(kIndexes));
}

}  // namespace vaz::sample_wiki
