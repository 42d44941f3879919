#include "engine/resolve/buff_durations.hpp"

#include <optional>

#include "engine/resolve/resolve_index.hpp"

namespace vaz {

namespace {

void set_duration(BuffCandidate& candidate, const ResolveIndex& index) {
  candidate.duration.reset();
  if (!candidate.spell_id) return;
  if (const std::string* duration = duration_of(index, *candidate.spell_id)) {
    candidate.duration = *duration;
  }
}

// The chosen buff and the alternatives are copies of usable candidates, so a spell's duration is
// looked up once per line.
void set_duration_from(BuffCandidate& candidate, const std::vector<BuffCandidate>& usable,
                       const ResolveIndex& index) {
  if (candidate.spell_id) {
    for (const auto& known : usable) {
      if (known.spell_id == candidate.spell_id) {
        candidate.duration = known.duration;
        return;
      }
    }
  }
  set_duration(candidate, index);
}

}  // namespace

void fill_durations(std::vector<LineCandidates>& lines, const GameData& data) {
  std::optional<ResolveIndex> own;
  const ResolveIndex& index = resolve_index_of(data, own);
  for (auto& line : lines) {
    for (auto& candidate : line.usable) set_duration(candidate, index);
    if (line.choice.chosen) set_duration_from(*line.choice.chosen, line.usable, index);
    for (auto& candidate : line.choice.alternatives) {
      set_duration_from(candidate, line.usable, index);
    }
  }
}

}  // namespace vaz
