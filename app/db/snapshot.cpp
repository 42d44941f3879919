#include "app/db/snapshot.hpp"

#include <mutex>
#include <system_error>

#include "app/db/builds_db.hpp"
#include "app/db/builds_schema.hpp"
#include "app/db/items.hpp"
#include "app/db/snapshot_parts.hpp"
#include "app/db/wiki_db.hpp"
#include "app/db/wiki_state.hpp"
#include "engine/support/format.hpp"

namespace vaz {

namespace {

constexpr std::string_view kLockPoisoned = "snapshot lock poisoned";

// `state` is the file's as it was before anything was read: a write in between makes the state
// seen later differ from it, never the reverse.
void load_wiki_parts(const Connection& wiki, GameData& data, std::optional<std::string> state) {
  load_spell_names(wiki, data);
  load_spell_class_levels(wiki, data);
  if (auto items = load_items(wiki)) {
    data.items = std::move(*items);
    if (state) data.items_source_state = std::move(*state);
  }
  load_buff_lines(wiki, data);
  load_pet_summons(wiki, data);  // after names and class levels, which it copies
  load_spell_buff_lines(wiki, data);
  load_race_base_stats(wiki, data);
  load_class_stat_mods(wiki, data);
  load_item_effects(wiki, data);
  load_aas(wiki, data);
  load_spell_durations(wiki, data);
  load_spell_stat_effects(wiki, data);
  load_class_base_curve(wiki, data);
}

// The rules kept in builds.db. Opening the store runs its schema script, so a missing builds.db is
// created and seeded here. A store that another program holds locked fails the whole load, so the
// next command that needs the snapshot loads again instead of the run keeping the default rules;
// a store that cannot be opened at all leaves every rule at its reader's default.
Result<void> load_store_parts(const std::filesystem::path& builds_db, GameData& data) {
  auto store = connect_builds_db(builds_db);
  if (!store) return {};
  if (auto schema = apply_builds_schema(*store); !schema) {
    if (store->busy()) {
      // Named first, as every other error of the store is.
      return fail(vaz::format("{}: in use by another program: {}", builds_db.string(),
                              sqlite3_errmsg(store->handle())));
    }
    return {};
  }
  load_formulas(*store, data);
  load_pet_rule(*store, data);
  return {};
}

}  // namespace

Result<GameData> load_snapshot(const std::filesystem::path& wiki_db,
                               const std::filesystem::path& builds_db) {
  auto wiki = open_wiki_db(wiki_db);
  if (!wiki) {
    return fail("cannot open wiki db: " + wiki.error() + " (looked at " + wiki_db.string() + ")");
  }
  GameData data;
  data.pet_rule = default_pet_rule();
  load_wiki_parts(*wiki, data, wiki_state(*wiki, wiki_db));
  TRY_VOID(load_store_parts(builds_db, data));
  return data;
}

Result<GameData> load_snapshot() {
  return load_snapshot(locate_wiki_db(), builds_db_path());
}

Result<GameDataPtr> SnapshotStore::get() {
  try {
    {
      std::shared_lock read(lock_);
      if (current_) return current_;
    }
    TRY(data, load_());
    GameDataPtr fresh = freeze_game_data(std::move(data));
    std::unique_lock write(lock_);
    if (!current_) current_ = std::move(fresh);
    return current_;
  } catch (const std::system_error&) {
    return fail(std::string(kLockPoisoned));
  }
}

GameDataPtr SnapshotStore::current() {
  try {
    std::shared_lock read(lock_);
    return current_;
  } catch (const std::system_error&) {
    return nullptr;
  }
}

Result<void> SnapshotStore::reload() {
  TRY(data, load_());
  GameDataPtr fresh = freeze_game_data(std::move(data));
  try {
    std::unique_lock write(lock_);
    current_.swap(fresh);
  } catch (const std::system_error&) {
    return fail(std::string(kLockPoisoned));
  }
  // The previous snapshot is released here, outside the lock; commands that copied it keep it.
  return {};
}

namespace {
SnapshotStore& process_snapshot() {
  static SnapshotStore store([] { return load_snapshot(); });
  return store;
}
}  // namespace

Result<GameDataPtr> snapshot() {
  return process_snapshot().get();
}

GameDataPtr current_snapshot() {
  return process_snapshot().current();
}

Result<void> reload_snapshot() {
  return process_snapshot().reload();
}

}  // namespace vaz
