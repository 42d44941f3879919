#include "app/commands/item_lookups.hpp"

#include <algorithm>

#include "app/db/readable_rows.hpp"

namespace vaz {

namespace {

constexpr std::string_view kClassesSql =
    "SELECT class FROM item_classes WHERE pageid=?1 ORDER BY rowid";
constexpr std::string_view kDropsSql =
    "SELECT d.mob_name, m.zone FROM drops d LEFT JOIN mobs m ON m.name = d.mob_name WHERE "
    "replace(d.item_name, char(96), char(39)) = replace(?1, char(96), char(39)) ORDER BY m.zone, "
    "d.mob_name";
// Every item's rows at once: the page id or the drop name as ItemLookups compares it comes last,
// so the rows read as ItemLookups reads them; within an item the order is the same.
constexpr std::string_view kAllClassesSql =
    "SELECT class, pageid FROM item_classes ORDER BY pageid, rowid";
constexpr std::string_view kAllDropsSql =
    "SELECT d.mob_name, m.zone, replace(d.item_name, char(96), char(39)) FROM drops d LEFT JOIN "
    "mobs m ON m.name = d.mob_name ORDER BY 3, m.zone, d.mob_name";

// The drop-name key of ItemLookups' comparison: backticks read as apostrophes.
std::string drop_key(std::string_view item_name) {
  std::string key(item_name);
  std::replace(key.begin(), key.end(), '`', '\'');
  return key;
}

// Steps `st` to its end and files every readable row under its key (read from `key_column`).
template <class Key, class T, class Read>
void file_rows(Statement& st, int key_column, Read read,
               std::unordered_map<Key, std::vector<T>>& out) {
  while (true) {
    auto has_row = st.step();
    if (!has_row || !*has_row) break;
    auto key = read_column<Key>(st, key_column);
    auto value = read(st);
    if (key && value) out[std::move(*key)].push_back(std::move(*value));
  }
  st.reset();
}

}  // namespace

Result<DropSource> read_drop_source_row(const Statement& st) {
  DropSource source;
  TRY_VOID(read_fields(st, 0, source.mob, source.zone));
  return source;
}

void write_drop_sources(JsonWriter& w, const std::vector<DropSource>& sources) {
  w.begin_array();
  for (const DropSource& source : sources) {
    w.begin_array();
    w.text(source.mob);
    write_json(w, source.zone);
    w.end_array();
  }
  w.end_array();
}

Result<ItemLookups> ItemLookups::prepare(const Connection& wiki) {
  TRY(classes, wiki.prepare(kClassesSql));
  TRY(drops, wiki.prepare(kDropsSql));
  return ItemLookups(std::move(classes), std::move(drops));
}

Result<std::vector<std::string>> ItemLookups::classes(int64_t pageid) {
  TRY_VOID(classes_.bind(1, pageid));
  return readable_rows<std::string>(
      classes_, [](const Statement& st) { return read_column<std::string>(st, 0); });
}

Result<std::vector<DropSource>> ItemLookups::sources(std::string_view item_name) {
  TRY_VOID(drops_.bind(1, item_name));
  return readable_rows<DropSource>(drops_, read_drop_source_row);
}

Result<PreloadedItemLookups> PreloadedItemLookups::load(const Connection& wiki) {
  TRY(classes, wiki.prepare(kAllClassesSql));
  TRY(drops, wiki.prepare(kAllDropsSql));
  PreloadedItemLookups out;
  file_rows(
      classes, 1, [](const Statement& st) { return read_column<std::string>(st, 0); },
      out.classes_);
  file_rows(drops, 2, read_drop_source_row, out.sources_);
  return out;
}

const std::vector<std::string>& PreloadedItemLookups::classes(int64_t pageid) const {
  static const std::vector<std::string> kNone;
  auto it = classes_.find(pageid);
  return it == classes_.end() ? kNone : it->second;
}

const std::vector<DropSource>& PreloadedItemLookups::sources(std::string_view item_name) const {
  static const std::vector<DropSource> kNone;
  auto it = sources_.find(drop_key(item_name));
  return it == sources_.end() ? kNone : it->second;
}

}  // namespace vaz
