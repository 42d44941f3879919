#pragma once
// build_extra, the one row per saved build holding every build field without a table of its own.
// The table is created by the first save, not by the schema script, and its later columns are
// added one by one so that stores written by older releases gain them in place.
#include <array>
#include <string_view>

#include "app/db/sqlite.hpp"
#include "engine/support/expected.hpp"

namespace vaz {

inline constexpr std::string_view kCreateBuildExtraSql =
    "CREATE TABLE IF NOT EXISTS build_extra ("
    "build_id INTEGER PRIMARY KEY REFERENCES build(id) ON DELETE CASCADE, "
    "pet_summon_spell_id INTEGER, "
    "pet_summon_tier INTEGER NOT NULL DEFAULT 0, "
    "bard_in_group INTEGER NOT NULL DEFAULT 0)";

struct BuildExtraColumn {
  std::string_view name;
  std::string_view type;
};

inline constexpr std::array<BuildExtraColumn, 17> BUILD_EXTRA_COLUMNS{{
    {"enabled_eras", "TEXT"},
    {"spellbook", "TEXT"},
    {"loadouts", "TEXT"},
    {"disabled_buffs", "TEXT"},
    {"strict_buffs", "INTEGER"},
    {"aa_mnemonic", "INTEGER"},
    {"aa_ranks", "TEXT"},
    {"aa_points", "INTEGER"},
    {"pet_slot_override", "INTEGER"},
    {"augments", "TEXT"},
    {"stance", "TEXT"},
    {"invocation", "TEXT"},
    {"external_buffs", "TEXT"},
    {"manual_buffs", "TEXT"},
    {"other_buffs", "TEXT"},
    {"allow_over_cap", "INTEGER"},
    {"disabled_lines", "TEXT"},
}};

// Whether build_extra exists; a failing query is the database's error, not "absent".
Result<bool> build_extra_exists(const Connection& db);

// Adds the columns of BUILD_EXTRA_COLUMNS that the table lacks, in table order. Only a column that
// turns out to exist already is tolerated; any other failure is returned.
Result<void> add_missing_build_extra_columns(const Connection& db);

}  // namespace vaz
