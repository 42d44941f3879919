#pragma once
// Searching the game data's items by name for the loot-filter editor, with the game client's item
// number of each hit when the catalog of known items has seen its name.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/db/sqlite.hpp"
#include "engine/model/game_data.hpp"
#include "engine/support/json_writer.hpp"

namespace vaz {

struct WikiSearchHit {
  int64_t pageid = 0;
  std::string name;
  std::optional<int64_t> icon_id;
  std::optional<std::string> slot;
  std::optional<int64_t> game_item_id;

  bool operator==(const WikiSearchHit&) const = default;
};
void write_json(JsonWriter& w, const WikiSearchHit& hit);

// The items whose name key contains the query's name key, shortest name first, equal lengths by
// name bytes, then by page id; at most `limit`. A blank query finds nothing. No game ids yet.
std::vector<WikiSearchHit> search_wiki_items(const GameData& game, std::string_view query,
                                             uint64_t limit);

// Gives each hit the highest game id the catalog holds under its name key.
void add_known_game_ids(std::vector<WikiSearchHit>& hits, const Connection& catalog);

}  // namespace vaz
