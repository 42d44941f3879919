/*
 * Holds the item test and the tie rule that both searches share, plus the plain search. The plain
 * search walks data.items for every question and scores each item that passes the exclusions, the
 * hand rule, the slot group and acceptable_for. keep_better keeps the running best.
 * make_slot_search returns the ranked search for any method other than PLAIN.
 */
#include "engine/optimize/slot_search.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/model/eras.hpp"
#include "engine/model/races.hpp"
#include "engine/model/random_build_item.hpp"
#include "engine/model/slots.hpp"
#include "engine/model/weapon_hands.hpp"
#include "engine/optimize/item_score.hpp"
#include "engine/optimize/ranked_slot_search.hpp"

namespace vaz {

namespace {

bool fits_group(const Item& item, std::string_view slot_group) {
  // ANY passes every item without a slot test.
  return slot_group == ANY_SLOT_GROUP ||
         std::ranges::find(item.slots, slot_group) != item.slots.end();
}

class PlainSlotSearch final : public SlotSearch {
 public:
  // Stores references, not copies, so the game data and the wearer must outlive the search.
  PlainSlotSearch(const GameData& data, const Wearer& wearer) : data_(data), wearer_(wearer) {}

  std::optional<ScoredItem> best(std::string_view slot_group, const ExclusionSet& excluded,
                                 HandRule hand) const override {
    return best_item_for_slot(data_, slot_group, wearer_, excluded, hand);
  }

 private:
  const GameData& data_;
  const Wearer& wearer_;
};

}  // namespace

void keep_better(std::optional<ScoredItem>& best, const ScoredItem& next) {
  // A best of 5 is replaced by a NaN; a best of NaN survives a 7, since 7 > NaN is false.
  if (!best || std::isnan(next.score) || next.score > best->score) best = next;
}

bool acceptable_for(const Item& item, const Wearer& wearer) {
  const std::optional<std::string_view> race =
      wearer.race ? std::optional<std::string_view>(*wearer.race) : std::nullopt;
  return class_list_admits(item.classes, wearer.classes) && race_allowed(item.races, race) &&
         era_enabled(item.era, wearer.enabled_eras) &&
         (!item.required_level || std::cmp_greater_equal(wearer.level, *item.required_level)) &&
         item.deities.empty() && !item.name.empty();
}

bool hand_rule_allows(HandRule rule, const Item& item) {
  switch (rule) {
    case HandRule::ONE_HANDED_ONLY:
      return !is_two_handed(item);
    case HandRule::TWO_HANDED_ONLY:
      return is_two_handed(item);
    case HandRule::ANY:
      return true;
  }
  // A value outside the three enumerators admits the item.
  return true;
}

std::optional<ScoredItem> best_item_for_slot(const GameData& data, std::string_view slot_group,
                                             const Wearer& wearer, const ExclusionSet& excluded,
                                             HandRule hand) {
  std::optional<ScoredItem> best;
  for (const auto& [pageid, item] : data.items) {
    // The cheap exclusion and hand tests run before the slot and wearer tests; the order does not
    // change the result.
    if (excluded.contains(pageid) || !hand_rule_allows(hand, item)) continue;
    if (!fits_group(item, slot_group) || !acceptable_for(item, wearer)) continue;
    keep_better(best, {pageid, gear_score(item, wearer.profile, wearer.flags)});
  }
  return best;
}

std::unique_ptr<SlotSearch> make_slot_search(SearchMethod method, const GameData& data,
                                             const Wearer& wearer) {
  if (method == SearchMethod::PLAIN) return std::make_unique<PlainSlotSearch>(data, wearer);
  return std::make_unique<RankedSlotSearch>(data, wearer);
}

}  // namespace vaz
