/*
 * Turns a build's AA ranks into an advisory plan and writes single AAs as JSON. build_aa_plan
 * takes each (id, rank) pair, looks the AA up in the given list and clamps the rank. It then adds
 * that rank's known costs to the points spent and records level and class locks as texts. Nothing
 * is removed or capped against the points available.
 */
#include "engine/resolve/aa_plan.hpp"

#include <algorithm>

#include "engine/resolve/texts.hpp"
#include "engine/support/format.hpp"
#include "engine/support/saturate.hpp"
#include "engine/support/text.hpp"

namespace vaz {

namespace {

constexpr std::string_view kClassCategory = "CLASS";

// Linear search by id: the first AA with that id wins, and an unknown id gives null.
const Aa* find_aa(std::span<const Aa> aas, int64_t id) {
  const auto found = std::ranges::find(aas, id, &Aa::id);
  return found == aas.end() ? nullptr : &*found;
}

// Ranks whose cost the game data does not know add nothing and make the sum a lower bound.
void add_rank_costs(const Aa& aa, uint32_t ranks, AaPlan& plan) {
  // Example: 5 ranks on an AA with 3 cost entries sums only those 3, skipping any without a value,
  // and the check below then marks the sum as a lower bound.
  const size_t known = std::min<size_t>(ranks, aa.costs.size());
  for (size_t i = 0; i < known; ++i) {
    if (aa.costs[i]) {
      plan.points_spent = sat_add(plan.points_spent, *aa.costs[i]);
    } else {
      plan.cost_is_lower_bound = true;
    }
  }
  if (ranks > aa.costs.size()) plan.cost_is_lower_bound = true;
}

bool class_locked(const Aa& aa, std::span<const std::string> classes) {
  // Only CLASS-category AAs can be class-locked. One with no class abbreviation counts as locked,
  // and any other is locked unless a build class matches its abbreviation, ignoring ASCII case.
  if (aa.category != kClassCategory) return false;
  if (!aa.class_abbr) return true;
  return std::ranges::none_of(
      classes, [&](const std::string& code) { return ascii_iequals(code, *aa.class_abbr); });
}

}  // namespace

AaPlan build_aa_plan(const BuildInput& build, std::span<const Aa> aas,
                     std::span<const std::string> classes) {
  AaPlan plan;
  plan.points_available = build.aa_points_available;
  // Ids missing from the list are skipped. A rank above max_rank is clamped, so rank 7 with a
  // maximum of 5 costs five ranks. A zero rank adds neither cost nor locks.
  for (const auto& [id, rank] : build.aa_ranks) {
    const Aa* aa = find_aa(aas, id);
    if (!aa) continue;
    const uint32_t ranks = std::min(rank, aa->max_rank);
    if (ranks == 0) continue;
    add_rank_costs(*aa, ranks, plan);
    if (aa->required_level && build.level < *aa->required_level) {
      plan.level_locked.push_back(vaz::format(texts::kAaNeedsLevel, aa->name, *aa->required_level));
    }
    if (class_locked(*aa, classes)) plan.class_locked.push_back(aa->name);
  }
  return plan;
}

// Writes every field in a fixed order, including the optional ones.
void write_json(JsonWriter& w, const Aa& aa) {
  w.begin_object();
  field(w, "id", aa.id);
  field(w, "name", aa.name);
  field(w, "category", aa.category);
  field(w, "class_abbr", aa.class_abbr);
  field(w, "max_rank", aa.max_rank);
  field(w, "costs", aa.costs);
  field(w, "cost_complete", aa.cost_complete);
  field(w, "required_level", aa.required_level);
  field(w, "description", aa.description);
  w.end_object();
}

}  // namespace vaz
