#pragma once
// The item effects that can be extracted into an Exaltation augment: every focus, click, worn and
// proc effect except regeneration, with the item's classes, drops and the effect's text lines.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/commands/effect_spells.hpp"
#include "app/commands/item_lookups.hpp"
#include "app/db/sqlite.hpp"
#include "engine/support/expected.hpp"

namespace vaz {

// One effect row with its item.
struct EffectItem {
  std::string kind;
  std::string effect_name;
  std::optional<int64_t> required_level;
  int64_t item_pageid = 0;
  std::string item_name;
  std::optional<std::string> era;
};

// One entry: an effect row with one spell it names. Entries of the same row, item or spell share
// what they point at, which the ExaltationList that holds them keeps; the lists are kept as the
// answer writes them.
struct ExaltationEffect {
  const EffectItem* effect = nullptr;
  const EffectSpell* spell = nullptr;
  std::string_view item_classes = "[]";
  std::string_view sources = "[]";
  std::string_view effect_lines = "[]";
};

// The entries with what they point into; it moves, but is never copied.
struct ExaltationList {
  struct Lists {
    std::vector<EffectItem> effects;
    EffectSpellLookup::Matches spells;  // by effect name
    PreloadedItemLookups items;
    std::map<int64_t, std::string> effect_lines;  // by spell id
  };
  std::vector<ExaltationEffect> entries;
  std::unique_ptr<Lists> lists;
};
// The answer: the entries as one array, written into one buffer of about the answer's size.
std::string to_json(const ExaltationList& list);

// Regeneration effects cannot be extracted: names holding "regen" in any ASCII case.
bool is_regen_effect(std::string_view effect_name);

// The kept entries without their per-item lists, by kind, effect name and item name; unreadable
// rows and regeneration effects are left out.
Result<ExaltationList> collect_exaltation_effects(const Connection& wiki);

// The whole list. Statements that cannot be prepared fail the call; unreadable rows never do.
Result<ExaltationList> load_exaltation_effects(const Connection& wiki);

}  // namespace vaz
