// Commands on the game data: the static record of the shared snapshot, and the queries that read
// wiki.db afresh on every call.
#include "app/commands/item_queries.hpp"
#include "app/commands/spell_details.hpp"
#include "app/commands/static_data.hpp"
#include "app/db/snapshot.hpp"
#include "app/db/wiki_db.hpp"
#include "app/db/wiki_state.hpp"
#include "app/dispatch/command_groups.hpp"

namespace vaz {

namespace {

Reply get_static_command(Args&) {
  TRY(data, snapshot());
  return answer(static_data(*data, locate_wiki_db().string()));
}

// Reading the catalogue costs a step over every row of five tables; while the file is as the
// snapshot read it, the snapshot's items are the file's, and only the JSON is left to write.
Reply query_items_command(Args& args) {
  TRY(classes, args.texts("classes"));
  TRY(wiki, open_located_wiki_db());
  const GameDataPtr data = current_snapshot();
  if (data && !data->items_source_state.empty() &&
      wiki_state(wiki, locate_wiki_db()) == data->items_source_state) {
    return item_list_json(data->items, classes);
  }
  return query_items_json(wiki, classes);
}

Reply list_modes_command(Args&) {
  TRY(wiki, open_located_wiki_db());
  return answer(list_modes(wiki));
}

Reply spell_details_command(Args& args) {
  TRY(ids, args.integers("ids"));
  if (ids.empty()) return std::string("{}");
  TRY(wiki, open_located_wiki_db());
  return answer(spell_details(wiki, ids));
}

constexpr Command kCommands[] = {
    {"get_static", get_static_command},
    {"query_items", query_items_command},
    {"list_modes", list_modes_command},
    {"spell_details", spell_details_command},
};

}  // namespace

std::span<const Command> game_data_commands() {
  return kCommands;
}

}  // namespace vaz
