#pragma once
// The build's buff choices turned into ordered sets once per resolve, so that candidate
// collection tests membership instead of scanning the build's lists for every member.
#include <cstdint>
#include <set>
#include <string>

#include "engine/model/build_input.hpp"
#include "engine/model/game_data.hpp"

namespace vaz {

struct BuffLookup {
  std::set<int64_t> scribed_spell_ids;        // spell ids in the spell book
  std::set<std::string> equipped_item_names;  // ASCII lower-cased, never empty, player gear only
  std::set<std::string> disabled_buff_names;  // as written
  std::set<std::string> disabled_line_names;  // as written
  std::set<int64_t> external_buff_ids;
  std::set<std::string> other_buff_names;  // ASCII lower-cased
  std::set<int64_t> manual_buff_ids;
  bool strict = false;
};

BuffLookup build_lookup_sets(const GameData& data, const BuildInput& build);

}  // namespace vaz
