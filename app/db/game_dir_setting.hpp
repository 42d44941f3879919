#pragma once
// The game folder the user chose, as builds.db keeps it: the vaz_game_dir row of app_meta, its
// text exactly as it was stored.
#include <optional>
#include <string>
#include <string_view>

#include "app/db/sqlite.hpp"
#include "engine/support/expected.hpp"

namespace vaz {

// The stored text, or none when there is no row.
Result<std::optional<std::string>> read_game_dir_setting(const Connection& db);

// Stores `folder` as given, replacing an earlier one.
Result<void> store_game_dir_setting(const Connection& db, std::string_view folder);

}  // namespace vaz
