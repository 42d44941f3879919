#include "app/commands/item_queries.hpp"

#include <array>
#include <string_view>

#include "app/db/items.hpp"
#include "app/db/wiki_db.hpp"
#include "engine/resolve/classes_and_gear.hpp"
#include "engine/support/format.hpp"

namespace vaz {

namespace {

constexpr std::array<std::string_view, 2> kModeTables{"stance", "invocation"};

// A little more than an item's JSON text usually takes.
constexpr size_t kItemJsonBytesEstimate = 512;

Result<void> append_modes(const Connection& wiki, std::string_view table,
                          std::vector<CombatMode>& out) {
  if (!table_exists(wiki, table)) return {};
  // The table name comes from the fixed list above, never from outside.
  TRY(st, wiki.prepare(
              vaz::format("SELECT id, name, message, description FROM {} ORDER BY rowid", table)));
  return for_each_row(st, [&](const Statement& row) -> Result<void> {
    TRY(cells,
        (read_row<std::string, std::string, std::optional<std::string>, std::optional<std::string>>(
            row)));
    auto& [id, name, message, description] = cells;
    out.push_back(CombatMode{std::move(id), std::string(table), std::move(name), std::move(message),
                             std::move(description)});
    return {};
  });
}

// Collects the answer's items one by one as they are read.
class ItemList {
 public:
  ItemList(std::span<const std::string> classes, std::size_t expected_items) : classes_(classes) {
    out_.reserve(expected_items * kItemJsonBytesEstimate);
    out_ += '[';
  }
  // Whether the item belongs in the answer; only its classes are looked at.
  bool wants(const Item& item) const {
    return classes_.empty() || classes_can_use(item.classes, classes_);
  }
  void add(const Item& item) {
    if (!wants(item)) return;
    if (out_.size() > 1) out_ += ',';
    append_item_json(out_, item);
  }
  std::string finish() && {
    out_ += ']';
    return std::move(out_);
  }

 private:
  std::span<const std::string> classes_;
  std::string out_;
};

// Room for this many items at the start when the rows cannot be counted; the answer grows from
// there.
constexpr std::size_t kStreamedItemsEstimate = 4096;

// How many item rows there are, so that the answer is given its room once: growing it step by step
// would copy it and touch fresh memory each time. SQLite counts the rows from the table's pages.
std::size_t item_row_count(const Connection& wiki) {
  auto st = wiki.prepare("SELECT COUNT(*) FROM items");
  if (!st) return kStreamedItemsEstimate;
  const auto stepped = st->step();
  if (!stepped || !*stepped) return kStreamedItemsEstimate;
  const auto count = read_column<int64_t>(*st, 0);
  return count && *count > 0 ? static_cast<std::size_t>(*count) : kStreamedItemsEstimate;
}

}  // namespace

Result<std::string> query_items_json(const Connection& wiki, std::span<const std::string> classes) {
  {
    ItemList streamed(classes, item_row_count(wiki));
    const ItemFilter keep = [&](const Item& item) { return streamed.wants(item); };
    const ItemSink add = [&](const Item& item) { streamed.add(item); };
    if (stream_items(wiki, keep, add)) {
      return std::move(streamed).finish();
    }
  }
  // Tables out of page-id order, or a row or statement that fails: the whole catalogue is loaded,
  // which sorts the items or gives the error.
  TRY(items, load_items(wiki));
  return item_list_json(items, classes);
}

std::string item_list_json(const ItemCatalog& items, std::span<const std::string> classes) {
  ItemList list(classes, items.size());
  for (const auto& [pageid, item] : items) list.add(item);
  return std::move(list).finish();
}

void write_json(JsonWriter& w, const CombatMode& mode) {
  w.begin_object();
  field(w, "id", mode.id);
  field(w, "kind", mode.kind);
  field(w, "name", mode.name);
  field(w, "message", mode.message);
  field(w, "description", mode.description);
  w.end_object();
}

Result<std::vector<CombatMode>> list_modes(const Connection& wiki) {
  std::vector<CombatMode> modes;
  for (std::string_view table : kModeTables) {
    TRY_VOID(append_modes(wiki, table, modes));
  }
  return modes;
}

}  // namespace vaz
