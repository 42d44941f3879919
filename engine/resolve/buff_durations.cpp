/*
 * Sets each usable candidate's duration pointer by looking up its spell id in the resolve index;
 * candidates without a spell id get null.
 */
#include "engine/resolve/buff_durations.hpp"

#include <optional>

#include "engine/resolve/resolve_index.hpp"

namespace vaz {

void fill_durations(std::vector<BuffLineChoice>& lines, const GameData& data) {
  std::optional<ResolveIndex> own;
  const ResolveIndex& index = resolve_index_of(data, own);
  for (auto& line : lines) {
    for (auto& candidate : line.usable) {
      candidate.duration = candidate.spell_id ? duration_of(index, *candidate.spell_id) : nullptr;
    }
  }
}

}  // namespace vaz
