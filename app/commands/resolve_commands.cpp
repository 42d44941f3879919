// Resolving a build: the page sends the whole build after every edit and redraws from the answer.
#include "app/db/snapshot.hpp"
#include "app/dispatch/command_groups.hpp"
#include "engine/model/build_input.hpp"
#include "engine/model/resolved_build.hpp"
#include "engine/resolve/pipeline.hpp"

namespace vaz {

namespace {

// The build is decoded before the snapshot is taken, so a bad argument never loads game data. A
// build resolved under the shipped rules because the stored ones could not be read says so first
// among its notes.
Reply resolve_build_command(Args& args) {
  TRY(build, args.get("build", read_build_input));
  TRY(data, snapshot());
  ResolvedBuild resolved = resolve_build(build, *data);
  if (!data->rules_warning.empty()) {
    resolved.notes.insert(resolved.notes.begin(), data->rules_warning);
  }
  return write_resolved_build(resolved);
}

constexpr Command kCommands[] = {
    {"resolve_build", resolve_build_command},
};

}  // namespace

std::span<const Command> resolve_commands() {
  return kCommands;
}

}  // namespace vaz
