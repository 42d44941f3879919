#pragma once
// The AA list as the page receives it, and the AA plan: points spent on the build's ranks, whether
// that sum is only a lower bound, and the AAs the character cannot use yet. The plan is advice: it
// never removes a rank and never holds spending to the budget.
#include <span>
#include <string>

#include "engine/model/build_input.hpp"
#include "engine/model/game_data.hpp"
#include "engine/model/resolved_build.hpp"
#include "engine/support/json_writer.hpp"

namespace vaz {

// `classes` is the build's class list (all of them, active or locked), upper-cased. Never fails.
AaPlan build_aa_plan(const BuildInput& build, std::span<const Aa> aas,
                     std::span<const std::string> classes);

// One AA as list_aas answers it.
void write_json(JsonWriter& w, const Aa& aa);

}  // namespace vaz
