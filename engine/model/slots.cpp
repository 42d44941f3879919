/*
 * Maps paired slot names to their shared group through a fixed table, tests weapon slots after
 * Unicode upper-casing, and builds the pet slot keys once. Pet keys follow the paperdoll rows, not
 * SLOT_ORDER, and every caller shares one vector.
 */
#include "engine/model/slots.hpp"

#include <algorithm>
#include <array>

#include "engine/model/vocabulary.hpp"
#include "engine/support/text.hpp"

namespace vaz {

namespace {

struct SlotGroup {
  std::string_view slot;
  std::string_view group;
};

constexpr std::array<SlotGroup, 8> PAIRED_SLOTS{{
    {"FINGER1", "FINGER"},
    {"FINGER2", "FINGER"},
    {"WRIST1", "WRIST"},
    {"WRIST2", "WRIST"},
    {"EAR1", "EAR"},
    {"EAR2", "EAR"},
    {"ANY1", "ANY"},
    {"ANY2", "ANY"},
}};

std::vector<std::string> build_pet_slot_keys() {
  std::vector<std::string> keys;
  // SLOT_ORDER's size equals the paperdoll's slot count, since vocabulary.cpp asserts that every
  // slot appears in exactly one row.
  keys.reserve(SLOT_ORDER.size());
  for (auto row : PAPERDOLL_GROUPS) {
    for (auto slot : row) keys.push_back(std::string(PET_SLOT_PREFIX) + std::string(slot));
  }
  return keys;
}

}  // namespace

// A linear scan of eight rows with exact comparison, so "finger1" matches nothing and comes back
// unchanged.
std::string_view slot_group(std::string_view slot) {
  for (const auto& paired : PAIRED_SLOTS) {
    if (paired.slot == slot) return paired.group;
  }
  return slot;
}

bool is_weapon_slot(std::string_view slot) {
  return std::ranges::find(WEAPON_SLOTS, unicode_upper(slot)) != WEAPON_SLOTS.end();
}

const std::vector<std::string>& pet_slot_keys() {
  // Built on the first call; the language makes this static's initialization run once even with
  // concurrent first callers.
  static const std::vector<std::string> keys = build_pet_slot_keys();
  return keys;
}

}  // namespace vaz
