#pragma once
// The game data's resolve index: building it, and choosing the one a resolve reads.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/model/game_data.hpp"

namespace vaz {

ResolveIndex build_resolve_index(const GameData& data);

// A class code of up to 7 bytes as one number, its length included, so equal numbers mean equal
// codes; 0 for a longer code, which has to be compared as text.
constexpr uint64_t pack_class_code(std::string_view code) {
  if (code.size() > 7) return 0;
  uint64_t packed = static_cast<uint64_t>(code.size() + 1) << 56;
  for (std::size_t i = 0; i < code.size(); ++i) {
    packed |= static_cast<uint64_t>(static_cast<unsigned char>(code[i])) << (8 * i);
  }
  return packed;
}

// The index of a frozen snapshot (built on the first call), else null.
const ResolveIndex* frozen_resolve_index(const GameData& data);

// The snapshot's own index; game data that is not a frozen snapshot gets one built into `own`.
const ResolveIndex& resolve_index_of(const GameData& data, std::optional<ResolveIndex>& own);

// The spell's duration text, or null when it has none.
const std::string* duration_of(const ResolveIndex& index, int64_t spell_id);

}  // namespace vaz
