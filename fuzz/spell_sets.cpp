// The spell-set section: reading any text, counting its sets and rewriting it with a fixed block.
// A rewrite keeps a byte-order mark at the start, and the file then reads as the sets written
// beside the sets it held.
#include "app/gamefiles/spell_sets.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/support/text.hpp"

namespace {

const vaz::SpellList kClient = {{100, "Courage"}, {200, "Minor Healing"}};
const vaz::FlatMap<int64_t, std::string> kTitles = {{5, "courage"}, {6, "Minor  Healing (Cleric)"}};
const vaz::FlatMap<int64_t, std::string> kOwnNames = {{6, "Minor Healing"}};
const vaz::GameSpellNames kGame{kTitles, kOwnNames};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The first byte picks how many sets are written, the rest is the file.
  const std::size_t set_count = data[0] % 4;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  const vaz::ImportMap ids(kClient, kGame);
  for (const auto& set : vaz::parse_spell_set_section(text, ids)) {
    if (set.slots.size() < vaz::kSpellSetGems || set.slots.size() > vaz::kHighestReadGem) {
      std::abort();
    }
  }
  (void)vaz::count_sets_in_use(text);
  std::vector<vaz::SpellLoadout> sets(set_count, vaz::SpellLoadout{"Set", {5, std::nullopt, 6}});
  const auto places = vaz::spell_set_places(sets, text, "Bob_Qeynos_LO1.ini");
  const auto block =
      vaz::spell_set_lines(sets, vaz::map_spells_to_game_ids(kClient, kGame), places);
  const std::string rewritten =
      vaz::rewrite_spell_set_section(text, block.lines, vaz::sets_replaced(places));
  // A byte-order mark stays at the start and is no part of the first line.
  if (text.starts_with(vaz::kByteOrderMark) != rewritten.starts_with(vaz::kByteOrderMark)) {
    std::abort();
  }
  // Read back, the file holds the sets written under their numbers and every other set as it was.
  auto expected = vaz::read_spell_set_drafts(text);
  std::string written = std::string(vaz::kSpellSetHeader);
  for (const auto& line : block.lines) written += "\n" + line;
  for (auto& [number, draft] : vaz::read_spell_set_drafts(written)) expected[number] = draft;
  if (vaz::read_spell_set_drafts(rewritten) != expected) std::abort();
  return 0;
}
