/*
 * Finds item effects that can be extracted as Exaltation augments and describes each as an
 * AugmentSource. exaltation_candidates scans every item's effects and keeps those
 * extractable_socket accepts. make_source builds each one from the item and effect, naming it as
 * an Exaltation and upper-casing the slots. The list is sorted by socket, then by name.
 */
#include "engine/resolve/augment_sources.hpp"

#include <algorithm>
#include <array>

#include "engine/resolve/augment_grants.hpp"
#include "engine/resolve/texts.hpp"
#include "engine/support/format.hpp"
#include "engine/support/text.hpp"

namespace vaz {

namespace {

// Ornamentations are looks, not effects: they are never extracted.
constexpr std::array<std::string_view, 4> EXTRACTABLE_SOCKETS{"FOCUS", "CLICK", "WORN", "PROC"};

// The socket is moved in. Classes, races, flags and era come from the item, while the effect
// supplies the name, level and spell id.
AugmentSource make_source(const Item& item, const ItemEffect& effect, std::string socket) {
  AugmentSource source{
      .source_pageid = item.pageid,
      .name = vaz::format(texts::kExaltationName, item.name),
      .socket = std::move(socket),
      .effect_name = effect.effect_name,
      .required_level = effect.required_level,
      .classes = item.classes.to_vector(),
      .races = item.races.to_vector(),
      .slots = {},
      .flags = item.flags.to_optional(),
      .spell_id = effect.spell_id,
      .era = item.era.to_optional(),
      .icon_id = item.icon_id,
  };
  source.slots.reserve(item.slots.size());
  // Slots are upper-cased with Unicode rules, whereas the grant checks compare with ASCII
  // upper-casing.
  for (const auto& slot : item.slots) source.slots.push_back(unicode_upper(slot));
  return source;
}

}  // namespace

// Example: activation type "worn" becomes "WORN" and is kept. Any type outside the four listed is
// rejected, and so is a listed type whose effect name contains "regen".
std::optional<std::string> extractable_socket(const ItemEffect& effect) {
  auto socket = unicode_upper(effect.activation_type);
  if (std::ranges::find(EXTRACTABLE_SOCKETS, socket) == EXTRACTABLE_SOCKETS.end()) {
    return std::nullopt;
  }
  if (name_mentions_regen(effect.effect_name)) return std::nullopt;
  return socket;
}

// Writes every field in a fixed order, including the optional ones.
void write_json(JsonWriter& w, const AugmentSource& source) {
  w.begin_object();
  field(w, "source_pageid", source.source_pageid);
  field(w, "name", source.name);
  field(w, "socket", source.socket);
  field(w, "effect_name", source.effect_name);
  field(w, "required_level", source.required_level);
  field(w, "classes", source.classes);
  field(w, "races", source.races);
  field(w, "slots", source.slots);
  field(w, "flags", source.flags);
  field(w, "spell_id", source.spell_id);
  field(w, "era", source.era);
  field(w, "icon_id", source.icon_id);
  w.end_object();
}

std::vector<AugmentSource> exaltation_candidates(const GameData& data) {
  std::vector<AugmentSource> out;
  // Effects whose page id has no item in the data are skipped.
  for (const auto& [pageid, effects] : data.item_effects) {
    const auto item = data.items.find(pageid);
    if (item == data.items.end()) continue;
    for (const auto& effect : effects) {
      if (auto socket = extractable_socket(effect)) {
        out.push_back(make_source(item->second, effect, std::move(*socket)));
      }
    }
  }
  // Sockets sort in byte order: CLICK, FOCUS, PROC, WORN. The stable sort keeps equal socket and
  // name pairs in the order they were scanned.
  std::ranges::stable_sort(out, [](const AugmentSource& a, const AugmentSource& b) {
    if (a.socket != b.socket) return a.socket < b.socket;
    return a.name < b.name;
  });
  return out;
}

}  // namespace vaz
