// The loot-filter editor: the catalog of the game client's item numbers and the search of the game
// data for items to add to a filter.
#include "app/commands/wiki_item_search.hpp"
#include "app/db/builds_db.hpp"
#include "app/db/known_items.hpp"
#include "app/db/snapshot.hpp"
#include "app/dispatch/command_groups.hpp"

namespace vaz {

namespace {

Result<uint64_t> search_limit(Args& args) {
  TRY(limit, args.optional_count("limit"));
  return limit.value_or(kDefaultSearchLimit);
}

Reply lf_catalog_search_command(Args& args) {
  TRY(query, args.text("query"));
  TRY(limit, search_limit(args));
  TRY(db, open_builds_db());
  return answer(search_known_game_items(db, query, limit));
}

Reply lf_catalog_count_command(Args&) {
  TRY(db, open_builds_db());
  return answer(count_known_game_items(db));
}

// The catalog only adds game ids: without builds.db every hit answers a null id.
Reply lf_wiki_search_command(Args& args) {
  TRY(query, args.text("query"));
  TRY(limit, search_limit(args));
  TRY(game, snapshot());
  std::vector<WikiSearchHit> hits = search_wiki_items(*game, query, limit);
  if (!hits.empty()) {
    if (auto catalog = open_builds_db()) add_known_game_ids(hits, *catalog);
  }
  return answer(hits);
}

constexpr Command kCommands[] = {
    {"lf_catalog_search", lf_catalog_search_command},
    {"lf_catalog_count", lf_catalog_count_command},
    {"lf_wiki_search", lf_wiki_search_command},
};

}  // namespace

std::span<const Command> loot_filter_commands() {
  return kCommands;
}

}  // namespace vaz
