#pragma once
// A complete random character from a seed: classes filled up to three, a race, one of the better
// wearable items in every slot and the best summon the classes can cast. The same seed, inputs
// and game data always roll the same build.
#include <cstdint>
#include <span>
#include <string>

#include "engine/model/build_input.hpp"
#include "engine/model/game_data.hpp"

namespace vaz {

inline constexpr std::size_t kRandomBuildClassCount = 3;
// Each slot picks among this many of its best candidates.
inline constexpr std::size_t kRandomBuildShortlist = 12;

// How good an item looks to the random build: its stats summed, plus twice its AC, plus three
// times its damage, saturating.
int64_t random_build_key(const Item& item);

BuildInput random_build(uint64_t seed, uint32_t level, std::span<const std::string> classes,
                        std::span<const std::string> enabled_eras, const GameData& data);

}  // namespace vaz
