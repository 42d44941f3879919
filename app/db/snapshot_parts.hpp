#pragma once
// The parts of the snapshot load, one container each. A part of wiki.db never fails: a table or
// column that is missing leaves its container empty, an unreadable row is skipped (unless the part
// says it is all or nothing), and a failing step ends that query with the rows already taken.
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "app/db/sqlite.hpp"
#include "engine/model/game_data.hpp"

namespace vaz {

// Steps every row of `sql` into `on_row(const Statement&)`; nothing happens when it cannot be
// prepared, and a failing step ends the walk.
template <class OnRow>
void read_rows_leniently(const Connection& db, std::string_view sql, OnRow on_row) {
  auto st = db.prepare(sql);
  if (!st) return;
  while (true) {
    auto has_row = st->step();
    if (!has_row || !*has_row) return;
    on_row(*st);
  }
}

// For FlatMap::from_rows: a key read again takes its last row's value.
inline constexpr auto last_row_wins = [](auto& kept, auto&& later) { kept = std::move(later); };

// Spells: names (the page titles, and the own names where a title is another), class levels (all
// or nothing), durations, flat stat effects.
void load_spell_names(const Connection& wiki, GameData& data);
void load_spell_class_levels(const Connection& wiki, GameData& data);
void load_spell_durations(const Connection& wiki, GameData& data);
void load_spell_stat_effects(const Connection& wiki, GameData& data);
// The vocabulary stat of a spell-effect opcode, or empty for an opcode that changes no stat.
std::string_view stat_of_spell_effect(std::string_view opcode, std::string_view raw_text);

// Buff lines with their members (all or nothing at line level) and the spells in several lines.
void load_buff_lines(const Connection& wiki, GameData& data);
void load_spell_buff_lines(const Connection& wiki, GameData& data);

// Pet summons, completed from estimates; needs spell names and class levels loaded first.
void load_pet_summons(const Connection& wiki, GameData& data);

// Race base stats, class attribute modifiers, class base curves.
void load_race_base_stats(const Connection& wiki, GameData& data);
void load_class_stat_mods(const Connection& wiki, GameData& data);
void load_class_base_curve(const Connection& wiki, GameData& data);

void load_item_effects(const Connection& wiki, GameData& data);
void load_aas(const Connection& wiki, GameData& data);

// The rules of builds.db: its undimensioned formula rows and its newest pet-equipment rule (the
// default rule while it holds none). Rows that cannot be read are left out; a table that cannot be
// read is the store's error.
struct StoreRules {
  std::map<std::string, std::string> formulas;
  PetRule pet_rule = default_pet_rule();
};
Result<StoreRules> read_store_rules(const Connection& store);
// The rule a stored JSON text gives, starting from the default rule.
PetRule parse_pet_rule(std::string_view rule_json);

}  // namespace vaz
