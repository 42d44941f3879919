/*
 * Decides which equipped items count for a build and sums what they give. gear_pass looks up each
 * slot's page id and warns and skips when the item is missing or fails a class, race, era or level
 * check. Otherwise it adds advisory warnings and contributes stats, AC and haste at the slot's
 * capped tier. Separate helpers upper-case the build's classes, find those unlocked at its level,
 * and count the items a class list can wear.
 */
#include "engine/resolve/classes_and_gear.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include "engine/model/eras.hpp"
#include "engine/model/races.hpp"
#include "engine/model/slots.hpp"
#include "engine/model/tiers.hpp"
#include "engine/model/vocabulary.hpp"
#include "engine/resolve/resolve_index.hpp"
#include "engine/resolve/texts.hpp"
#include "engine/support/format.hpp"
#include "engine/support/saturate.hpp"
#include "engine/support/text.hpp"

namespace vaz {

namespace {

// Whether one of an item's class codes names one of `classes`, ASCII case-insensitively.
bool code_in(std::string_view item_class, std::span<const std::string> classes) {
  return std::ranges::any_of(
      classes, [&](const std::string& code) { return ascii_iequals(item_class, code); });
}

// Position 0, the first class, always unlocks at level 1, and so does any position past 2;
// positions 1 and 2 take their levels from the formulas.
uint32_t unlock_level(const Formulas& formulas, std::size_t position) {
  switch (position) {
    case 1:
      return class_2_unlock_level(formulas);
    case 2:
      return class_3_unlock_level(formulas);
    default:
      return 1;
  }
}

// The slot list as the wiki's own debug output shows it: ["PRIMARY", "SECONDARY"].
std::string quoted_list(const TextList& parts) {
  // Double quotes and backslashes inside a part are escaped with a backslash, and an empty list
  // gives "[]".
  std::string out = "[";
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out += ", ";
    out += '"';
    for (const char c : parts[i]) {
      if (c == '"' || c == '\\') out += '\\';
      out += c;
    }
    out += '"';
  }
  return out + "]";
}

EquipmentWarning warning(std::string_view slot, std::string_view item, std::string reason,
                         std::string_view status) {
  return {std::string(slot), std::string(item), std::move(reason), std::string(status)};
}

// The reason of the first inactive check the item fails, or absent when it counts.
std::optional<std::string> inactive_reason(const Item& item, const BuildInput& build,
                                           std::span<const std::string> class_list) {
  // The checks run in this order and only the first failure is reported, so an item wrong for both
  // class and race shows only the class text.
  if (!classes_can_use(item.classes, class_list)) {
    return vaz::format(texts::kGearNotWearable, join_texts(class_list, "/"));
  }
  if (!race_allowed(item.races, build.race)) {
    return vaz::format(texts::kGearRaceRestricted, join_texts(item.races, "/"));
  }
  if (!era_enabled(item.era, build.enabled_eras)) {
    return vaz::format(texts::kOutOfEnabledExpansions, *item.era);
  }
  // The level is widened to int64_t so the comparison stays signed and a negative required level
  // never blocks.
  if (item.required_level && static_cast<int64_t>(build.level) < *item.required_level) {
    return vaz::format(texts::kGearRequiresLevel, *item.required_level);
  }
  return std::nullopt;
}

void advise(const Item& item, std::string_view slot_key, std::vector<EquipmentWarning>& out) {
  // Advisory warnings carry the active status: the item still counts, and they only flag a deity
  // lock or a slot mismatch.
  if (!item.deities.empty()) {
    out.push_back(warning(slot_key, item.name,
                          vaz::format(texts::kGearDeityLocked, join_texts(item.deities, ", ")),
                          texts::kStatusActive));
  }
  const std::string_view group = slot_group(slot_key);
  // A slot group of "ANY" or an item with no listed slots skips the check; otherwise the warning
  // fires when the item's slots lack the group, e.g. group "PRIMARY" against ["SECONDARY"].
  if (group != "ANY" && !item.slots.empty() &&
      std::ranges::find(item.slots, group) == item.slots.end()) {
    out.push_back(warning(slot_key, item.name,
                          vaz::format(texts::kGearWikiSlotSays, quoted_list(item.slots)),
                          texts::kStatusActive));
  }
}

void add_stat(GearResult& gear, std::string_view stored_code, int64_t value, uint32_t tier) {
  const std::string_view code = canonical_stat_code(stored_code);
  auto& total = gear.equipment_totals[std::string(code)];
  // The untiered value goes into equipment_totals and only the tier's extra, scaled minus value,
  // into tier_bonus_totals, both saturating; a tier that leaves the value unchanged adds no bonus
  // key.
  total = sat_add(total, value);
  const int64_t scaled = scale_by_tier(value, tier);
  if (scaled != value) {
    auto& bonus = gear.tier_bonus_totals[std::string(code)];
    bonus = sat_add(bonus, sat_sub(scaled, value));
  }
}

void contribute(const Item& item, uint32_t tier, GearResult& gear) {
  gear.passed_pageids.push_back(item.pageid);
  for (const auto& [code, value] : item.stats) add_stat(gear, code, value, tier);
  if (item.ac) add_stat(gear, "AC", *item.ac, tier);
  if (item.haste_pct) {
    const int64_t h = *item.haste_pct;
    // Haste does not add up across items and only the largest counts. A positive value gains one
    // point per tier, so 30 at tier 2 becomes 32, while zero or negative haste ignores the tier.
    const int64_t haste = h >= 1 ? sat_add(h, static_cast<int64_t>(tier)) : h;
    gear.equipment_haste_pct = std::max(gear.equipment_haste_pct, haste);
  }
}

// classes_can_use over the whole item table, which the page asks for on every resolve: class codes
// are three letters, so they are compared as packed upper-cased integers, and any other length
// falls back to the general test.
class ClassMatcher {
 public:
  // Only three-byte classes are packed; a class of another length can only match an item code of
  // another length, which admits sends through code_in.
  explicit ClassMatcher(std::span<const std::string> classes) : classes_(classes) {
    for (const auto& code : classes) {
      if (code.size() == 3) packed_.push_back(pack_upper(code));
    }
  }

  bool admits(const TextList& item_classes) const {
    for (const auto item_class : item_classes) {
      // "ALL" is looked for in a first pass so it admits wherever it sits in the list; this
      // comparison is case-sensitive, unlike the class codes.
      if (item_class == "ALL") return true;
    }
    for (const auto item_class : item_classes) {
      if (item_class.size() == 3) {
        if (std::ranges::find(packed_, pack_upper(item_class)) != packed_.end()) return true;
      } else if (code_in(item_class, classes_)) {
        return true;
      }
    }
    return false;
  }

 private:
  // Packs three upper-cased bytes into the low 24 bits, so equal packs mean codes equal ignoring
  // ASCII case; callers pass only three-byte codes.
  static uint32_t pack_upper(std::string_view code) {
    return static_cast<uint32_t>(static_cast<unsigned char>(ascii_upper(code[0]))) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(ascii_upper(code[1]))) << 8 |
           static_cast<uint32_t>(static_cast<unsigned char>(ascii_upper(code[2])));
  }

  std::span<const std::string> classes_;
  std::vector<uint32_t> packed_;
};

}  // namespace

// The page asks for this on every resolve, so the index's per-class bits are used where it has
// them: an item counts when it lists "ALL" or shares a bit with the class list.
uint64_t wearable_item_count(const GameData& data, std::span<const std::string> class_list) {
  std::optional<ResolveIndex> own;
  const ResolveIndex& index = resolve_index_of(data, own);
  // Without masked item classes, every item in the table is tested through one ClassMatcher.
  if (!index.item_classes_masked) {
    const ClassMatcher matcher(class_list);
    uint64_t count = 0;
    for (const auto& [pageid, item] : data.items) {
      if (matcher.admits(item.classes)) ++count;
    }
    return count;
  }
  uint64_t wanted = 0;
  for (const auto& code : class_list) {
    // Each class code found in item_class_codes selects the bit at its position, and codes the
    // index does not list add nothing to the wanted mask.
    const auto bit = std::ranges::find(index.item_class_codes, ascii_upper(code));
    if (bit != index.item_class_codes.end()) {
      wanted |= uint64_t{1} << (bit - index.item_class_codes.begin());
    }
  }
  // Items listing "ALL" are counted up front, and each mask entry adds its item count once when it
  // shares any bit with the wanted classes, so an item fitting several classes counts once.
  uint64_t count = index.items_for_all;
  for (const auto& [mask, items] : index.item_class_masks) {
    if ((mask & wanted) != 0) count = sat_add(count, items);
  }
  return count;
}

std::vector<std::string> upper_class_list(const BuildInput& build) {
  std::vector<std::string> out;
  out.reserve(build.classes.size());
  for (const auto& code : build.classes) out.push_back(ascii_upper(code));
  return out;
}

std::vector<std::string> active_classes(const Formulas& formulas, const BuildInput& build) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < build.classes.size(); ++i) {
    // The class at index i counts once build.level reaches its unlock level: if a second class
    // unlocks at 20, it is absent at level 19 and present at 20.
    if (build.level >= unlock_level(formulas, i)) out.push_back(ascii_upper(build.classes[i]));
  }
  return out;
}

std::vector<std::string> classes_not_active(std::span<const std::string> class_list,
                                            std::span<const std::string> active) {
  std::vector<std::string> out;
  for (const auto& code : class_list) {
    if (std::ranges::find(active, code) == active.end()) out.push_back(code);
  }
  return out;
}

bool classes_can_use(const TextList& item_classes, std::span<const std::string> classes) {
  for (const auto item_class : item_classes) {
    if (item_class == "ALL") return true;
  }
  return std::ranges::any_of(item_classes,
                             [&](std::string_view code) { return code_in(code, classes); });
}

uint32_t capped_item_tier(const std::map<std::string, uint32_t>& equipment_tiers,
                          std::string_view slot_key) {
  const auto it = equipment_tiers.find(std::string(slot_key));
  // A slot absent from the tiers map is tier 0, and higher tiers are clamped to kMaxUpgradeTier.
  return it == equipment_tiers.end() ? 0 : std::min(it->second, kMaxUpgradeTier);
}

bool GearResult::passed(int64_t pageid) const {
  return std::ranges::find(passed_pageids, pageid) != passed_pageids.end();
}

GearResult gear_pass(const BuildInput& build, const GameData& data,
                     std::span<const std::string> class_list) {
  GearResult gear;
  for (const auto& [slot_key, pageid] : build.equipment) {
    const auto found = data.items.find(pageid);
    if (found == data.items.end()) {
      gear.warnings.push_back(warning(slot_key, vaz::format(texts::kItemByPageId, pageid),
                                      std::string(texts::kGearItemMissing),
                                      texts::kStatusSavedInactive));
      continue;
    }
    const Item& item = found->second;
    // A failing item stays saved but inactive: it gets a warning and no stats, haste or advisory
    // warnings.
    if (auto reason = inactive_reason(item, build, class_list)) {
      gear.warnings.push_back(
          warning(slot_key, item.name, std::move(*reason), texts::kStatusSavedInactive));
      continue;
    }
    advise(item, slot_key, gear.warnings);
    contribute(item, capped_item_tier(build.equipment_tiers, slot_key), gear);
  }
  return gear;
}

bool slot_order_cmp(const EffectOverviewEntry& a, const EffectOverviewEntry& b) {
  // A slot missing from SLOT_ORDER gets its size as position and sorts after every listed slot.
  const auto position = [](std::string_view slot) {
    return std::ranges::find(SLOT_ORDER, slot) - SLOT_ORDER.begin();
  };
  const auto pa = position(a.source_slot), pb = position(b.source_slot);
  if (pa != pb) return pa < pb;
  // Within a slot, effects of the item itself precede those via an augment, and then names break
  // ties alphabetically.
  if (a.via_augment.has_value() != b.via_augment.has_value()) return !a.via_augment.has_value();
  return a.effect_name < b.effect_name;
}

}  // namespace vaz
