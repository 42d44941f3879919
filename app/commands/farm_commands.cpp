// Where the build's gear and wishlist drop, read from the present content of wiki.db.
#include "app/commands/farm_list.hpp"
#include "app/db/wiki_db.hpp"
#include "app/dispatch/command_groups.hpp"

namespace vaz {

namespace {

Reply farm_list_command(Args& args) {
  TRY(names, args.texts("itemNames"));
  if (names.empty()) return answer(std::vector<FarmRow>{});
  TRY(wiki, open_located_wiki_db());
  return answer(load_farm_rows(wiki, names));
}

constexpr Command kCommands[] = {
    {"farm_list", farm_list_command},
};

}  // namespace

std::span<const Command> farm_commands() {
  return kCommands;
}

}  // namespace vaz
