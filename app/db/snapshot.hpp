#pragma once
// The shared game-data snapshot: loaded once per process and again whenever the rules stored in
// builds.db are no longer those it holds (after this planner's formula edit or another's), read by
// commands through a shared pointer they keep to their end.
#include <filesystem>
#include <shared_mutex>
#include <string>

#include "engine/model/game_data.hpp"
#include "engine/support/expected.hpp"

namespace vaz {

// A new GameData from wiki.db (read-only) and builds.db (created and seeded when missing). Fails
// only when wiki.db cannot be opened ("cannot open wiki db: ...") or another program holds
// builds.db locked past the busy timeout; every other problem of wiki.db leaves its part empty,
// and rules that cannot be read from builds.db leave the shipped ones in force with a warning
// saying why (GameData::rules_warning).
Result<GameData> load_snapshot(const std::filesystem::path& wiki_db,
                               const std::filesystem::path& builds_db);
// With locate_wiki_db and builds_db_path.
Result<GameData> load_snapshot();

// Whether the rules builds.db holds now are other than those `data` was loaded with: how a planner
// learns of a rule another one stored. `seen` is the state of the store (settled_store_state) in
// which they were last found the same, or empty: while the store stays in it, the answer costs
// two looks at its files; otherwise an opening of the store and two small reads, without the
// schema script and without waiting for any writer, after which `seen` holds the state the rules
// were found the same in. Rules that cannot be read now make a difference only to data that had
// read them (its answers are to say so); a store another program holds locked makes none.
bool store_rules_changed(const GameData& data, const std::filesystem::path& builds_db,
                         std::string& seen);

// The holder of one current snapshot: empty until the first successful load, then always holding.
// The lock is held only to copy or swap the pointer, never while loading.
class SnapshotStore {
 public:
  using Loader = Result<GameData> (*)();
  // Whether what the data was loaded from has changed since. `seen` is the holder's memo for the
  // snapshot in force, empty with each new one, in which the function keeps what lets it answer
  // the next call sooner.
  using Changed = bool (*)(const GameData& data, std::string& seen);
  SnapshotStore(Loader load, Changed changed) : load_(load), changed_(changed) {}

  // The current snapshot; the first call (or the first after a failed load) loads it, and so does
  // a call that finds it changed, whose failed load keeps the current one in force.
  Result<GameDataPtr> get();
  // The snapshot in force, without loading one: null before the first load.
  GameDataPtr current();
  // Loads a new snapshot and puts it in force; on error the current one stays.
  Result<void> reload();

 private:
  // Whether `held`, the snapshot in force when `seen` was copied, has not changed; the memo the
  // check leaves is kept while it stays in force.
  bool still_current(const GameDataPtr& held, std::string seen);

  Loader load_;
  Changed changed_;
  std::shared_mutex lock_;
  GameDataPtr current_;
  std::string seen_;  // changed_'s memo for current_
};

// The process-wide snapshot.
Result<GameDataPtr> snapshot();
Result<void> reload_snapshot();
// The process-wide snapshot in force, or null while none was loaded.
GameDataPtr current_snapshot();

}  // namespace vaz
