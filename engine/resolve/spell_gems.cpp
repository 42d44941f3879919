/*
 * Counts spell gems from the larger of the held Mnemonic Retention rank, where the AA is found by
 * exact name, and the build's own retention field.
 */
#include "engine/resolve/spell_gems.hpp"

#include <algorithm>
#include <string_view>

namespace vaz {

namespace {

constexpr std::string_view kMnemonicRetention = "Mnemonic Retention";
constexpr uint64_t kBaseGems = 8;
constexpr uint32_t kFullRetention = 6;
constexpr uint64_t kMaxGems = 14;

}  // namespace

uint64_t spell_gem_count(const BuildInput& build, const std::vector<Aa>& aas) {
  uint32_t rank = 0;
  const auto aa = std::ranges::find(aas, kMnemonicRetention, &Aa::name);
  if (aa != aas.end()) {
    const auto held = build.aa_ranks.find(aa->id);
    if (held != build.aa_ranks.end()) rank = held->second;
  }
  const uint32_t m = std::max(rank, build.aa_mnemonic_retention);
  // Rank 3 gives 11 gems and rank 5 gives 13; rank 6 or more gives 14.
  return m < kFullRetention ? kBaseGems + m : kMaxGems;
}

}  // namespace vaz
