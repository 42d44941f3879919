#include "app/db/snapshot.hpp"

#include <mutex>
#include <optional>
#include <system_error>

#include "app/db/builds_db.hpp"
#include "app/db/builds_schema.hpp"
#include "app/db/items.hpp"
#include "app/db/snapshot_parts.hpp"
#include "app/db/store_state.hpp"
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

// A store another program holds locked past the busy timeout, named first as every other error
// of the store is.
std::string in_use(const std::filesystem::path& builds_db, const Connection& store) {
  return vaz::format("{}: in use by another program: {}", builds_db.string(),
                     sqlite3_errmsg(store.handle()));
}

// The rules a snapshot computes with when the store's cannot be read, and why, for every answer
// that shows them.
void take_shipped_rules(const std::string& error, GameData& data) {
  data.formulas.clear();
  data.pet_rule = default_pet_rule();
  data.rules_warning = vaz::format(
      "{} — the game rules stored there could not be read, so the shipped ones are in use", error);
}

// The rules kept in builds.db. Opening the store runs its schema script, so a missing builds.db is
// created and seeded here; whatever the script could not write, the rules are what the store then
// holds. A store that another program holds locked fails the whole load, so the next command that
// needs the snapshot loads again instead of the run keeping the shipped rules.
Result<void> load_store_parts(const std::filesystem::path& builds_db, GameData& data) {
  auto store = connect_builds_db(builds_db);
  if (!store) {
    take_shipped_rules(store.error(), data);
    return {};
  }
  if (auto schema = apply_builds_schema(*store); !schema && store->busy()) {
    return fail(in_use(builds_db, *store));
  }
  auto rules = read_store_rules(*store);
  if (!rules && store->busy()) return fail(in_use(builds_db, *store));
  if (!rules) {
    take_shipped_rules(rules.error(), data);
    return {};
  }
  data.formulas = std::move(rules->formulas);
  data.pet_rule = std::move(rules->pet_rule);
  return {};
}

// Whether the rules the store holds differ from those of `data`; nothing while another program
// holds the store locked, which leaves it untold.
std::optional<bool> rules_differ(const GameData& data, const std::filesystem::path& builds_db) {
  auto store = connect_builds_db(builds_db);
  if (!store) return data.rules_warning.empty();
  auto rules = read_store_rules(*store);
  if (!rules && store->busy()) return std::nullopt;
  if (!rules) return data.rules_warning.empty();
  return !data.rules_warning.empty() || rules->formulas != data.formulas ||
         rules->pet_rule != data.pet_rule;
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

bool store_rules_changed(const GameData& data, const std::filesystem::path& builds_db,
                         std::string& seen) {
  // Taken before the rules are read, so that a write in between shows as a change next time.
  const std::string state = settled_store_state(builds_db);
  if (!state.empty() && state == seen) return false;
  const auto differ = rules_differ(data, builds_db);
  if (differ == false) seen = state;
  return differ.value_or(false);
}

Result<GameDataPtr> SnapshotStore::get() {
  try {
    GameDataPtr held;
    std::string seen;
    {
      std::shared_lock read(lock_);
      held = current_;
      seen = seen_;
    }
    if (held && still_current(held, std::move(seen))) return held;
    TRY(data, load_());
    GameDataPtr fresh = freeze_game_data(std::move(data));
    std::unique_lock write(lock_);
    // Another caller may have put a newer one in force meanwhile.
    if (current_ == held) {
      current_ = std::move(fresh);
      seen_.clear();
    }
    return current_;
  } catch (const std::system_error&) {
    return fail(std::string(kLockPoisoned));
  }
}

// Asked outside the lock, as loading is.
bool SnapshotStore::still_current(const GameDataPtr& held, std::string seen) {
  const std::string was = seen;
  if (changed_(*held, seen)) return false;
  if (seen != was) {
    std::unique_lock write(lock_);
    if (current_ == held) seen_ = std::move(seen);
  }
  return true;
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
    seen_.clear();
  } catch (const std::system_error&) {
    return fail(std::string(kLockPoisoned));
  }
  // The previous snapshot is released here, outside the lock; commands that copied it keep it.
  return {};
}

namespace {
SnapshotStore& process_snapshot() {
  static SnapshotStore store([] { return load_snapshot(); },
                             [](const GameData& data, std::string& seen) {
                               return store_rules_changed(data, builds_db_path(), seen);
                             });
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
