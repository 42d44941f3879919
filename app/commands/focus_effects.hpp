#pragma once
// Item focus effects: the list of every focus with its items and drops, the client-side
// definitions of focus spells (kind, percentage range, limits) and the raw effect rows of spells.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/commands/item_lookups.hpp"
#include "app/db/sqlite.hpp"
#include "engine/support/expected.hpp"
#include "engine/support/json_writer.hpp"

namespace vaz {

struct FocusEffectRow {
  std::string effect_name;
  std::optional<std::string> description;
  int64_t item_pageid = 0;
  std::string item_name;
  std::vector<std::string> item_classes;
  std::optional<std::string> era;
  std::vector<DropSource> sources;
};
void write_json(JsonWriter& w, const FocusEffectRow& row);

struct FocusDef {
  int64_t spell_id = 0;
  std::string kind;
  int64_t pct_min = 0;
  int64_t pct_max = 0;
  std::optional<int64_t> max_level;
  std::optional<int64_t> level_decay_pct;
  std::optional<int64_t> min_level;
  std::optional<int64_t> min_duration_ticks;
  bool beneficial_only = false;
  bool detrimental_only = false;
};
void write_json(JsonWriter& w, const FocusDef& def);

struct SpellEffectRow {
  int64_t spell_id = 0;
  std::string opcode;
  std::optional<double> base_amount;
  std::optional<double> max_amount;
  std::string raw_text;
};
void write_json(JsonWriter& w, const SpellEffectRow& row);

// One client effect row of a spell.
struct ClientEffect {
  int64_t spell_id = 0;
  int64_t spa = 0;
  int64_t base = 0;
  int64_t base2 = 0;
  int64_t max = 0;
};

Result<FocusEffectRow> read_focus_item_row(const Statement& st);
Result<SpellEffectRow> read_spell_effect_row(const Statement& st);

// By effect name, then item name; unreadable rows are left out. A missing item_effect, items,
// spell, item_classes, drops or mobs table fails the call.
Result<std::vector<FocusEffectRow>> load_focus_effects(const Connection& wiki);

// The definition of one spell from its client rows in slot order, or nothing when no row is of a
// focus kind.
std::optional<FocusDef> focus_definition(std::span<const ClientEffect> rows);

// One definition per requested spell that has a focus-kind row, by spell id.
Result<std::vector<FocusDef>> load_focus_client(const Connection& wiki,
                                                std::span<const int64_t> ids);
// The effect rows of the requested spells, by spell and slot.
Result<std::vector<SpellEffectRow>> load_focus_details(const Connection& wiki,
                                                       std::span<const int64_t> ids);

}  // namespace vaz
