/*
 * Exercises `build_aa_plan`, which totals the AA points a build's ranks cost and lists the AAs
 * held back by level or class. It also exercises the JSON writer for AA entries. All cases share
 * one AA table that holds an id twice, unknown costs, an empty cost list and a cost at the
 * `uint32_t` limit. Each case names the spend it expects, whether that spend is only a lower
 * bound, and the two lock lists.
 */
#include "engine/resolve/aa_plan.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vaz {
namespace {

using Texts = std::vector<std::string>;
using Costs = std::vector<std::optional<uint32_t>>;
// Used as a rank cost so the point total must clamp at the type's maximum rather than wrap.
constexpr uint32_t kU32Max = std::numeric_limits<uint32_t>::max();

Aa aa_of(int64_t id, std::string name, std::string category, std::optional<std::string> class_abbr,
         uint32_t max_rank, Costs costs, std::optional<uint32_t> required_level = std::nullopt) {
  Aa aa;
  aa.id = id;
  aa.name = std::move(name);
  aa.category = std::move(category);
  aa.class_abbr = std::move(class_abbr);
  aa.max_rank = max_rank;
  aa.costs = std::move(costs);
  aa.required_level = required_level;
  return aa;
}

// Stored in category, class, name order, so ids are not in order.
const std::vector<Aa> kAas = {
    aa_of(7, "Spirit Call", "CLASS", "shm", 3, {2, 2, 2}),
    aa_of(3, "Mend Companion", "CLASS", std::nullopt, 1, {5}),
    aa_of(1, "Innate Strength", "GENERAL", std::nullopt, 3, {3, std::nullopt, 6}),
    aa_of(2, "Innate Stamina", "GENERAL", std::nullopt, 4, {3, std::nullopt, 6}),
    aa_of(4, "Planar Power", "ARCHETYPE", "WAR", 2, {4, 4}, 51),
    aa_of(5, "Free Rank", "GENERAL", std::nullopt, 5, {}),
    aa_of(6, "Costly", "GENERAL", std::nullopt, 2, {kU32Max, 9}),
    aa_of(7, "Second Seven", "GENERAL", std::nullopt, 9, {100}),
};

// `ranks` maps AA id to rank; `classes` is passed to the planner apart from the build, and
// `lower_bound` is expected whenever a counted rank has no known cost.
struct PlanCase {
  std::string what;
  std::map<int64_t, uint32_t> ranks;
  Texts classes;
  uint32_t level;
  uint32_t points_spent;
  bool lower_bound;
  Texts level_locked;
  Texts class_locked;
};

TEST(AaPlan, PointsBoundsAndLocks) {
  // Worked totals: Innate Strength at rank 3 (or a rank above its max of 3) costs 3 + 6 = 9 with
  // the middle cost unknown. Innate Stamina at rank 4 also sums to 9, since its fourth cost is
  // past the list. The saturating case clamps kU32Max + 9 + 3 to kU32Max. The last case spends 2 +
  // 5 + 4 = 11, with class locks listed by id, 3 before 7.
  const std::vector<PlanCase> cases = {
      {"no ranks", {}, {"WAR"}, 50, 0, false, {}, {}},
      {"rank above max costs only max", {{1, 9}}, {"WAR"}, 50, 9, true, {}, {}},
      {"missing middle cost", {{1, 3}}, {"WAR"}, 50, 9, true, {}, {}},
      {"known costs only", {{1, 1}}, {"WAR"}, 50, 3, false, {}, {}},
      {"cost beyond the list", {{2, 4}}, {"WAR"}, 50, 9, true, {}, {}},
      {"empty cost list", {{5, 5}}, {"WAR"}, 50, 0, true, {}, {}},
      {"zero rank and unknown id change nothing", {{1, 0}, {99, 3}}, {"WAR"}, 50, 0, false, {}, {}},
      {"first AA with the id wins", {{7, 1}}, {"SHM"}, 50, 2, false, {}, {}},
      {"class code ignores case", {{7, 3}}, {"WAR", "SHM"}, 1, 6, false, {}, {}},
      {"class AA for another class", {{7, 1}}, {"WAR"}, 50, 2, false, {}, {"Spirit Call"}},
      {"class AA without a class", {{3, 1}}, {"SHM"}, 50, 5, false, {}, {"Mend Companion"}},
      {"no classes", {{7, 1}}, {}, 50, 2, false, {}, {"Spirit Call"}},
      {"other categories never class-locked", {{4, 2}}, {"SHM"}, 51, 8, false, {}, {}},
      {"level lock still counts points",
       {{4, 1}},
       {"WAR"},
       10,
       4,
       false,
       {"Planar Power (needs level 51)"},
       {}},
      {"saturates", {{6, 2}, {1, 1}}, {"WAR"}, 50, kU32Max, false, {}, {}},
      {"lists in id order",
       {{7, 1}, {3, 1}, {4, 1}},
       {"WAR"},
       10,
       11,
       false,
       {"Planar Power (needs level 51)"},
       {"Mend Companion", "Spirit Call"}},
  };
  for (const auto& c : cases) {
    BuildInput build;
    build.level = c.level;
    build.aa_ranks = c.ranks;
    // Fixed at 4, below most totals, to show the plan copies it without comparing.
    build.aa_points_available = 4;
    const auto plan = build_aa_plan(build, kAas, c.classes);
    SCOPED_TRACE(c.what);
    EXPECT_EQ(plan.points_spent, c.points_spent);
    EXPECT_EQ(plan.points_available, 4u);  // copied even when below what is spent
    EXPECT_EQ(plan.cost_is_lower_bound, c.lower_bound);
    EXPECT_EQ(plan.level_locked, c.level_locked);
    EXPECT_EQ(plan.class_locked, c.class_locked);
  }
}

// Keys come in one fixed order, absent optionals and unknown costs become null, and quotes inside
// text are escaped.
TEST(AaPlan, ListEntryWritesEveryKeyInOrder) {
  auto aa = aa_of(7, "Spirit Call", "CLASS", "SHM", 3, {2, std::nullopt, 4}, 20);
  aa.cost_complete = false;
  aa.description = "Calls a \"spirit\".";
  EXPECT_EQ(to_json(aa),
            R"({"id":7,"name":"Spirit Call","category":"CLASS","class_abbr":"SHM","max_rank":3,)"
            R"("costs":[2,null,4],"cost_complete":false,"required_level":20,)"
            R"("description":"Calls a \"spirit\"."})");
  aa = aa_of(1, "Bare", "GENERAL", std::nullopt, 0, {});
  aa.cost_complete = true;
  // An empty cost list writes [] and an unset description writes "".
  EXPECT_EQ(to_json(std::vector<Aa>{aa}),
            R"([{"id":1,"name":"Bare","category":"GENERAL","class_abbr":null,"max_rank":0,)"
            R"("costs":[],"cost_complete":true,"required_level":null,"description":""}])");
}

}  // namespace
}  // namespace vaz
