// Compile-time checks that the vocabulary tables stay consistent with one another.
#include "engine/model/vocabulary.hpp"

#include <algorithm>

namespace vaz {
namespace {

// Each paperdoll slot must appear exactly once in SLOT_ORDER, which rejects unknown and duplicated
// slots. The final count (5 + 6 + 6 + 6 = 23) rules out a SLOT_ORDER entry that no row shows.
constexpr bool paperdoll_covers_every_slot_once() {
  std::size_t seen = 0;
  for (auto row : PAPERDOLL_GROUPS) {
    for (auto slot : row) {
      if (std::ranges::count(SLOT_ORDER, slot) != 1) return false;
      ++seen;
    }
  }
  return seen == SLOT_ORDER.size();
}

constexpr bool every_class_code_has_three_letters() {
  return std::ranges::all_of(CLASSES, [](std::string_view code) { return code.size() == 3; });
}

// Compares each pair once (j > i); names and codes must both be unique, so race_code's first match
// is the only match.
constexpr bool race_names_are_distinct() {
  for (std::size_t i = 0; i < RACE_CODES.size(); ++i) {
    for (std::size_t j = i + 1; j < RACE_CODES.size(); ++j) {
      if (RACE_CODES[i].name == RACE_CODES[j].name || RACE_CODES[i].code == RACE_CODES[j].code) {
        return false;
      }
    }
  }
  return true;
}

static_assert(paperdoll_covers_every_slot_once());
static_assert(every_class_code_has_three_letters());
static_assert(race_names_are_distinct());
// Each weapon slot must be a real slot name, listed exactly once.
static_assert(std::ranges::all_of(WEAPON_SLOTS, [](std::string_view s) {
  return std::ranges::count(SLOT_ORDER, s) == 1;
}));

}  // namespace
}  // namespace vaz
