// The random build and the gear optimizers. Arguments are decoded (and the profile word read)
// before the snapshot is taken, so a bad argument never loads game data.
#include "app/db/snapshot.hpp"
#include "app/dispatch/command_groups.hpp"
#include "engine/model/build_input.hpp"
#include "engine/optimize/gear_optimizer.hpp"
#include "engine/optimize/profile.hpp"
#include "engine/optimize/random_build.hpp"

namespace vaz {

namespace {

Reply choose_for_me_command(Args& args) {
  TRY(seed, args.u64("seed"));
  TRY(level, args.u32("level"));
  TRY(classes, args.texts("classes"));
  TRY(eras, args.texts("enabledEras"));
  TRY(data, snapshot());
  return answer(random_build(seed, level, classes, eras, *data));
}

template <BuildInput (*Optimize)(const BuildInput&, OptimizeProfile, const GameData&, SearchMethod)>
Reply optimizer_command(Args& args) {
  TRY(build, args.get("build", read_build_input));
  TRY(word, args.text("profile"));
  TRY(profile, parse_optimize_profile(word));
  TRY(data, snapshot());
  return answer(Optimize(build, profile, *data, SearchMethod::RANKED));
}

constexpr Command kCommands[] = {
    {"choose_for_me", choose_for_me_command},
    {"optimize_gear", optimizer_command<optimize_gear>},
    {"optimize_pet_gear", optimizer_command<optimize_pet_gear>},
};

}  // namespace

std::span<const Command> optimizer_commands() {
  return kCommands;
}

}  // namespace vaz
