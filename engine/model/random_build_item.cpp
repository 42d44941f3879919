/*
 * Decides whether an item may fill a slot in a random build by chaining byte-exact slot and class
 * checks with the race, era and level tests.
 */
#include "engine/model/random_build_item.hpp"

#include <algorithm>
#include <utility>

#include "engine/model/eras.hpp"
#include "engine/model/races.hpp"

namespace vaz {

namespace {

// Byte-exact membership, unlike the ASCII case-insensitive matching that race_allowed uses.
bool contains(const TextList& list, std::string_view word) {
  return std::ranges::find(list, word) != list.end();
}

}  // namespace

bool class_list_admits(const TextList& item_classes, std::span<const std::string> classes) {
  if (contains(item_classes, "ALL")) return true;
  return std::ranges::any_of(classes,
                             [&](const std::string& c) { return contains(item_classes, c); });
}

bool eligible_for_random_build(const RandomBuildItemView& item, std::string_view slot_group,
                               std::span<const std::string> classes,
                               std::optional<std::string_view> race,
                               std::span<const std::string> enabled_eras, uint32_t level) {
  // The tests short-circuit left to right. An item with no required level passes at any level, and
  // cmp_greater_equal compares the unsigned level with the signed requirement by value.
  return contains(item.slots, slot_group) && class_list_admits(item.classes, classes) &&
         race_allowed(item.races, race) && era_enabled(item.era, enabled_eras) &&
         (!item.required_level || std::cmp_greater_equal(level, *item.required_level));
}

}  // namespace vaz
