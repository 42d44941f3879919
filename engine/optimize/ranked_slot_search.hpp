#pragma once
// The fast slot search: every acceptable item is scored once when the run starts and filed under
// each slot group it lists; each list is sorted best first, so a question is answered by the first
// entry that the exclusions and the hand rule let through.
#include <map>
#include <string>
#include <vector>

#include "engine/optimize/slot_search.hpp"

namespace vaz {

class RankedSlotSearch final : public SlotSearch {
 public:
  RankedSlotSearch(const GameData& data, const Wearer& wearer);

  std::optional<ScoredItem> best(std::string_view slot_group, const ExclusionSet& excluded,
                                 HandRule hand) const override;

 private:
  struct Entry {
    ScoredItem scored;
    bool two_handed = false;
  };
  using Ranking = std::vector<Entry>;

  // The order in which the plain search would prefer them: NaN scores first (the later page id
  // first, as the last NaN met stays best), then higher scores, then lower page ids.
  static bool ranks_before(const Entry& a, const Entry& b);
  static std::optional<ScoredItem> first_allowed(const Ranking& ranking,
                                                 const ExclusionSet& excluded, HandRule hand);

  std::map<std::string, Ranking, std::less<>> by_group_;
  Ranking every_item_;  // the group ANY, which has no slot test
};

}  // namespace vaz
