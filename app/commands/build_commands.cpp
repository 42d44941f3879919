// Saving, listing, loading and deleting builds in builds.db.
#include "app/db/builds_db.hpp"
#include "app/db/builds_store.hpp"
#include "app/db/snapshot.hpp"
#include "app/dispatch/command_groups.hpp"

namespace vaz {

namespace {

Reply save_build_command(Args& args) {
  TRY(build, args.get("build", read_build_input));
  TRY(db, open_builds_db());
  // Taken before the write transaction: the first load of the snapshot opens builds.db on a
  // connection of its own and writes the seed rows there.
  TRY(game, snapshot());
  return answer(store_build(db, build, *game));
}

Reply list_builds_command(Args&) {
  TRY(db, open_builds_db());
  return answer(list_stored_builds(db));
}

Reply load_build_command(Args& args) {
  TRY(id, args.integer("id"));
  TRY(db, open_builds_db());
  TRY(build, read_build_head(db, id));
  TRY(game, snapshot());
  TRY_VOID(read_build_rest(db, id, *game, build));
  return answer(build);
}

Reply delete_build_command(Args& args) {
  TRY(id, args.integer("id"));
  TRY(db, open_builds_db());
  return answer(delete_stored_build(db, id));
}

constexpr Command kCommands[] = {
    {"save_build", save_build_command},
    {"list_builds", list_builds_command},
    {"load_build", load_build_command},
    {"delete_build", delete_build_command},
};

}  // namespace

std::span<const Command> build_commands() {
  return kCommands;
}

}  // namespace vaz
