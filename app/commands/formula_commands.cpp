// The game rules and formulas: listing them for the settings dialog, and the user's edits, which
// put a new game-data snapshot in force.
#include "app/db/builds_db.hpp"
#include "app/db/formula_store.hpp"
#include "app/db/snapshot.hpp"
#include "app/dispatch/command_groups.hpp"
#include "engine/resolve/formula_rules.hpp"
#include "engine/support/format.hpp"

namespace vaz {

namespace {

constexpr std::string_view kVerifiedInGame = "VERIFIED_INGAME";
constexpr std::string_view kManualOverride = "MANUAL_OVERRIDE";

Reply list_formulas_command(Args&) {
  TRY(db, open_builds_db());
  return answer(list_formula_entries(db));
}

// The edit's time comes from a second connection of its own, so a store that cannot answer it
// still takes the edit (with an empty time in the log label).
std::string edit_time() {
  auto clock = open_builds_db();
  return clock ? store_time_text(*clock) : std::string();
}

Reply set_formula_command(Args& args) {
  TRY(key, args.text("key"));
  TRY(value, args.text("value"));
  TRY(verified, args.flag("verifiedIngame"));
  // Only a text the rule computes with reaches the store; a cap of 0, "abc" or "best_of" for
  // BEST_OF would look saved and change nothing.
  TRY_VOID(check_formula_edit(key, value));
  TRY(db, open_builds_db());
  const std::string label = vaz::format("edit {} @ {}", key, edit_time());
  TRY_VOID(store_formula_edit(db, key, value, verified ? kVerifiedInGame : kManualOverride, label));
  // Committed above, so the new snapshot reads the edited row.
  return answer(reload_snapshot());
}

constexpr Command kCommands[] = {
    {"list_formulas", list_formulas_command},
    {"set_formula", set_formula_command},
};

}  // namespace

std::span<const Command> formula_commands() {
  return kCommands;
}

}  // namespace vaz
