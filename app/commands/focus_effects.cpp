/*
 * Reads focus items and the focus definitions of their spells from wiki.db. load_focus_effects
 * lists each focus item once for every readable spell its effect name matches, then fills in
 * classes and drop sources through per-item lookups under one read transaction. load_focus_client
 * builds one FocusDef per spell from its client effect rows. The first row whose spa names a focus
 * kind sets the kind and the percent range, and the spell's limit rows narrow it.
 * load_focus_details returns the raw spell_effect rows. A missing spell_client_effect or
 * spell_effect table yields an empty list.
 */
#include "app/commands/focus_effects.hpp"

#include <array>
#include <string_view>

#include "app/commands/effect_spells.hpp"
#include "app/db/readable_rows.hpp"
#include "app/db/sql_lists.hpp"
#include "app/db/transaction.hpp"
#include "app/db/wiki_db.hpp"
#include "engine/support/saturate.hpp"

namespace vaz {

namespace {

// Every focus effect row with its item; the spell each effect names is looked up per name.
constexpr std::string_view kFocusItemsSql =
    "SELECT ie.effect_name, i.pageid, i.name, i.era FROM item_effect ie JOIN items i ON i.pageid = "
    "ie.pageid WHERE ie.activation_type = 'FOCUS' ORDER BY ie.effect_name, i.name";

// The spell ids go in at {}. Ordering by spell id, then slot, is what the grouping loop in
// load_focus_client relies on.
constexpr std::string_view kClientEffectsSql =
    "SELECT spell_id, spa, base, base2, max FROM spell_client_effect WHERE spell_id IN ({}) ORDER "
    "BY spell_id, slot";

// COALESCE turns a null opcode or raw_text into empty text, so these columns always read as text.
constexpr std::string_view kEffectRowsSql =
    "SELECT spell_id, COALESCE(opcode,''), base_amount, max_amount, COALESCE(raw_text,'') FROM "
    "spell_effect WHERE spell_id IN ({}) ORDER BY spell_id, slot_number";

struct FocusKind {
  int64_t spa;
  std::string_view kind;
};
// A spa value not in this table never starts a definition.
constexpr std::array<FocusKind, 7> kFocusKinds{{{124, "DMG"},
                                                {125, "HEAL"},
                                                {127, "HASTE"},
                                                {128, "DURATION"},
                                                {129, "RANGE"},
                                                {131, "REAGENT"},
                                                {132, "MANA"}}};

// The limits a focus spell's other rows put on it.
constexpr int64_t kSpaMaxLevel = 134;
constexpr int64_t kSpaBeneficial = 138;
constexpr int64_t kSpaMinDuration = 140;
constexpr int64_t kSpaMinLevel = 141;
constexpr int64_t kSpaMinLevelAlt = 142;
// A max-level row is taken only when its base lies between 1 and this value; any other base is
// ignored.
constexpr int64_t kHighestSpellLevel = 252;

std::optional<std::string_view> focus_kind(int64_t spa) {
  for (const FocusKind& k : kFocusKinds)
    if (k.spa == spa) return k.kind;
  return std::nullopt;
}

// Rows are applied in slot order, so a later row of the same kind overwrites an earlier one. For
// example, spa 134 with base 60 and base2 -5 sets max_level 60 and level_decay_pct 5. A base2 of 0
// leaves the decay unchanged.
void apply_limit(FocusDef& def, const ClientEffect& row) {
  switch (row.spa) {
    case kSpaMaxLevel:
      if (row.base >= 1 && row.base <= kHighestSpellLevel) {
        def.max_level = row.base;
        if (row.base2 != 0) def.level_decay_pct = sat_abs(row.base2);
      }
      break;
    case kSpaBeneficial:
      // A base of 1 or 0 sets the matching flag, and any other base sets neither.
      if (row.base == 1) def.beneficial_only = true;
      if (row.base == 0) def.detrimental_only = true;
      break;
    case kSpaMinDuration:
      if (row.base >= 1) def.min_duration_ticks = row.base;
      break;
    case kSpaMinLevel:
    case kSpaMinLevelAlt:
      if (row.base > 0) def.min_level = row.base;
      break;
    default:
      break;
  }
}

Result<ClientEffect> read_client_effect(const Statement& st) {
  ClientEffect row;
  TRY_VOID(read_fields(st, 0, row.spell_id, row.spa, row.base, row.base2, row.max));
  return row;
}

// The focus rows of the statement, each with its description from the spell its name matches
// (one row per matching spell).
Result<std::vector<FocusEffectRow>> read_focus_items(const Connection& wiki) {
  TRY(st, wiki.prepare(kFocusItemsSql));
  TRY(spells, EffectSpellLookup::prepare(wiki));
  std::vector<FocusEffectRow> rows;
  while (true) {
    auto has_row = st.step();
    // A failing step ends the list quietly, and the rows read so far are still returned.
    if (!has_row || !*has_row) break;
    auto row = read_focus_item_row(st);
    // An item row that cannot be read is skipped and does not fail the call.
    if (!row) continue;
    for (const EffectSpell& spell : spells.matches(row->effect_name)) {
      // The placeholder for a name with no spells is readable, so such an item still appears once,
      // with no description.
      if (!spell.readable) continue;
      rows.push_back(*row);
      rows.back().description = spell.description;
    }
  }
  return rows;
}

}  // namespace

void write_json(JsonWriter& w, const FocusEffectRow& row) {
  w.begin_object();
  field(w, "effect_name", row.effect_name);
  field(w, "description", row.description);
  field(w, "item_pageid", row.item_pageid);
  field(w, "item_name", row.item_name);
  field(w, "item_classes", row.item_classes);
  field(w, "era", row.era);
  // The sources are written by write_drop_sources, not by field.
  w.key("sources");
  write_drop_sources(w, row.sources);
  w.end_object();
}

void write_json(JsonWriter& w, const FocusDef& def) {
  w.begin_object();
  field(w, "spell_id", def.spell_id);
  field(w, "kind", def.kind);
  field(w, "pct_min", def.pct_min);
  field(w, "pct_max", def.pct_max);
  field(w, "max_level", def.max_level);
  field(w, "level_decay_pct", def.level_decay_pct);
  field(w, "min_level", def.min_level);
  field(w, "min_duration_ticks", def.min_duration_ticks);
  field(w, "beneficial_only", def.beneficial_only);
  field(w, "detrimental_only", def.detrimental_only);
  w.end_object();
}

void write_json(JsonWriter& w, const SpellEffectRow& row) {
  w.begin_object();
  field(w, "spell_id", row.spell_id);
  field(w, "opcode", row.opcode);
  field(w, "base_amount", row.base_amount);
  field(w, "max_amount", row.max_amount);
  field(w, "raw_text", row.raw_text);
  w.end_object();
}

// Reads effect name, page id, item name and era (the description comes from the spell lookup).
Result<FocusEffectRow> read_focus_item_row(const Statement& st) {
  FocusEffectRow row;
  TRY_VOID(read_fields(st, 0, row.effect_name, row.item_pageid, row.item_name, row.era));
  return row;
}

Result<SpellEffectRow> read_spell_effect_row(const Statement& st) {
  SpellEffectRow row;
  TRY_VOID(
      read_fields(st, 0, row.spell_id, row.opcode, row.base_amount, row.max_amount, row.raw_text));
  return row;
}

Result<std::vector<FocusEffectRow>> load_focus_effects(const Connection& wiki) {
  // Thousands of per-item lookups: one shared lock for all of them.
  TRY(reading, Transaction::begin_read(wiki));
  TRY(rows, read_focus_items(wiki));
  TRY(lookups, ItemLookups::prepare(wiki));
  for (FocusEffectRow& row : rows) {
    // A failing lookup for any one item fails the whole list.
    TRY(classes, lookups.classes(row.item_pageid));
    TRY(sources, lookups.sources(row.item_name));
    row.item_classes = std::move(classes);
    row.sources = std::move(sources);
  }
  return rows;
}

// Example: a row with spa 124, base -20 and base2 0 gives kind DMG with pct_min and pct_max both
// 20. A base2 of -35 would make pct_max 35 instead.
std::optional<FocusDef> focus_definition(std::span<const ClientEffect> rows) {
  for (const ClientEffect& focus : rows) {
    const auto kind = focus_kind(focus.spa);
    if (!kind) continue;
    FocusDef def;
    def.spell_id = focus.spell_id;
    def.kind = std::string(*kind);
    def.pct_min = sat_abs(focus.base);
    def.pct_max = focus.base2 != 0 ? sat_abs(focus.base2) : def.pct_min;
    // Every row of the spell is passed through apply_limit, including the focus row itself, whose
    // spa matches no limit case.
    for (const ClientEffect& row : rows) apply_limit(def, row);
    return def;
  }
  return std::nullopt;
}

Result<std::vector<FocusDef>> load_focus_client(const Connection& wiki,
                                                std::span<const int64_t> ids) {
  std::vector<FocusDef> defs;
  if (!table_exists(wiki, "spell_client_effect")) return defs;
  TRY(st, prepare_with_list(wiki, kClientEffectsSql, ids));
  const std::vector<ClientEffect> rows = readable_rows<ClientEffect>(st, read_client_effect);
  // Rows come grouped by spell id, each spell's in slot order.
  for (size_t begin = 0; begin < rows.size();) {
    size_t end = begin;
    while (end < rows.size() && rows[end].spell_id == rows[begin].spell_id) ++end;
    // A spell with no row naming a focus kind adds no definition.
    if (auto def = focus_definition(std::span(rows).subspan(begin, end - begin)))
      defs.push_back(std::move(*def));
    begin = end;
  }
  return defs;
}

Result<std::vector<SpellEffectRow>> load_focus_details(const Connection& wiki,
                                                       std::span<const int64_t> ids) {
  // Without the table, the answer is an empty list, not an error.
  if (!table_exists(wiki, "spell_effect")) return std::vector<SpellEffectRow>{};
  TRY(st, prepare_with_list(wiki, kEffectRowsSql, ids));
  return readable_rows<SpellEffectRow>(st, read_spell_effect_row);
}

}  // namespace vaz
