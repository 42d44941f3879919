/*
 * Reads and upserts the single app_meta row keyed by vaz_game_dir, binding the key as a parameter
 * in both statements.
 */
#include "app/db/game_dir_setting.hpp"

namespace vaz {

namespace {

constexpr std::string_view kGameDirKey = "vaz_game_dir";

}  // namespace

Result<std::optional<std::string>> read_game_dir_setting(const Connection& db) {
  TRY(query, db.prepare("SELECT value FROM app_meta WHERE key=?1"));
  TRY_VOID(query.bind(1, kGameDirKey));
  TRY(has_row, query.step());
  // No row means no folder was ever stored, and that is answered as an empty optional, not as an
  // error.
  if (!has_row) return std::optional<std::string>{};
  TRY(value, sqlite::read_column<std::string>(query, 0));
  return std::optional<std::string>{std::move(value)};
}

Result<void> store_game_dir_setting(const Connection& db, std::string_view folder) {
  // The upsert depends on key being unique in app_meta, which ON CONFLICT(key) requires.
  TRY(upsert, db.prepare("INSERT INTO app_meta(key,value) VALUES(?1,?2) "
                         "ON CONFLICT(key) DO UPDATE SET value=excluded.value"));
  TRY_VOID(upsert.bind(1, kGameDirKey));
  TRY_VOID(upsert.bind(2, folder));
  TRY_VOID(upsert.step());
  return {};
}

}  // namespace vaz
