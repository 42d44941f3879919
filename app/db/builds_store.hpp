#pragma once
// Saved builds in builds.db. A build is identified by its name; its gear and spell tiers are kept
// with canonical names beside the page ids, so that loading can find gear again after the game data
// renumbered it. These work on a connection the caller opened and with the snapshot it took.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/db/sqlite.hpp"
#include "engine/model/build_input.hpp"
#include "engine/model/game_data.hpp"
#include "engine/support/expected.hpp"
#include "engine/support/json_writer.hpp"

namespace vaz {

// One entry of the saved-builds list.
struct BuildSummary {
  int64_t id = 0;
  std::string name;
  std::optional<int64_t> level;
  std::vector<std::string> classes;  // in slot order
  std::string updated_at;

  bool operator==(const BuildSummary&) const = default;
};
void write_json(JsonWriter& w, const BuildSummary& summary);

// Stores the build under its name in one transaction and answers its id: the build of that name
// with the lowest id is rewritten, or a new one is created. On any failure nothing is changed.
Result<int64_t> store_build(const Connection& db, const BuildInput& build, const GameData& game);

// The build row and its classes; every other field at its default. "Query returned no rows" when
// the id names no build.
Result<BuildInput> read_build_head(const Connection& db, int64_t id);
// Fills in gear, spell tiers and the build_extra fields of a build read by read_build_head, gear
// re-resolved against `game`, numbered pet keys moved to named slots.
Result<void> read_build_rest(const Connection& db, int64_t id, const GameData& game,
                             BuildInput& build);

// Newest first (ties by id, newest first); rows that cannot be read are left out.
Result<std::vector<BuildSummary>> list_stored_builds(const Connection& db);

// Removes the build with all its rows; an unknown id removes nothing.
Result<void> delete_stored_build(const Connection& db, int64_t id);

}  // namespace vaz
