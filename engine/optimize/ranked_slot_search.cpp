/*
 * Scores each acceptable item once at construction. Each item goes into every_item_ and into the
 * ranking of each slot group it lists. After all items are filed, every list is sorted by
 * ranks_before. best picks the list for the group and returns its first entry that passes the hand
 * rule and the exclusions. The order mirrors keep_better, so the answers match the plain search.
 */
#include "engine/optimize/ranked_slot_search.hpp"

#include <algorithm>
#include <cmath>

#include "engine/model/slots.hpp"
#include "engine/model/weapon_hands.hpp"
#include "engine/optimize/item_score.hpp"

namespace vaz {

RankedSlotSearch::RankedSlotSearch(const GameData& data, const Wearer& wearer) {
  for (const auto& [pageid, item] : data.items) {
    if (!acceptable_for(item, wearer)) continue;
    const Entry entry{{pageid, gear_score(item, wearer.profile, wearer.flags)},
                      is_two_handed(item)};
    every_item_.push_back(entry);
    for (const auto& slot : item.slots) {
      Ranking& ranking = by_group_[std::string(slot)];
      // An item that lists a slot twice is still one candidate.
      if (ranking.empty() || ranking.back().scored.pageid != pageid) ranking.push_back(entry);
    }
  }
  std::ranges::sort(every_item_, ranks_before);
  for (auto& [group, ranking] : by_group_) std::ranges::sort(ranking, ranks_before);
}

bool RankedSlotSearch::ranks_before(const Entry& a, const Entry& b) {
  // For example, id 1 scores 5, id 2 NaN, id 3 scores 5 and id 7 NaN. They rank 7, 2, 1, 3, just
  // as the plain walk ends on NaN id 7.
  const bool a_nan = std::isnan(a.scored.score), b_nan = std::isnan(b.scored.score);
  if (a_nan || b_nan) {
    if (a_nan && b_nan) return a.scored.pageid > b.scored.pageid;
    return a_nan;
  }
  if (a.scored.score != b.scored.score) return a.scored.score > b.scored.score;
  return a.scored.pageid < b.scored.pageid;
}

std::optional<ScoredItem> RankedSlotSearch::first_allowed(const Ranking& ranking,
                                                          const ExclusionSet& excluded,
                                                          HandRule hand) {
  // Entries at the top that are excluded or have the wrong hands are skipped one by one, so each
  // placed item lengthens later scans.
  for (const Entry& entry : ranking) {
    if (hand == HandRule::ONE_HANDED_ONLY && entry.two_handed) continue;
    if (hand == HandRule::TWO_HANDED_ONLY && !entry.two_handed) continue;
    if (excluded.contains(entry.scored.pageid)) continue;
    return entry.scored;
  }
  return std::nullopt;
}

std::optional<ScoredItem> RankedSlotSearch::best(std::string_view slot_group,
                                                 const ExclusionSet& excluded,
                                                 HandRule hand) const {
  // ANY reads the list of every item; a group that no item lists has no ranking and gives nothing,
  // as the plain search would.
  if (slot_group == ANY_SLOT_GROUP) return first_allowed(every_item_, excluded, hand);
  const auto found = by_group_.find(slot_group);
  if (found == by_group_.end()) return std::nullopt;
  return first_allowed(found->second, excluded, hand);
}

}  // namespace vaz
