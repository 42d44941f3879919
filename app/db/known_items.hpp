#pragma once
// The catalog of known items in builds.db: the game client's own item numbers, learnt from the
// user's loot-filter files and inventory dumps, with the name they were seen under.
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/db/sqlite.hpp"
#include "engine/model/item.hpp"
#include "engine/model/item_name_index.hpp"
#include "engine/support/expected.hpp"
#include "engine/support/json_writer.hpp"

namespace vaz {

// Where a catalog row was learnt.
inline constexpr std::string_view kCatalogSourceLootFilter = "lf";
inline constexpr std::string_view kCatalogSourceInventory = "inventory";

// Without a limit, the searches answer this many rows.
inline constexpr uint64_t kDefaultSearchLimit = 60;

// One row to write: a base name (tier suffix removed) and the client's item number.
struct CatalogRow {
  std::string name;
  int64_t game_item_id = 0;
  std::optional<int64_t> icon_id;
};

struct KnownGameItem {
  int64_t game_item_id = 0;
  std::string name;
  std::optional<int64_t> icon_id;
  std::optional<int64_t> pageid;

  bool operator==(const KnownGameItem&) const = default;
};
void write_json(JsonWriter& w, const KnownGameItem& item);

// Writes the rows in one deferred transaction, matching each name to a game-data item; rows with
// no positive id or no name are skipped and not counted. A stored icon or page id is kept when the
// new row has none. Any failing statement rolls the whole call back and answers its error.
Result<uint64_t> upsert_known_game_items(const Connection& db, std::span<const CatalogRow> rows,
                                         std::string_view source, const ItemCatalog& items,
                                         const ItemNameIndex& names);

// Rows whose name key contains the query's name key, "%" and "_" acting as LIKE wildcards, by name,
// at most `limit` of them. Unreadable rows are skipped; a failing step ends the list.
Result<std::vector<KnownGameItem>> search_known_game_items(const Connection& db,
                                                           std::string_view query, uint64_t limit);

Result<int64_t> count_known_game_items(const Connection& db);

// The highest game id stored under the name key, or none (also when the catalog cannot be read).
class KnownIdLookup {
 public:
  explicit KnownIdLookup(const Connection& db);
  std::optional<int64_t> highest_id(std::string_view name_key);

 private:
  std::optional<Statement> statement_;
};

}  // namespace vaz
