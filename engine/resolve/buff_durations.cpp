#include "engine/resolve/buff_durations.hpp"

namespace vaz {

namespace {

void set_duration(BuffCandidate& candidate, const GameData& data) {
  candidate.duration.reset();
  if (!candidate.spell_id) return;
  const auto it = data.spell_durations.find(*candidate.spell_id);
  if (it != data.spell_durations.end()) candidate.duration = it->second;
}

}  // namespace

void fill_durations(std::vector<LineCandidates>& lines, const GameData& data) {
  for (auto& line : lines) {
    if (line.choice.chosen) set_duration(*line.choice.chosen, data);
    for (auto& candidate : line.choice.alternatives) set_duration(candidate, data);
    for (auto& candidate : line.usable) set_duration(candidate, data);
  }
}

}  // namespace vaz
