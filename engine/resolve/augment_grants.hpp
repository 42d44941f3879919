#pragma once
// What each socketed Exaltation grants and everything that keeps it from working: a source item
// the data lacks, an effect it does not have, class, slot and era limits, an empty host slot.
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/model/build_input.hpp"
#include "engine/model/game_data.hpp"
#include "engine/model/resolved_build.hpp"

namespace vaz {

using AugmentGrants = std::map<std::string, std::vector<AugmentGrant>>;  // slot key → grants

// A stored class list such as "war / bst" as codes: split at "/", trimmed, ASCII upper-cased.
std::vector<std::string> split_class_list(std::string_view text);

// The pet summon's own classes when the build names a summon that has a class text, else
// `fallback` (the build's upper-cased class list).
std::vector<std::string> split_class_list_by_id(const GameData& data,
                                                std::optional<int64_t> summon_spell_id,
                                                std::span<const std::string> fallback);

// True when the ASCII lower-cased name contains "regen".
bool name_mentions_regen(std::string_view effect_name);

// The item's slots that are weapon slots, upper-cased, in the item's order.
std::vector<std::string> weapon_slot_names(const TextList& slots);

// One grant per socketed source, each slot's grants in socket order. `class_list` is the build's
// upper-cased class list.
AugmentGrants collect_augment_grants(const BuildInput& build, const GameData& data,
                                     std::span<const std::string> class_list);

}  // namespace vaz
