#include "engine/model/races.hpp"

#include <algorithm>

#include "engine/model/vocabulary.hpp"
#include "engine/support/text.hpp"

namespace vaz {

namespace {

bool lists(const TextList& entries, std::string_view word) {
  return std::ranges::any_of(entries, [&](std::string_view e) { return ascii_iequals(e, word); });
}

}  // namespace

bool race_allowed(const TextList& item_races, std::optional<std::string_view> race) {
  if (!race || item_races.empty()) return true;
  // A race name outside the table still matches an entry that spells its full name.
  const bool matched = lists(item_races, race_code(*race)) || lists(item_races, *race);
  if (lists(item_races, "NONE")) return true;
  if (lists(item_races, "except")) return !matched;
  if (lists(item_races, "ALL")) return true;
  return matched;
}

}  // namespace vaz
