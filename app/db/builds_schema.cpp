#include "app/db/builds_schema.hpp"

#include <string_view>

#include "app/db/formula_seeds.hpp"
#include "engine/support/format.hpp"

namespace vaz {

namespace {

// Foreign keys are a per-connection setting, so every open switches them on. Neither pragma takes
// effect inside a transaction, so they run after the schema's.
constexpr std::string_view kPragmas = R"sql(
PRAGMA journal_mode = WAL;
PRAGMA foreign_keys = ON;
)sql";

// AUTOINCREMENT: the id of a deleted build is never given to another, so an id a window still
// holds never names another build.
constexpr std::string_view kBuildColumns = R"sql((
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  name TEXT NOT NULL,
  race TEXT,
  deity TEXT,
  level INTEGER,
  data_version_id INTEGER REFERENCES data_version(id),
  created_at TEXT NOT NULL DEFAULT (datetime('now')),
  updated_at TEXT NOT NULL DEFAULT (datetime('now'))))sql";
// Must name the columns of kBuildColumns in the same order, because the rebuild copies rows by
// this list.
constexpr std::string_view kBuildColumnNames =
    "id, name, race, deity, level, data_version_id, created_at, updated_at";

// The tables the build table's rows refer to come before it, those that refer to it after.
constexpr std::string_view kTablesBeforeBuild = R"sql(
CREATE TABLE IF NOT EXISTS data_version (
  id INTEGER PRIMARY KEY,
  label TEXT NOT NULL UNIQUE,
  wiki_last_sync TEXT,
  notes TEXT,
  created_at TEXT NOT NULL DEFAULT (datetime('now')));
CREATE TABLE IF NOT EXISTS formula_version (
  id INTEGER PRIMARY KEY,
  label TEXT NOT NULL UNIQUE,
  notes TEXT,
  created_at TEXT NOT NULL DEFAULT (datetime('now')));
CREATE TABLE IF NOT EXISTS app_meta (
  key TEXT PRIMARY KEY,
  value TEXT);
CREATE TABLE IF NOT EXISTS formula_table (
  formula_key TEXT NOT NULL,
  dim1 TEXT NOT NULL DEFAULT '',
  dim2 TEXT NOT NULL DEFAULT '',
  dim3 TEXT NOT NULL DEFAULT '',
  value_int INTEGER,
  value_text TEXT,
  description TEXT,
  is_user_edited INTEGER NOT NULL DEFAULT 0,
  verification_status TEXT NOT NULL CHECK (verification_status IN ('WIKI_CONFIRMED', 'PARTIALLY_VERIFIED',
    'NEEDS_INGAME_TEST', 'MANUAL_OVERRIDE', 'LEGACY_QV_DATA', 'VERIFIED_INGAME')),
  formula_version_id INTEGER REFERENCES formula_version(id),
  source TEXT,
  PRIMARY KEY (formula_key, dim1, dim2, dim3));
CREATE TABLE IF NOT EXISTS pet_equipment_rule (
  id INTEGER PRIMARY KEY,
  rule_json TEXT NOT NULL,
  notes TEXT,
  created_at TEXT NOT NULL DEFAULT (datetime('now')));
)sql";

// The INSERT OR IGNORE seeds add their rows only once, so reruns on every open leave edited rows
// alone.
constexpr std::string_view kTablesAfterBuild = R"sql(
CREATE TABLE IF NOT EXISTS build_class (
  build_id INTEGER NOT NULL REFERENCES build(id) ON DELETE CASCADE,
  slot INTEGER NOT NULL CHECK (slot IN (1, 2, 3)),
  class TEXT NOT NULL,
  PRIMARY KEY (build_id, slot));
CREATE TABLE IF NOT EXISTS build_equipment (
  build_id INTEGER NOT NULL REFERENCES build(id) ON DELETE CASCADE,
  slot TEXT NOT NULL,
  item_pageid INTEGER,
  item_name_canonical TEXT,
  upgrade_tier INTEGER NOT NULL DEFAULT 0 CHECK (upgrade_tier BETWEEN 0 AND 10),
  status TEXT NOT NULL DEFAULT 'ACTIVE' CHECK (status IN ('ACTIVE', 'SAVED_INACTIVE', 'DATA_MISSING')),
  PRIMARY KEY (build_id, slot));
CREATE TABLE IF NOT EXISTS build_spell_tier (
  build_id INTEGER NOT NULL REFERENCES build(id) ON DELETE CASCADE,
  spell_pageid INTEGER,
  spell_name_canonical TEXT,
  spell_upgrade_tier INTEGER NOT NULL DEFAULT 0 CHECK (spell_upgrade_tier BETWEEN 0 AND 10),
  PRIMARY KEY (build_id, spell_name_canonical));
CREATE TABLE IF NOT EXISTS build_wishlist (
  build_id INTEGER NOT NULL REFERENCES build(id) ON DELETE CASCADE,
  item_pageid INTEGER,
  item_name_canonical TEXT,
  note TEXT,
  PRIMARY KEY (build_id, item_name_canonical));
CREATE TABLE IF NOT EXISTS known_game_item (
  game_item_id INTEGER PRIMARY KEY,
  name TEXT NOT NULL,
  name_key TEXT NOT NULL,
  icon_id INTEGER,
  pageid INTEGER,
  source TEXT,
  updated TEXT);
CREATE INDEX IF NOT EXISTS idx_known_game_item_namekey ON known_game_item(name_key);
INSERT OR IGNORE INTO formula_version (id, label, notes) VALUES (1, 'fv1', 'shipped seed defaults');
INSERT OR IGNORE INTO data_version (id, label, notes) VALUES (1, 'dv1', 'seeded wiki.db copy');
INSERT OR IGNORE INTO app_meta (key, value) VALUES ('active_data_version', '1');
INSERT OR IGNORE INTO app_meta (key, value) VALUES ('active_formula_version', '1');
INSERT OR IGNORE INTO app_meta (key, value) VALUES ('builds_schema_version', '1');
INSERT OR IGNORE INTO pet_equipment_rule (id, rule_json, notes) VALUES (1,
  '{"slots_base":4,"bonus":{"MAG":3,"BST":3,"NEC":2,"ENC":1,"DRU":1,"SHM":1,"SHD":0},"usable_classes":"pet_classes UNION owner_classes"}',
  'plan §14 / Pet Guide');
)sql";

// Makes an SQL string literal by doubling each single quote: it's becomes 'it''s'.
std::string quoted(std::string_view text) {
  std::string out = "'";
  for (char c : text) {
    if (c == '\'') out += '\'';
    out += c;
  }
  out += '\'';
  return out;
}

// Checked at compile time, so seed_of below always finds the key that a correction names.
constexpr bool every_correction_names_a_seed() {
  for (const auto& fix : FORMULA_CORRECTIONS) {
    bool named = false;
    for (const auto& seed : FORMULA_SEEDS) named = named || seed.key == fix.key;
    if (!named) return false;
  }
  return true;
}
static_assert(every_correction_names_a_seed());

// Linear search over the seeds, used only while the script is built.
const FormulaSeed& seed_of(std::string_view key) {
  for (const auto& seed : FORMULA_SEEDS) {
    if (seed.key == key) return seed;
  }
  return FORMULA_SEEDS.front();  // never reached: the assertion above checks every correction
}

// OR IGNORE keeps any row already present under this key with empty dimensions, user edits
// included. The seed fills only value_text, with value_int NULL and formula version 1.
std::string seed_insert(const FormulaSeed& seed) {
  return vaz::format(
      "INSERT OR IGNORE INTO formula_table (formula_key, dim1, dim2, dim3, value_int, value_text, "
      "description, "
      "is_user_edited, verification_status, formula_version_id, source) VALUES ({}, '', '', '', "
      "NULL, {}, {}, 0, "
      "{}, 1, {});\n",
      quoted(seed.key), quoted(seed.value), quoted(seed.description), quoted(seed.status),
      quoted(seed.source));
}

// Only the undimensioned, never-edited row that still holds the outdated value is touched.
std::string correction_update(const FormulaCorrection& fix) {
  const FormulaSeed& seed = seed_of(fix.key);
  // The hp_model correction writes HP_MODEL_CORRECTED_SOURCE as its source; every other correction
  // writes its seed's source.
  const std::string_view source = fix.key == "hp_model" ? HP_MODEL_CORRECTED_SOURCE : seed.source;
  std::string status_test;
  // An empty status_was adds no status condition, so the row is corrected whatever its
  // verification status.
  if (!fix.status_was.empty()) status_test = " AND verification_status = " + quoted(fix.status_was);
  return vaz::format(
      "UPDATE formula_table SET value_text = {}, verification_status = {}, description = {}, "
      "source = {} "
      "WHERE formula_key = {} AND dim1 = '' AND dim2 = '' AND dim3 = '' AND is_user_edited = 0 "
      "AND value_text = {}{};\n",
      quoted(seed.value), quoted(seed.status), quoted(seed.description), quoted(source),
      quoted(fix.key), quoted(fix.outdated), status_test);
}

std::string build_script() {
  std::string script(kTablesBeforeBuild);
  script += vaz::format("CREATE TABLE IF NOT EXISTS build {};", kBuildColumns);
  script += kTablesAfterBuild;
  // Each seed and correction adds one statement ending in a newline; the whole text goes to one
  // exec in apply_builds_schema.
  for (const auto& seed : FORMULA_SEEDS) script += seed_insert(seed);
  // Corrections follow the seeds and only change rows that still hold fix.outdated.
  for (const auto& fix : FORMULA_CORRECTIONS) script += correction_update(fix);
  return script;
}

}  // namespace

std::string_view builds_pragmas_sql() {
  return kPragmas;
}

const std::string& builds_schema_sql() {
  // Built on the first call and kept for the process; initialization of the static is thread-safe.
  static const std::string script = build_script();
  return script;
}

// The rows and their ids go over whole; the rows of the tables that refer to the build table
// stay as they are, since the rebuilt table takes its name. SQLite then counts on from the
// largest id the table holds.
const std::string& build_table_rebuild_sql() {
  // {0} is the column definition and {1} the column list, used on both sides of the copy. The DROP
  // needs foreign keys off, which apply_builds_schema sets before its transaction.
  static const std::string script = vaz::format(
      "CREATE TABLE build_with_kept_ids {0};\n"
      "INSERT INTO build_with_kept_ids ({1}) SELECT {1} FROM build;\n"
      "DROP TABLE build;\n"
      "ALTER TABLE build_with_kept_ids RENAME TO build;\n",
      kBuildColumns, kBuildColumnNames);
  return script;
}

}  // namespace vaz
