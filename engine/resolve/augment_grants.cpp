/*
 * Resolves what each socketed Exaltation grants and why it may not work. collect_augment_grants
 * walks the build's augment slots and finds each slot's host item, checking equipment before pet
 * equipment. It picks the classes to test against: the pet summon's classes for pet slots, the
 * build's classes otherwise. make_grant then builds one grant per socket, with its name, effect
 * and warnings. The grants are grouped by slot key and stable-sorted by each socket's place in
 * EFFECT_KIND_ORDER.
 */
#include "engine/resolve/augment_grants.hpp"

#include <algorithm>

#include "engine/model/eras.hpp"
#include "engine/model/item_effects.hpp"
#include "engine/model/vocabulary.hpp"
#include "engine/resolve/texts.hpp"
#include "engine/support/format.hpp"
#include "engine/support/text.hpp"

namespace vaz {

namespace {

bool is_pet_slot(std::string_view slot_key) {
  return slot_key.starts_with(PET_SLOT_PREFIX);
}

// Returns the mapped page id, or nothing when the key is absent.
template <class Map>
std::optional<int64_t> lookup(const Map& map, const std::string& key) {
  const auto it = map.find(key);
  if (it == map.end()) return std::nullopt;
  return it->second;
}

// Null when there is no page id or the data has no item for it.
const Item* find_item(const GameData& data, std::optional<int64_t> pageid) {
  if (!pageid) return nullptr;
  const auto it = data.items.find(*pageid);
  return it == data.items.end() ? nullptr : &it->second;
}

// The slot the grant sits in, what it is tested against, and what is socketed there.
struct Socketing {
  std::string_view slot_key;
  std::span<const std::string> targets;
  std::string_view class_label;
  // Set whenever the slot names a host id, even one the data lacks. In that case host stays null,
  // so no no-host warning appears, but the slot test treats the grant as having no host.
  bool has_host = false;
  const Item* host = nullptr;
};

// A source with no class list or with "ALL" fits anyone. Otherwise it needs one code that exactly
// equals a target, and targets are upper-cased.
bool class_fits(const Item& source, std::span<const std::string> targets) {
  if (source.classes.empty()) return true;
  for (const auto& code : source.classes) {
    if (code == "ALL") return true;
  }
  for (const auto& code : source.classes) {
    if (std::ranges::find(targets, code) != targets.end()) return true;
  }
  return false;
}

// A source that fits only weapon slots needs a host that shares one of them.
std::optional<std::string> slot_problem(const Item& source, const Item* host) {
  // Applies only when every slot of the source is a weapon slot. Example: 2 slots, both weapons,
  // is restricted; 3 slots with 2 weapons gives sizes 2 and 3, so there is no problem. A null host
  // always fails a restricted source, and host slots are upper-cased before comparing.
  const auto weapons = weapon_slot_names(source.slots);
  if (weapons.empty() || weapons.size() != source.slots.size()) return std::nullopt;
  if (host) {
    for (const auto& slot : host->slots) {
      if (std::ranges::find(weapons, ascii_upper(slot)) != weapons.end()) return std::nullopt;
    }
  }
  return vaz::format(texts::kAugSlotRestricted, join_texts(weapons, "/"));
}

void describe_effect(const GameData& data, const Item& source, std::string_view socket_key,
                     AugmentGrant& grant) {
  // The effect is looked up by the source page id and the socket key. When it is absent, the grant
  // keeps an empty effect name and level and only gets a warning.
  const ItemEffect* effect = socket_effect(data, grant.source_pageid, socket_key);
  if (!effect) {
    grant.warnings.push_back(
        vaz::format(texts::kAugNoSuchEffect, source.name, ascii_lower(socket_key)));
    return;
  }
  grant.effect_name = effect->effect_name;
  grant.required_level = effect->required_level;
  if (name_mentions_regen(effect->effect_name)) {
    grant.warnings.push_back(vaz::format(texts::kAugRegenEffect, effect->effect_name));
  }
}

// A source missing from the data gets a made-up name and one warning, and skips the class, slot
// and era checks. The no-host warning is appended last in both cases.
AugmentGrant make_grant(const BuildInput& build, const GameData& data, const Socketing& at,
                        std::string_view socket_key, int64_t source_pageid) {
  AugmentGrant grant;
  grant.slot = std::string(at.slot_key);
  grant.socket = ascii_upper(socket_key);
  grant.source_pageid = source_pageid;
  const Item* source = find_item(data, source_pageid);
  if (!source) {
    grant.warnings.emplace_back(texts::kAugSourceMissing);
    grant.name = vaz::format(texts::kAugMissingName, source_pageid);
  } else {
    describe_effect(data, *source, socket_key, grant);
    if (!class_fits(*source, at.targets)) {
      grant.warnings.push_back(vaz::format(texts::kAugClassRestricted,
                                           join_texts(source->classes, "/"), at.class_label,
                                           join_texts(at.targets, "/")));
    }
    if (auto problem = slot_problem(*source, at.host))
      grant.warnings.push_back(std::move(*problem));
    if (!era_enabled(source->era, build.enabled_eras)) {
      grant.warnings.push_back(vaz::format(texts::kOutOfEnabledExpansions, *source->era));
    }
    grant.name = vaz::format(texts::kAugName, source->name);
  }
  if (!at.has_host) grant.warnings.emplace_back(texts::kAugNoHost);
  return grant;
}

// A socket not listed in EFFECT_KIND_ORDER gets the end position, so it sorts after every listed
// kind.
std::size_t socket_position(const AugmentGrant& grant) {
  return std::ranges::find(EFFECT_KIND_ORDER, grant.socket) - EFFECT_KIND_ORDER.begin();
}

}  // namespace

// Always yields at least one element. "war / bst" gives WAR and BST, empty text gives one empty
// code, and "a//b" gives an empty middle code.
std::vector<std::string> split_class_list(std::string_view text) {
  std::vector<std::string> out;
  while (true) {
    const auto slash = text.find('/');
    out.push_back(ascii_upper(trim_unicode_whitespace(text.substr(0, slash))));
    if (slash == std::string_view::npos) break;
    text.remove_prefix(slash + 1);
  }
  return out;
}

// Falls back to a copy of `fallback` when there is no summon id, the summon is unknown, or it has
// no class text.
std::vector<std::string> split_class_list_by_id(const GameData& data,
                                                std::optional<int64_t> summon_spell_id,
                                                std::span<const std::string> fallback) {
  if (summon_spell_id) {
    const auto summon = data.pet_summons.find(*summon_spell_id);
    if (summon != data.pet_summons.end() && summon->second.pet_classes) {
      return split_class_list(*summon->second.pet_classes);
    }
  }
  return {fallback.begin(), fallback.end()};
}

bool name_mentions_regen(std::string_view effect_name) {
  return ascii_lower(effect_name).find("regen") != std::string::npos;
}

// Keeps the item's order and any duplicates.
std::vector<std::string> weapon_slot_names(const TextList& slots) {
  std::vector<std::string> out;
  for (const auto& slot : slots) {
    std::string upper = ascii_upper(slot);
    if (std::ranges::find(WEAPON_SLOTS, upper) != WEAPON_SLOTS.end())
      out.push_back(std::move(upper));
  }
  return out;
}

AugmentGrants collect_augment_grants(const BuildInput& build, const GameData& data,
                                     std::span<const std::string> class_list) {
  AugmentGrants grants;
  // Returns early, before the pet classes are worked out.
  if (build.augments.empty()) return grants;
  const std::vector<std::string> pet_classes =
      split_class_list_by_id(data, build.pet_summon_spell_id, class_list);
  for (const auto& [slot_key, sockets] : build.augments) {
    const bool pet = is_pet_slot(slot_key);
    // Equipment is checked first, so a key present in both maps uses the equipment item.
    auto host_pageid = lookup(build.equipment, slot_key);
    if (!host_pageid) host_pageid = lookup(build.pet_equipment, slot_key);
    const Socketing at{
        .slot_key = slot_key,
        .targets = pet ? std::span<const std::string>(pet_classes) : class_list,
        .class_label = pet ? texts::kAugPetClassesLabel : texts::kAugBuildClassesLabel,
        .has_host = host_pageid.has_value(),
        .host = find_item(data, host_pageid)};
    for (const auto& [socket_key, source_pageid] : sockets) {
      // operator[] creates the slot's entry here, so a slot with no sockets gets no entry at all.
      grants[slot_key].push_back(make_grant(build, data, at, socket_key, source_pageid));
    }
  }
  for (auto& [slot_key, list] : grants) {
    // The sort is stable, so sockets of the same kind keep the order they were stored in.
    std::ranges::stable_sort(list, {}, socket_position);
  }
  return grants;
}

}  // namespace vaz
