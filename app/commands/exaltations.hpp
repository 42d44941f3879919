#pragma once
// The item effects that can be extracted into an Exaltation augment: every focus, click, worn and
// proc effect except regeneration, with the item's classes, drops and the effect's text lines.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/commands/item_lookups.hpp"
#include "app/db/sqlite.hpp"
#include "engine/support/expected.hpp"
#include "engine/support/json_writer.hpp"

namespace vaz {

// One entry. Its lists are shared by every entry of the same item or spell: they point into the
// ExaltationList that holds the entry.
struct ExaltationEffect {
  std::string kind;
  std::string effect_name;
  std::optional<std::string> description;
  std::optional<int64_t> required_level;
  int64_t item_pageid = 0;
  std::string item_name;
  std::span<const std::string> item_classes;
  std::optional<std::string> era;
  std::span<const DropSource> sources;
  std::span<const std::string> effect_lines;
  std::optional<int64_t> spell_id;  // the matched spell, while the list is built; not answered
};

// The entries with the lists they point into; it moves, but is never copied.
struct ExaltationList {
  struct Lists {
    PreloadedItemLookups items;
    std::map<int64_t, std::vector<std::string>> effect_lines;  // by spell id
  };
  std::vector<ExaltationEffect> entries;
  std::unique_ptr<const Lists> lists;
};
// The answer: the entries as one array, written straight from the shared lists into one buffer
// of about the answer's size.
std::string to_json(const ExaltationList& list);

// Regeneration effects cannot be extracted: names holding "regen" in any ASCII case.
bool is_regen_effect(std::string_view effect_name);

// The kept entries without their per-item lists, by kind, effect name and item name; unreadable
// rows and regeneration effects are left out.
Result<std::vector<ExaltationEffect>> collect_exaltation_effects(const Connection& wiki);

// The whole list. Statements that cannot be prepared fail the call; unreadable rows never do.
Result<ExaltationList> load_exaltation_effects(const Connection& wiki);

}  // namespace vaz
