// The AA list and the Exaltation sources, both read from the game-data snapshot the call started
// with.
#include "app/db/snapshot.hpp"
#include "app/dispatch/command_groups.hpp"
#include "engine/resolve/aa_plan.hpp"
#include "engine/resolve/augment_sources.hpp"

namespace vaz {

namespace {

Reply list_aas_command(Args&) {
  TRY(data, snapshot());
  return answer(data->aas);
}

Reply list_augments_command(Args&) {
  TRY(data, snapshot());
  return answer(exaltation_candidates(*data));
}

constexpr Command kCommands[] = {
    {"list_aas", list_aas_command},
    {"list_augments", list_augments_command},
};

}  // namespace

std::span<const Command> aa_augment_commands() {
  return kCommands;
}

}  // namespace vaz
