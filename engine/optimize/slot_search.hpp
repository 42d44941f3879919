#pragma once
// Finding the best item for one slot: the item test of the gear optimizers, the rule that decides
// which of two scored items is better, the plain search that walks the whole catalogue, and the
// interface the optimizers ask through.
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/model/game_data.hpp"
#include "engine/optimize/profile.hpp"

namespace vaz {

enum class HandRule { ONE_HANDED_ONLY, TWO_HANDED_ONLY, ANY };

// Who the gear is for and what it should be good at.
struct Wearer {
  std::vector<std::string> classes;  // upper-cased
  std::optional<std::string> race;   // absent: no race restriction applies
  std::vector<std::string> enabled_eras;
  uint32_t level = 0;
  OptimizeProfile profile = OptimizeProfile::OPTIMAL;
  ClassGroupFlags flags;
};

struct ScoredItem {
  int64_t pageid = 0;
  double score = 0;

  bool operator==(const ScoredItem&) const = default;
};

// Page ids already placed during one run.
using ExclusionSet = std::set<int64_t>;

// Replaces `best` when `next`, met later in page-id order, is better: a higher score, or a score
// that is not a number (so among NaN scores the last one stays, and no number displaces a NaN).
// On an equal score the earlier item stays.
void keep_better(std::optional<ScoredItem>& best, const ScoredItem& next);

// The part of the item test that depends on neither the slot nor the run's exclusions: the class
// list admits the wearer's classes, the race and era pass, the level suffices, no deity is
// required and the item has a name.
bool acceptable_for(const Item& item, const Wearer& wearer);

bool hand_rule_allows(HandRule rule, const Item& item);

// Walks every item in page-id order and scores each acceptable one; for the group ANY there is no
// slot test. Absent when no item qualifies.
std::optional<ScoredItem> best_item_for_slot(const GameData& data, std::string_view slot_group,
                                             const Wearer& wearer, const ExclusionSet& excluded,
                                             HandRule hand);

// How the optimizers ask for the best item of a slot during one run.
class SlotSearch {
 public:
  virtual ~SlotSearch() = default;
  virtual std::optional<ScoredItem> best(std::string_view slot_group, const ExclusionSet& excluded,
                                         HandRule hand) const = 0;
};

// PLAIN walks the catalogue for every question; RANKED scores each item once per run and answers
// from per-slot lists sorted by score. Both give the same answers.
enum class SearchMethod { RANKED, PLAIN };

std::unique_ptr<SlotSearch> make_slot_search(SearchMethod method, const GameData& data,
                                             const Wearer& wearer);

}  // namespace vaz
