#pragma once
// The game data's resolve index: building it, and choosing the one a resolve reads.
#include <cstddef>
#include <cstdint>
#include <functional>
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

// One of 64 bits for a class code, the same for equal codes. A spell's classes and the build's
// active classes each OR theirs together: two sets that share no bit share no class.
inline uint64_t class_code_bit(std::string_view code) {
  constexpr uint64_t kSpread = 0x9E3779B97F4A7C15;  // 2^64 divided by the golden ratio
  const uint64_t packed = pack_class_code(code);
  const uint64_t key = packed != 0 ? packed : std::hash<std::string_view>{}(code);
  return uint64_t{1} << ((key * kSpread) >> 58);
}

// The index of a frozen snapshot (built on the first call), else null.
const ResolveIndex* frozen_resolve_index(const GameData& data);

// The snapshot's own index; game data that is not a frozen snapshot gets one built into `own`.
const ResolveIndex& resolve_index_of(const GameData& data, std::optional<ResolveIndex>& own);

// The spell's duration text, or null when it has none.
const std::string* duration_of(const ResolveIndex& index, int64_t spell_id);

}  // namespace vaz
