// Loading a saved build: the soft references are re-resolved against the current
// game data (gear by page id, else by canonical name) and old numbered pet keys are migrated.
#include <map>
#include <optional>
#include <string>

#include "app/db/build_extra.hpp"
#include "app/db/builds_store.hpp"
#include "app/db/pet_gear_migration.hpp"
#include "app/db/stored_json.hpp"
#include "engine/model/vocabulary.hpp"
#include "engine/support/saturate.hpp"
#include "engine/support/text.hpp"

namespace vaz {

namespace {

// Level given to a build whose stored level is NULL.
constexpr uint32_t kLevelWhenUnknown = 60;
// Upper bound for the stored aa_mnemonic value; see read_extra_row.
constexpr int64_t kMaxMnemonicRetention = 6;

// Prepares sql and binds id to ?1, the build id that every query in this file filters on.
Result<Statement> prepare_for_build(const Connection& db, std::string_view sql, int64_t id) {
  TRY(st, db.prepare(sql));
  TRY_VOID(st.bind(1, id));
  return st;
}

// Lower-cased item name → page id; of several items with one name, the highest page id.
std::map<std::string, int64_t> item_name_index(const GameData& game) {
  std::map<std::string, int64_t> index;
  for (const auto& [pageid, item] : game.items)
    index.insert_or_assign(unicode_lower(item.name), pageid);
  return index;
}

// Finds the current page id for one stored gear row. One resolver serves all rows of a build, so
// the name index is built at most once per load.
class GearResolver {
 public:
  explicit GearResolver(const GameData& game) : game_(game) {}

  std::optional<int64_t> resolve(std::optional<int64_t> pageid,
                                 const std::optional<std::string>& canonical) {
    // A stored page id that still names an item wins; one that no longer exists falls through to
    // the name.
    if (pageid && game_.items.contains(*pageid)) return pageid;
    if (!canonical) return std::nullopt;
    if (!index_) index_ = item_name_index(game_);  // only builds whose gear was renumbered need it
    // Saving stores the canonical name lower-cased, as item_name_index keys are, so an exact find
    // matches it.
    const auto it = index_->find(*canonical);
    if (it == index_->end()) return std::nullopt;
    return it->second;
  }

 private:
  const GameData& game_;
  std::optional<std::map<std::string, int64_t>> index_;
};

// Gear rows that resolve to no current item are dropped without error, and their tier with them.
Result<void> read_gear(const Connection& db, int64_t id, const GameData& game, BuildInput& build) {
  TRY(st, prepare_for_build(
              db,
              "SELECT slot, item_pageid, item_name_canonical, upgrade_tier FROM build_equipment "
              "WHERE build_id=?1",
              id));
  GearResolver resolver(game);
  return for_each_row(st, [&](const Statement& row) -> Result<void> {
    TRY(cells,
        (read_row<std::string, std::optional<int64_t>, std::optional<std::string>, int64_t>(row)));
    auto& [slot, stored_pageid, canonical, tier] = cells;
    const auto pageid = resolver.resolve(stored_pageid, canonical);
    if (!pageid) return {};
    // Only tiers above zero are kept, so a tier-0 slot has no entry in equipment_tiers.
    if (tier > 0) build.equipment_tiers[slot] = sat_cast<uint32_t>(tier);
    (slot.starts_with(PET_SLOT_PREFIX) ? build.pet_equipment : build.equipment)[slot] = *pageid;
    return {};
  });
}

// A row with a NULL spell page id is skipped. A row whose tier does not read as uint32_t fails the
// whole load.
Result<void> read_spell_tiers(const Connection& db, int64_t id, BuildInput& build) {
  TRY(st, prepare_for_build(
              db, "SELECT spell_pageid, spell_upgrade_tier FROM build_spell_tier WHERE build_id=?1",
              id));
  return for_each_row(st, [&](const Statement& row) -> Result<void> {
    TRY(cells, (read_row<std::optional<int64_t>, uint32_t>(row)));
    if (const auto& [spell_id, tier] = cells; spell_id) build.spell_tiers[*spell_id] = tier;
    return {};
  });
}

// Cells of build_extra: a value that does not read as its column's kind gives that field its
// default and nothing else.
std::optional<int64_t> integer_cell(const Statement& st, int column) {
  auto value = read_integer(st, column);
  // Turns read_integer's result into a std::optional, so a failed read is simply no value.
  return value ? std::optional<int64_t>(*value) : std::nullopt;
}

std::optional<std::string> text_cell(const Statement& st, int column) {
  auto value = read_text(st, column);
  // Empty text counts as absent, so stance and invocation stay unset rather than empty.
  if (!value || value->empty()) return std::nullopt;
  return std::move(*value);
}

// Any of three failures gives a default-constructed T, for example an empty list for enabled_eras.
// The failures are a cell that is not text, text that is not stored JSON, and a read that rejects
// the JSON.
template <class Read>
auto json_cell(const Statement& st, int column, Read read) ->
    typename decltype(read(std::declval<const Json&>()))::value_type {
  using T = typename decltype(read(std::declval<const Json&>()))::value_type;
  const auto text = read_text(st, column);
  if (!text) return T{};
  const auto json = parse_stored_json(*text);
  if (!json) return T{};
  auto value = read(*json);
  return value ? std::move(*value) : T{};
}

const auto kTexts = [](const Json& v) {
  return read_list(v, [](const Json& e) { return read_text(e); });
};
const auto kSpellIds = [](const Json& v) {
  return read_list(v, [](const Json& e) { return read_i64(e); });
};

// Column indexes follow the order of the SELECT in read_extra; a column added there must get its
// index here.
void read_extra_row(const Statement& st, BuildInput& b) {
  b.pet_summon_spell_id = integer_cell(st, 0);
  // A tier outside uint32_t, such as -1, becomes nullopt and then 0.
  b.pet_summon_tier = integer_cell(st, 1)
                          .and_then([](int64_t v) {
                            return std::in_range<uint32_t>(v)
                                       ? std::optional<uint32_t>(static_cast<uint32_t>(v))
                                       : std::nullopt;
                          })
                          .value_or(0);
  // Any nonzero integer is true; a missing or non-integer cell is false.
  b.bard_in_group = integer_cell(st, 2).value_or(0) != 0;
  b.enabled_eras = json_cell(st, 3, kTexts);
  b.spellbook = json_cell(st, 4, [](const Json& v) {
    return read_int_map<uint32_t>(v, read_u32_key, [](const Json& e) { return read_i64(e); });
  });
  b.loadouts = json_cell(st, 5, [](const Json& v) { return read_spell_loadouts(v); });
  b.disabled_buffs = json_cell(st, 6, kTexts);
  b.strict_buffs = integer_cell(st, 7).value_or(0) != 0;
  // Clamped to 0..6: a stored 9 loads as 6, a stored -2 as 0.
  b.aa_mnemonic_retention = static_cast<uint32_t>(
      std::clamp<int64_t>(integer_cell(st, 8).value_or(0), 0, kMaxMnemonicRetention));
  b.aa_ranks = json_cell(st, 9, [](const Json& v) {
    return read_int_map<int64_t>(v, read_i64_key, [](const Json& e) { return read_u32(e); });
  });
  b.aa_points_available = sat_cast<uint32_t>(integer_cell(st, 10).value_or(0));
  // Only a positive value in uint32_t range sets the override; 0, negatives or NULL leave what
  // build already holds.
  if (const auto slots = integer_cell(st, 11);
      slots && *slots > 0 && std::in_range<uint32_t>(*slots)) {
    b.pet_slot_override = static_cast<uint32_t>(*slots);
  }
  b.augments = json_cell(st, 12, [](const Json& v) {
    return read_text_map(v, [](const Json& sockets) {
      return read_text_map(sockets, [](const Json& e) { return read_i64(e); });
    });
  });
  b.stance = text_cell(st, 13);
  b.invocation = text_cell(st, 14);
  b.external_buffs = json_cell(st, 15, kSpellIds);
  b.manual_buffs = json_cell(st, 16, kSpellIds);
  b.other_buffs = json_cell(st, 17, kTexts);
  b.allow_over_cap = integer_cell(st, 18).value_or(0) != 0;
  b.disabled_lines = json_cell(st, 19, kTexts);
}

// Defaults stand only for a store that never saved a build (no table) or a build saved before the
// table existed (no row). Any other failure is an error, so that the page never gets defaults a
// later save would write over the stored fields.
Result<void> read_extra(const Connection& db, int64_t id, BuildInput& build) {
  // Without the table, build keeps its defaults for every extra field.
  TRY(exists, build_extra_exists(db));
  if (!exists) return {};
  // Runs before the SELECT below, which names every column of the current layout.
  TRY_VOID(add_missing_build_extra_columns(db));
  TRY(st,
      prepare_for_build(
          db,
          "SELECT pet_summon_spell_id, pet_summon_tier, bard_in_group, enabled_eras, spellbook, "
          "loadouts, disabled_buffs, strict_buffs, aa_mnemonic, aa_ranks, aa_points, "
          "pet_slot_override, augments, stance, invocation, external_buffs, manual_buffs, "
          "other_buffs, allow_over_cap, disabled_lines FROM build_extra WHERE build_id=?1",
          id));
  // No row for this build also leaves the defaults.
  TRY(has_row, st.step());
  if (has_row) read_extra_row(st, build);
  return {};
}

}  // namespace

// Fills name, race, level and classes; the rest comes from read_build_rest. A missing build row is
// an error, and so is a class cell that is not text.
Result<BuildInput> read_build_head(const Connection& db, int64_t id) {
  TRY(head, prepare_for_build(db, "SELECT name, race, level FROM build WHERE id=?1", id));
  TRY(found, head.step());
  if (!found) return fail("Query returned no rows");
  TRY(cells, (read_row<std::string, std::optional<std::string>, std::optional<uint32_t>>(head)));
  BuildInput build;
  auto& [name, race, level] = cells;
  build.name = std::move(name);
  build.race = std::move(race);
  build.level = level.value_or(kLevelWhenUnknown);
  TRY(classes,
      prepare_for_build(db, "SELECT class FROM build_class WHERE build_id=?1 ORDER BY slot", id));
  TRY_VOID(for_each_row(classes, [&](const Statement& row) -> Result<void> {
    TRY(code, read_text(row, 0));
    build.classes.push_back(std::move(code));
    return {};
  }));
  return build;
}

// The pet-gear migration runs last, after gear and extras are read into build, so it works on the
// resolved pet gear.
Result<void> read_build_rest(const Connection& db, int64_t id, const GameData& game,
                             BuildInput& build) {
  TRY_VOID(read_gear(db, id, game, build));
  TRY_VOID(read_spell_tiers(db, id, build));
  TRY_VOID(read_extra(db, id, build));
  migrate_numbered_pet_gear(build, game);
  return {};
}

}  // namespace vaz
