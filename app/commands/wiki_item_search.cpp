/*
 * Finds items whose normalized name key contains the query's key, using the name index from
 * item_name_index_of. Only the first limit matches in hit_order are sorted, with partial_sort, and
 * turned into hits without game ids. add_known_game_ids fills those ids later from a separate
 * catalog connection.
 */
#include "app/commands/wiki_item_search.hpp"

#include <algorithm>

#include "app/db/known_items.hpp"
#include "engine/model/names.hpp"

namespace vaz {

namespace {

// The order a stable sort by name length, then name bytes, gives items walked in page-id order.
bool hit_order(const Item* a, const Item* b) {
  // Example: Ring comes before Bronze Ring on length alone. Two items both named Ring fall back to
  // page id, which gives the same order as a stable sort of items in page-id order.
  if (a->name.size() != b->name.size()) return a->name.size() < b->name.size();
  if (a->name != b->name) return a->name < b->name;
  return a->pageid < b->pageid;
}

// Every item under a key holding the query key; the keys were made once, with the snapshot.
std::vector<const Item*> matching_items(const GameData& game, const ItemNameIndex& names,
                                        std::string_view query_key) {
  std::vector<const Item*> found;
  for (const auto& [key, pageids] : names.pageids_by_key) {
    // This is a substring match on keys, not a prefix match. Page ids missing from game.items are
    // skipped below.
    if (key.find(query_key) == std::string::npos) continue;
    for (int64_t pageid : pageids) {
      if (auto it = game.items.find(pageid); it != game.items.end()) {
        found.push_back(&it->second);
      }
    }
  }
  return found;
}

}  // namespace

void write_json(JsonWriter& w, const WikiSearchHit& hit) {
  w.begin_object();
  field(w, "pageid", hit.pageid);
  field(w, "name", hit.name);
  field(w, "icon_id", hit.icon_id);
  field(w, "slot", hit.slot);
  field(w, "game_item_id", hit.game_item_id);
  w.end_object();
}

std::vector<WikiSearchHit> search_wiki_items(const GameData& game, std::string_view query,
                                             uint64_t limit) {
  const std::string query_key = normalize_name_key(query);
  // A query that normalizes to an empty key, or a zero limit, returns before the index is touched.
  if (query_key.empty() || limit == 0) return {};
  std::optional<ItemNameIndex> own;
  const ItemNameIndex& names = item_name_index_of(game, own);
  std::vector<const Item*> found = matching_items(game, names, query_key);
  // Only the first kept entries are put in order; the rest of found stays unsorted and is dropped.
  // With 40 matches and a limit of 10, kept is 10.
  const std::size_t kept = static_cast<std::size_t>(std::min<uint64_t>(limit, found.size()));
  std::partial_sort(found.begin(), found.begin() + static_cast<std::ptrdiff_t>(kept), found.end(),
                    hit_order);
  std::vector<WikiSearchHit> hits;
  hits.reserve(kept);
  for (std::size_t i = 0; i < kept; ++i) {
    const Item& item = *found[i];
    // game_item_id stays empty until add_known_game_ids runs.
    hits.push_back({item.pageid, item.name, item.icon_id, item.slot.to_optional(), std::nullopt});
  }
  return hits;
}

void add_known_game_ids(std::vector<WikiSearchHit>& hits, const Connection& catalog) {
  KnownIdLookup known(catalog);
  // The lookup is by the name's key, not the exact name, so items whose names normalize alike get
  // the same id.
  for (WikiSearchHit& hit : hits) hit.game_item_id = known.highest_id(normalize_name_key(hit.name));
}

}  // namespace vaz
