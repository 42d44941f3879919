#pragma once
// The shared game-data snapshot: loaded once per process and again after each formula edit, read by
// commands through a shared pointer they keep to their end.
#include <filesystem>
#include <shared_mutex>

#include "engine/model/game_data.hpp"
#include "engine/support/expected.hpp"

namespace vaz {

// A new GameData from wiki.db (read-only) and builds.db (created and seeded when missing). Fails
// only when wiki.db cannot be opened ("cannot open wiki db: ...") or another program holds
// builds.db locked past the busy timeout; every other problem leaves its part empty.
Result<GameData> load_snapshot(const std::filesystem::path& wiki_db,
                               const std::filesystem::path& builds_db);
// With locate_wiki_db and builds_db_path.
Result<GameData> load_snapshot();

// The holder of one current snapshot: empty until the first successful load, then always holding.
// The lock is held only to copy or swap the pointer, never while loading.
class SnapshotStore {
 public:
  using Loader = Result<GameData> (*)();
  explicit SnapshotStore(Loader load) : load_(load) {}

  // The current snapshot; the first call (or the first after a failed load) loads it.
  Result<GameDataPtr> get();
  // The snapshot in force, without loading one: null before the first load.
  GameDataPtr current();
  // Loads a new snapshot and puts it in force; on error the current one stays.
  Result<void> reload();

 private:
  Loader load_;
  std::shared_mutex lock_;
  GameDataPtr current_;
};

// The process-wide snapshot.
Result<GameDataPtr> snapshot();
Result<void> reload_snapshot();
// The process-wide snapshot in force, or null while none was loaded.
GameDataPtr current_snapshot();

}  // namespace vaz
