#pragma once
// Every buff line of the game data turned into the candidates this build could fill it with:
// where each member would come from, what it is worth, which ones the build can really use, and
// the line's pick before stacking across lines.
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/model/game_data.hpp"
#include "engine/model/resolved_build.hpp"
#include "engine/resolve/buff_lookup.hpp"

namespace vaz {

struct CandidateInputs {
  std::span<const std::string> active_classes{};  // upper-cased class codes
  uint32_t level = 0;
  bool pet_mode = false;  // only PET_SEED lines in pet mode, every other line otherwise
  bool bard_in_group = false;
  const std::map<int64_t, uint32_t>& spell_tiers;
  double tier_scaling_pct = 6.0;
};

// One record per selected line, in the game data's line order, each owning its usable candidates
// and pointing at its pick among them. Never fails.
std::vector<BuffLineChoice> collect_buff_candidates(const GameData& data, const CandidateInputs& in,
                                                    const BuffLookup& lookup);

// How collection rules on one member: `quick` from the member's facts alone (the test that spares
// building most candidates), `usable` from its whole candidate. The two encode the same rules and
// must always agree; a test holds them to it over whole worlds and random builds.
struct MemberRuling {
  bool quick = false;
  bool usable = false;
};

// Every member of every selected line, line by line.
std::vector<MemberRuling> rule_on_members(const GameData& data, const CandidateInputs& in,
                                          const BuffLookup& lookup);

// One member's candidate: its status, why, source tag and value (tier bonus included), whether or
// not the build can use it.
BuffCandidate make_buff_candidate(const GameData& data, const CandidateInputs& in,
                                  const BuffLookup& lookup, const BuffLine& line,
                                  const BuffLineMember& member);

// A line of the PET_SEED category: the lines pet mode reads, and the only ones.
bool is_pet_seed_line(const BuffLine& line);

// A member whose source kind is an item's (PROC, WORN, CLICK or CONSUMABLE).
bool is_buff_item_kind(std::string_view source_kind);

}  // namespace vaz
