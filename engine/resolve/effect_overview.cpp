/*
 * Reads the formula table into the values the engine works with: a typed `read_formula` reads a
 * stored text in a rule's syntax and holds the result to its range, and `formula_value` applies it
 * to the key's row, taking the rule's fallback when there is no row or the text does not read.
 * Word rules, class tables and number lists have their own readers. A class table starts from its
 * defaults and overlays the tokens it can read, and a number list keeps the readable pieces that
 * lie in range. Each reader also reports whether it took the text whole. The named accessors such
 * as `stat_cap` or `hp_model` are `formula_value` bound to one key.
 */
#include "engine/resolve/effect_overview.hpp"

#include <algorithm>

#include "engine/model/item_effects.hpp"
#include "engine/model/vocabulary.hpp"
#include "engine/resolve/classes_and_gear.hpp"
#include "engine/resolve/texts.hpp"
#include "engine/support/format.hpp"
#include "engine/support/text.hpp"

namespace vaz {

namespace {

// An effect with no required level is never gated. With a required level of 20, a build at level
// 19 is gated and one at level 20 is not.
bool level_gated(std::optional<int64_t> required_level, uint32_t level) {
  return required_level && static_cast<int64_t>(level) < *required_level;
}

// The item as the overview names it: with its stored upgrade tier when it has one.
std::string display_name(const BuildInput& build, const std::string& slot_key, const Item& item) {
  const auto tier = build.equipment_tiers.find(slot_key);
  // A missing tier and a stored tier of 0 both give the plain name; any other stored tier is put
  // into the name as stored.
  if (tier == build.equipment_tiers.end() || tier->second == 0) return item.name;
  return vaz::format(texts::kTieredItemName, item.name, tier->second);
}

// Null both for an empty slot and for a pageid that has no item in the game data, so callers can
// fall back on the slot key.
const Item* equipped_item(const BuildInput& build, const GameData& data,
                          const std::string& slot_key) {
  const auto pageid = build.equipment.find(slot_key);
  if (pageid == build.equipment.end()) return nullptr;
  const auto item = data.items.find(pageid->second);
  return item == data.items.end() ? nullptr : &item->second;
}

void add_item_effects(const BuildInput& build, const GameData& data,
                      std::vector<EffectOverviewEntry>& out) {
  // Walks the equipment map, so entries come out in slot-key order until the final sort. A pageid
  // missing from either `items` or `item_effects` adds nothing.
  for (const auto& [slot_key, pageid] : build.equipment) {
    const auto item = data.items.find(pageid);
    const auto effects = data.item_effects.find(pageid);
    if (item == data.items.end() || effects == data.item_effects.end()) continue;
    const std::string source_item = display_name(build, slot_key, item->second);
    for (const auto& effect : effects->second) {
      // The activation type is upper-cased before the label lookup, so "worn" and "WORN" get the
      // same kind and label.
      std::string kind = ascii_upper(effect.activation_type);
      const std::string_view label = effect_kind_label(kind);
      out.push_back({.kind = std::move(kind),
                     .label = std::string(label),
                     .effect_name = effect.effect_name,
                     .source_slot = slot_key,
                     .source_item = source_item,
                     .via_augment = std::nullopt,
                     .required_level = effect.required_level,
                     .spell_id = effect.spell_id,
                     .level_gated = level_gated(effect.required_level, build.level),
                     .warnings = {}});
    }
  }
}

// The spell comes from the effect on the grant's socket of its source item; it is absent when
// `socket_effect` finds none.
std::optional<int64_t> socket_spell_id(const GameData& data, const AugmentGrant& grant) {
  const ItemEffect* effect = socket_effect(data, grant.source_pageid, grant.socket);
  return effect ? effect->spell_id : std::nullopt;
}

void add_augment_effects(const BuildInput& build, const GameData& data, const AugmentGrants& grants,
                         std::vector<EffectOverviewEntry>& out) {
  for (const auto& [slot_key, list] : grants) {
    // Augments in pet slots are left out of the overview.
    if (slot_key.starts_with(PET_SLOT_PREFIX)) continue;
    const Item* host = equipped_item(build, data, slot_key);
    // A grant whose slot holds no known item is still listed and is named by its slot key.
    const std::string source_item = host ? display_name(build, slot_key, *host) : slot_key;
    for (const auto& grant : list) {
      // Grants without an effect name add nothing to the overview.
      if (grant.effect_name.empty()) continue;
      out.push_back({.kind = grant.socket,
                     .label = std::string(effect_kind_label(grant.socket)),
                     .effect_name = grant.effect_name,
                     .source_slot = slot_key,
                     .source_item = source_item,
                     .via_augment = grant.name,
                     .required_level = grant.required_level,
                     .spell_id = socket_spell_id(data, grant),
                     .level_gated = level_gated(grant.required_level, build.level),
                     .warnings = grant.warnings});
    }
  }
}

}  // namespace

std::vector<EffectOverviewEntry> effect_overview(const BuildInput& build, const GameData& data,
                                                 const AugmentGrants& grants) {
  std::vector<EffectOverviewEntry> out;
  add_item_effects(build, data, out);
  add_augment_effects(build, data, grants, out);
  // The sort is stable, so entries that `slot_order_cmp` ranks equal keep their collection order,
  // with an item's effects ahead of augment effects.
  std::ranges::stable_sort(out, slot_order_cmp);
  return out;
}

}  // namespace vaz
