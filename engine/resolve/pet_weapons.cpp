/*
 * Decides how the pet holds the items in its four hand slots. Counted items there that are
 * weapons, or damage-less items fitting the secondary slot, are sorted by slot rank; all weapons
 * are placed before any off-hand item, sharing one Hands record, so a weapon beats a shield for
 * the secondary hand whatever their ranks. Each placement appends an entry and sometimes a
 * warning, and the summary and dual-wield level warning are read from the finished entries.
 */
#include "engine/resolve/pet_weapons.hpp"

#include <algorithm>
#include <array>

#include "engine/model/weapon_hands.hpp"
#include "engine/resolve/pet_gear.hpp"
#include "engine/resolve/texts.hpp"
#include "engine/support/format.hpp"
#include "engine/support/text.hpp"

namespace vaz {

namespace {

struct HandSlot {
  std::string_view key;
  int rank;
};

// Ranks set placement order, primary first and the two any slots last; pet_weapon_slot returns
// them.
constexpr std::array<HandSlot, 4> HAND_SLOTS{{
    {"PET_PRIMARY", 0},
    {"PET_SECONDARY", 1},
    {"PET_ANY1", 2},
    {"PET_ANY2", 3},
}};

constexpr std::string_view kOneHanded = "1H";
constexpr std::string_view kTwoHanded = "2H";
constexpr std::string_view kShield = "SHIELD";
constexpr std::string_view kOffhand = "OFFHAND";
constexpr std::string_view kPrimary = "PRIMARY";
constexpr std::string_view kSecondary = "SECONDARY";

struct Candidate {
  // Points into the gear span and the game data items, so both must outlive the candidate list.
  const PetGearEntry* entry;
  const Item* item;
  int rank;
};

bool counted(const PetGearEntry& entry) {
  // PROC_INACTIVE items were counted by the gear pass, so they can still be held.
  return entry.badge == pet_badge::FULLY_ACTIVE || entry.badge == pet_badge::PROC_INACTIVE;
}

std::vector<Candidate> hand_candidates(std::span<const PetGearEntry> gear, const GameData& data) {
  std::vector<Candidate> out;
  for (const auto& entry : gear) {
    const auto rank = pet_weapon_slot(entry.slot);
    if (!rank || !counted(entry) || !entry.item_pageid) continue;
    const auto found = data.items.find(*entry.item_pageid);
    if (found == data.items.end()) continue;
    const Item& item = found->second;
    // Items with damage go through item_is_weapon; a damage-less item qualifies only by fitting
    // the secondary slot, and becomes an off-hand.
    if (item_is_weapon(item) || (!item.dmg && item_has_slot(item, kSecondary))) {
      out.push_back({&entry, &item, *rank});
    }
  }
  std::ranges::stable_sort(out, {}, &Candidate::rank);
  return out;
}

// Which hands are taken while the entries are handed out.
struct Hands {
  bool main = false;
  bool off = false;
  // Kept apart from main and off so a later failure names the two-hander as the reason.
  bool two_hander = false;
};

std::string_view name_of(const Candidate& c) {
  // The gear entry's name is preferred, falling back to the item record.
  return c.entry->item_name ? std::string_view(*c.entry->item_name)
                            : std::string_view(c.item->name);
}

void place_weapon(const Candidate& c, Hands& hands, PetWeapons& out) {
  const auto name = name_of(c);
  if (is_two_handed(*c.item)) {
    // A two-hander needs both hands free; otherwise it is listed with no hand, inactive, and
    // warned about.
    if (hands.main || hands.off) {
      out.warnings.push_back(vaz::format(texts::kPetTwoHanderNoHands, name));
      out.config.push_back(make_pet_weapon_entry(c.entry->slot, name, kTwoHanded, std::nullopt,
                                                 false, texts::kPetNoteHandsInUse));
      return;
    }
    out.config.push_back(
        make_pet_weapon_entry(c.entry->slot, name, kTwoHanded, kPrimary, true, std::nullopt));
    // A held two-hander fills both hands, so every later weapon and off-hand item fails.
    hands = {.main = true, .off = true, .two_hander = true};
    return;
  }
  // One-handers take the main hand, then the off hand: three give primary, secondary, and an
  // inactive third.
  if (!hands.main) {
    out.config.push_back(
        make_pet_weapon_entry(c.entry->slot, name, kOneHanded, kPrimary, true, std::nullopt));
    hands.main = true;
    return;
  }
  if (!hands.off) {
    out.config.push_back(
        make_pet_weapon_entry(c.entry->slot, name, kOneHanded, kSecondary, true, std::nullopt));
    hands.off = true;
    return;
  }
  const auto why = hands.two_hander ? texts::kPetTwoHanderOccupies : texts::kPetBothHandsInUse;
  out.warnings.push_back(vaz::format(texts::kPetCannotDualWield, name, why));
  out.config.push_back(
      make_pet_weapon_entry(c.entry->slot, name, kOneHanded, std::nullopt, false, why));
}

void place_offhand(const Candidate& c, Hands& hands, PetWeapons& out) {
  const auto name = name_of(c);
  // An item with AC is shown as a shield, any other as an off-hand item.
  const auto category = c.item->ac ? kShield : kOffhand;
  if (hands.two_hander) {
    out.warnings.push_back(vaz::format(texts::kPetOffhandUnderTwoHander, name));
    out.config.push_back(make_pet_weapon_entry(c.entry->slot, name, category, std::nullopt, false,
                                               texts::kPetNoteTwoHanderOccupies));
    return;
  }
  if (hands.off) {
    out.warnings.push_back(vaz::format(texts::kPetOffhandOccupied, name));
    out.config.push_back(make_pet_weapon_entry(c.entry->slot, name, category, std::nullopt, false,
                                               texts::kPetNoteOffhandOccupied));
    return;
  }
  // An off-hand item with nothing in the main hand is still held, with a note.
  const auto note =
      hands.main ? std::nullopt : std::optional<std::string_view>(texts::kPetNoteNoMainWeapon);
  out.config.push_back(
      make_pet_weapon_entry(c.entry->slot, name, category, kSecondary, true, note));
  hands.off = true;
}

const PetWeaponEntry* first_held(const std::vector<PetWeaponEntry>& config, std::string_view hand) {
  // The first active entry in that hand, in config order.
  const auto found = std::ranges::find_if(
      config, [&](const PetWeaponEntry& e) { return e.active && e.hand == hand; });
  return found == config.end() ? nullptr : &*found;
}

std::optional<std::string> weapon_summary(const std::vector<PetWeaponEntry>& config) {
  const auto* main = first_held(config, kPrimary);
  const auto* off = first_held(config, kSecondary);
  // A two-hander is described alone, whatever else the config holds.
  if (main && main->category == kTwoHanded) {
    return vaz::format(texts::kPetWieldingTwoHanded, main->item_name);
  }
  if (main && off) {
    // Two one-handers read as dual wielding; otherwise the off-hand item is named by its
    // lower-cased category.
    if (off->category == kOneHanded) {
      return vaz::format(texts::kPetDualWielding, main->item_name, off->item_name);
    }
    return vaz::format(texts::kPetMainAndOffhand, main->item_name, off->item_name,
                       ascii_lower(off->category));
  }
  if (main) return vaz::format(texts::kPetWieldingAlone, main->item_name);
  if (off) return vaz::format(texts::kPetHoldingAlone, off->item_name);
  return std::nullopt;
}

// A pet below level 5 cannot use a second weapon yet; unknown levels give no warning.
std::optional<std::string> dual_wield_warning(const std::vector<PetWeaponEntry>& config,
                                              std::optional<int64_t> calculated_level) {
  const auto one_handers = std::ranges::count_if(
      config, [](const PetWeaponEntry& e) { return e.active && e.category == kOneHanded; });
  // Needs two or more active one-handers and a known level of 4 or lower: two on a level 3 pet
  // warn, on level 5 they do not.
  if (one_handers <= 1 || !calculated_level || *calculated_level > 4) return std::nullopt;
  return vaz::format(texts::kPetDualWieldLevel, *calculated_level);
}

}  // namespace

std::optional<int> pet_weapon_slot(std::string_view pet_slot_key) {
  for (const auto& slot : HAND_SLOTS) {
    // Keys outside the four hand slots give no rank.
    if (slot.key == pet_slot_key) return slot.rank;
  }
  return std::nullopt;
}

bool item_has_slot(const Item& item, std::string_view slot_name) {
  // Matches a listed slot ignoring ASCII case, or a substring of the upper-cased single slot text,
  // so slot_name must be upper case.
  if (std::ranges::any_of(item.slots,
                          [&](std::string_view s) { return ascii_iequals(s, slot_name); })) {
    return true;
  }
  return item.slot && ascii_upper(*item.slot).find(slot_name) != std::string::npos;
}

// Needs damage plus a primary or secondary slot, or no slot data at all; a damaging item with only
// other slots is not a weapon.
bool item_is_weapon(const Item& item) {
  if (!item.dmg) return false;
  if (item_has_slot(item, kPrimary) || item_has_slot(item, kSecondary)) return true;
  return item.slots.empty() && !item.slot;
}

PetWeaponEntry make_pet_weapon_entry(std::string_view slot, std::string_view item_name,
                                     std::string_view category,
                                     std::optional<std::string_view> hand, bool active,
                                     std::optional<std::string_view> note) {
  // The views are copied into owned strings, so entries outlive the texts they came from.
  return PetWeaponEntry{
      .slot = std::string(slot),
      .item_name = std::string(item_name),
      .category = std::string(category),
      .hand = hand ? std::optional<std::string>(*hand) : std::nullopt,
      .active = active,
      .note = note ? std::optional<std::string>(*note) : std::nullopt,
  };
}

PetWeapons resolve_pet_weapons(std::span<const PetGearEntry> gear, const GameData& data,
                               std::optional<int64_t> calculated_level) {
  const auto candidates = hand_candidates(gear, data);
  PetWeapons out;
  Hands hands;
  // Weapons go first so off-hand items only get a secondary hand no weapon took.
  for (const auto& c : candidates) {
    if (item_is_weapon(*c.item)) place_weapon(c, hands, out);
  }
  for (const auto& c : candidates) {
    if (!item_is_weapon(*c.item)) place_offhand(c, hands, out);
  }
  out.summary = weapon_summary(out.config);
  if (auto warning = dual_wield_warning(out.config, calculated_level)) {
    out.warnings.push_back(std::move(*warning));
  }
  return out;
}

}  // namespace vaz
