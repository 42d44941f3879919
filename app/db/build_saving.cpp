// Saving a build: the build row, its classes, gear, spell tiers and build_extra, all in one
// transaction so that a failure part way leaves the stored build exactly as it was.
#include <algorithm>
#include <set>
#include <string>

#include "app/db/build_extra.hpp"
#include "app/db/builds_store.hpp"
#include "app/db/transaction.hpp"
#include "engine/model/tiers.hpp"
#include "engine/support/format.hpp"
#include "engine/support/text.hpp"

namespace vaz {

namespace {

// Matches the schema's CHECK (slot IN (1, 2, 3)); classes past the third are not stored.
constexpr size_t kStoredClasses = 3;

// Steps once and drops whether a row came back, since these statements are writes.
Result<void> run(Statement& st) {
  TRY_VOID(st.step());
  return {};
}

// An empty optional binds NULL. Integral values are widened to int64_t, and anything else is bound
// as text.
template <class T>
Result<void> bind_optional(Statement& st, int index, const std::optional<T>& value) {
  if (!value) return st.bind_null(index);
  if constexpr (std::is_integral_v<T>) {
    return st.bind(index, static_cast<int64_t>(*value));
  } else {
    return st.bind(index, std::string_view(*value));
  }
}

// The table name is spliced into the SQL text, so only the literal names in this file are passed.
Result<void> delete_children(const Connection& db, std::string_view table, int64_t build_id) {
  TRY(st, db.prepare(vaz::format("DELETE FROM {} WHERE build_id=?1", table)));
  TRY_VOID(st.bind(1, build_id));
  return run(st);
}

// The id of the build named like this one (the oldest when several share the name), after
// updating it; or the id of a newly inserted build.
Result<int64_t> upsert_build_row(const Connection& db, const BuildInput& build) {
  // Builds match by name, not by id, so saving under an existing name overwrites that build.
  TRY(lookup, db.prepare("SELECT id FROM build WHERE name=?1 ORDER BY id LIMIT 1"));
  TRY_VOID(lookup.bind(1, std::string_view(build.name)));
  TRY(found, lookup.step());
  if (found) {
    TRY(id, read_integer(lookup, 0));
    TRY(update,
        db.prepare("UPDATE build SET race=?1, level=?2, updated_at=datetime('now') WHERE id=?3"));
    TRY_VOID(bind_optional(update, 1, build.race));
    TRY_VOID(update.bind(2, static_cast<int64_t>(build.level)));
    TRY_VOID(update.bind(3, id));
    TRY_VOID(run(update));
    return id;
  }
  TRY(insert,
      db.prepare("INSERT INTO build(name, race, level, data_version_id) VALUES(?1,?2,?3,1)"));
  TRY_VOID(insert.bind(1, std::string_view(build.name)));
  TRY_VOID(bind_optional(insert, 2, build.race));
  TRY_VOID(insert.bind(3, static_cast<int64_t>(build.level)));
  TRY_VOID(run(insert));
  // The insert just ran on this connection inside the transaction, so the last rowid is the new
  // build's id.
  return static_cast<int64_t>(sqlite3_last_insert_rowid(db.handle()));
}

Result<void> store_classes(const Connection& db, int64_t id, const BuildInput& build) {
  // Each child table is cleared and rewritten whole, so slots dropped from the build disappear.
  TRY_VOID(delete_children(db, "build_class", id));
  TRY(insert, db.prepare("INSERT INTO build_class(build_id, slot, class) VALUES(?1,?2,?3)"));
  const size_t count = std::min(build.classes.size(), kStoredClasses);
  for (size_t i = 0; i < count; ++i) {
    insert.reset();
    TRY_VOID(insert.bind(1, id));
    // Slots are numbered from 1: the first class is slot 1.
    TRY_VOID(insert.bind(2, static_cast<int64_t>(i + 1)));
    TRY_VOID(insert.bind(3, std::string_view(build.classes[i])));
    TRY_VOID(run(insert));
  }
  return {};
}

// Empty when the item is unknown to the current game data; loading then cannot match by name and
// relies on the page id.
std::string item_canonical_name(const GameData& game, int64_t pageid) {
  const auto it = game.items.find(pageid);
  return it == game.items.end() ? std::string() : unicode_lower(it->second.name);
}

// Spell id 42 gives "pageid:42".
std::string spell_fallback_name(int64_t spell_id) {
  return vaz::format("pageid:{}", spell_id);
}

// Character gear then pet gear, each in key order; a key in both maps fails on the primary key.
Result<void> store_gear(const Connection& db, int64_t id, const BuildInput& build,
                        const GameData& game) {
  TRY_VOID(delete_children(db, "build_equipment", id));
  TRY(insert,
      db.prepare("INSERT INTO build_equipment(build_id, slot, item_pageid, item_name_canonical, "
                 "upgrade_tier) VALUES(?1,?2,?3,?4,?5)"));
  // Both maps share the one insert statement and the one tier map, which is keyed by slot.
  for (const auto* gear : {&build.equipment, &build.pet_equipment}) {
    for (const auto& [slot, pageid] : *gear) {
      const auto tier = build.equipment_tiers.find(slot);
      insert.reset();
      TRY_VOID(insert.bind(1, id));
      TRY_VOID(insert.bind(2, std::string_view(slot)));
      TRY_VOID(insert.bind(3, pageid));
      TRY_VOID(insert.bind(4, std::string_view(item_canonical_name(game, pageid))));
      // A slot with no tier entry stores 0; a larger tier is capped at kMaxUpgradeTier before
      // binding.
      TRY_VOID(insert.bind(5, static_cast<int64_t>(tier == build.equipment_tiers.end()
                                                       ? 0
                                                       : std::min(tier->second, kMaxUpgradeTier))));
      TRY_VOID(run(insert));
    }
  }
  return {};
}

// Rows are keyed by canonical name, but loading goes by page id: a spell whose name is already
// taken by a lower id is kept under its page-id name, so both tiers survive.
Result<void> store_spell_tiers(const Connection& db, int64_t id, const BuildInput& build,
                               const GameData& game) {
  TRY_VOID(delete_children(db, "build_spell_tier", id));
  TRY(insert,
      db.prepare(
          "INSERT OR REPLACE INTO build_spell_tier(build_id, spell_pageid, spell_name_canonical, "
          "spell_upgrade_tier) VALUES(?1,?2,?3,?4)"));
  // Canonical names already written for this build.
  std::set<std::string, std::less<>> taken;
  for (const auto& [spell_id, tier] : build.spell_tiers) {
    // Tier 0 rows are not written, so loading leaves the spell without a tier entry.
    if (tier == 0) continue;
    const auto name = game.spell_names.find(spell_id);
    std::string canonical = name == game.spell_names.end() ? spell_fallback_name(spell_id)
                                                           : unicode_lower(name->second);
    // Example: spells 100 and 250 are both named Fire. Spell 100 comes first and is stored as
    // "fire"; spell 250 is stored as "pageid:250".
    if (taken.contains(canonical)) canonical = spell_fallback_name(spell_id);
    taken.insert(canonical);
    insert.reset();
    TRY_VOID(insert.bind(1, id));
    TRY_VOID(insert.bind(2, spell_id));
    TRY_VOID(insert.bind(3, std::string_view(canonical)));
    TRY_VOID(insert.bind(4, static_cast<int64_t>(std::min(tier, kMaxUpgradeTier))));
    TRY_VOID(run(insert));
  }
  return {};
}

Result<void> store_extra(const Connection& db, int64_t id, const BuildInput& b) {
  // Creates build_extra and adds any missing columns on every save, since loading treats a missing
  // table as defaults.
  TRY_VOID(db.exec(std::string(kCreateBuildExtraSql)));
  TRY_VOID(add_missing_build_extra_columns(db));
  TRY(insert,
      db.prepare(
          "INSERT OR REPLACE INTO build_extra(build_id, pet_summon_spell_id, pet_summon_tier, "
          "bard_in_group, "
          "enabled_eras, spellbook, loadouts, disabled_buffs, strict_buffs, aa_mnemonic, aa_ranks, "
          "aa_points, "
          "pet_slot_override, augments, stance, invocation, external_buffs, manual_buffs, "
          "other_buffs, "
          "allow_over_cap, disabled_lines) "
          "VALUES(?1,?2,?3,?4,?5,?6,?7,?8,?9,?10,?11,?12,?13,?14,?15,?16,?17,?18,?19,?20,?21)"));
  // Booleans are stored as 0 or 1, which loading reads back as nonzero for true.
  auto flag = [](bool v) { return static_cast<int64_t>(v ? 1 : 0); };
  // Parameter numbers follow the column list above. The lists and maps go in as JSON text that
  // read_extra_row parses back.
  TRY_VOID(insert.bind(1, id));
  TRY_VOID(bind_optional(insert, 2, b.pet_summon_spell_id));
  TRY_VOID(insert.bind(3, static_cast<int64_t>(b.pet_summon_tier)));
  TRY_VOID(insert.bind(4, flag(b.bard_in_group)));
  TRY_VOID(insert.bind(5, std::string_view(to_json(b.enabled_eras))));
  TRY_VOID(insert.bind(6, std::string_view(to_json(b.spellbook))));
  TRY_VOID(insert.bind(7, std::string_view(to_json(b.loadouts))));
  TRY_VOID(insert.bind(8, std::string_view(to_json(b.disabled_buffs))));
  TRY_VOID(insert.bind(9, flag(b.strict_buffs)));
  TRY_VOID(insert.bind(10, static_cast<int64_t>(b.aa_mnemonic_retention)));
  TRY_VOID(insert.bind(11, std::string_view(to_json(b.aa_ranks))));
  TRY_VOID(insert.bind(12, static_cast<int64_t>(b.aa_points_available)));
  TRY_VOID(bind_optional(insert, 13, b.pet_slot_override));
  TRY_VOID(insert.bind(14, std::string_view(to_json(b.augments))));
  TRY_VOID(bind_optional(insert, 15, b.stance));
  TRY_VOID(bind_optional(insert, 16, b.invocation));
  TRY_VOID(insert.bind(17, std::string_view(to_json(b.external_buffs))));
  TRY_VOID(insert.bind(18, std::string_view(to_json(b.manual_buffs))));
  TRY_VOID(insert.bind(19, std::string_view(to_json(b.other_buffs))));
  TRY_VOID(insert.bind(20, flag(b.allow_over_cap)));
  TRY_VOID(insert.bind(21, std::string_view(to_json(b.disabled_lines))));
  return run(insert);
}

}  // namespace

Result<int64_t> store_build(const Connection& db, const BuildInput& build, const GameData& game) {
  // Takes the write lock before the first read, so the name lookup and the writes see one state.
  // Returning early on any error never reaches commit.
  TRY(transaction, Transaction::begin_immediate(db));
  // The build row comes first because every child row needs its id.
  TRY(id, upsert_build_row(db, build));
  TRY_VOID(store_classes(db, id, build));
  TRY_VOID(store_gear(db, id, build, game));
  TRY_VOID(store_spell_tiers(db, id, build, game));
  TRY_VOID(store_extra(db, id, build));
  TRY_VOID(transaction.commit());
  return id;
}

}  // namespace vaz
