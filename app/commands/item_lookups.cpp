#include "app/commands/item_lookups.hpp"

#include <algorithm>
#include <tuple>

#include "app/db/readable_rows.hpp"
#include "engine/support/text.hpp"

namespace vaz {

namespace {

constexpr std::string_view kClassesSql =
    "SELECT class FROM item_classes WHERE pageid=?1 ORDER BY rowid";
constexpr std::string_view kDropsSql =
    "SELECT d.mob_name, m.zone FROM drops d LEFT JOIN mobs m ON m.name = d.mob_name WHERE "
    "replace(d.item_name, char(96), char(39)) = replace(?1, char(96), char(39)) ORDER BY m.zone, "
    "d.mob_name";
// Every item's rows at once, in table order: the page id or the drop name as ItemLookups compares
// it comes last. Table order is already each item's order of classes. The drops are joined to
// their mobs here and each item's drops put in ItemLookups' order once all are read: SQLite would
// search the mobs index for every drop row and sort every drop row by its item.
constexpr std::string_view kAllClassesSql = "SELECT class, pageid FROM item_classes ORDER BY rowid";
constexpr std::string_view kAllDropsSql = "SELECT mob_name, item_name FROM drops";
constexpr std::string_view kAllMobsSql = "SELECT name, zone FROM mobs";

// ItemLookups' ORDER BY m.zone, d.mob_name: a null zone first, texts by their bytes. Sources
// equal in both are the same pair, so their order among themselves cannot show.
bool drop_order(const DropSource& a, const DropSource& b) {
  return std::tie(a.zone, a.mob) < std::tie(b.zone, b.mob);
}

// The drop-name key of ItemLookups' comparison: backticks read as apostrophes.
std::string drop_key(std::string_view item_name) {
  std::string key(item_name);
  std::replace(key.begin(), key.end(), '`', '\'');
  return key;
}

// A column's value as text, without a copy: numbers in their text form, as SQLite's text
// functions read them.
std::string_view text_of(const Statement& st, int column) {
  const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(st.handle(), column));
  const auto size = static_cast<std::size_t>(sqlite3_column_bytes(st.handle(), column));
  return std::string_view(bytes ? bytes : "", bytes ? size : 0);
}

int kind_of(const Statement& st, int column) {
  return sqlite3_column_type(st.handle(), column);
}

// One mobs row as the join meets it: a zone that breaks its column rule leaves the joined row out.
struct MobRow {
  bool readable = true;
  std::optional<std::string> zone;
};

// Every mobs row by mob name, in table order.
TextMap<std::vector<MobRow>> read_mob_rows(Statement& st) {
  TextMap<std::vector<MobRow>> out;
  while (true) {
    auto has_row = st.step();
    if (!has_row || !*has_row) break;
    if (kind_of(st, 0) != SQLITE_TEXT) continue;  // joins no drop: a drop's mob name is text
    const std::string_view name = text_of(st, 0);
    auto zone = read_column<std::optional<std::string>>(st, 1);
    auto it = out.find(name);
    if (it == out.end()) it = out.emplace(std::string(name), std::vector<MobRow>{}).first;
    it->second.push_back(zone ? MobRow{true, std::move(*zone)} : MobRow{false, std::nullopt});
  }
  st.reset();
  return out;
}

}  // namespace

Result<DropSource> read_drop_source_row(const Statement& st) {
  DropSource source;
  TRY_VOID(read_fields(st, 0, source.mob, source.zone));
  return source;
}

void write_drop_sources(JsonWriter& w, std::span<const DropSource> sources) {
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

void WantedItems::add(int64_t pageid, std::string_view item_name) {
  pageids_.insert(pageid);
  drop_keys_.insert(drop_key(item_name));
}

Result<PreloadedItemLookups> PreloadedItemLookups::load(const Connection& wiki,
                                                        const WantedItems* wanted) {
  TRY(classes, wiki.prepare(kAllClassesSql));
  TRY(drops, wiki.prepare(kAllDropsSql));
  TRY(mobs, wiki.prepare(kAllMobsSql));
  PreloadedItemLookups out;
  // The wanted items' lists are made empty up front, so each row takes one look-up to find its
  // list or to be passed over.
  if (wanted) {
    for (int64_t pageid : wanted->pageids_) out.classes_.try_emplace(pageid);
    for (const std::string& key : wanted->drop_keys_) out.sources_.try_emplace(key);
  }
  out.read_classes(classes, wanted != nullptr);
  out.read_sources(drops, mobs, wanted != nullptr);
  return out;
}

void PreloadedItemLookups::read_classes(Statement& st, bool only_wanted) {
  while (true) {
    auto has_row = st.step();
    if (!has_row || !*has_row) break;
    auto pageid = read_column<int64_t>(st, 1);
    if (!pageid) continue;
    auto list = classes_.find(*pageid);
    if (list == classes_.end()) {
      if (only_wanted) continue;
      list = classes_.try_emplace(*pageid).first;
    }
    if (auto name = read_column<std::string>(st, 0)) list->second.push_back(std::move(*name));
  }
  st.reset();
}

// The drops joined to their mobs as ItemLookups' LEFT JOIN joins them: one source per mobs row
// of the mob, or one without a zone when the mob has none.
void PreloadedItemLookups::read_sources(Statement& drops, Statement& mobs, bool only_wanted) {
  const TextMap<std::vector<MobRow>> mob_rows = read_mob_rows(mobs);
  while (true) {
    auto has_row = drops.step();
    if (!has_row || !*has_row) break;
    // The key ItemLookups compares, replace(item_name, char(96), char(39)): null for a null
    // name, else the name's text; one that is not valid UTF-8 could not be read.
    if (kind_of(drops, 1) == SQLITE_NULL) continue;
    const std::string_view name = text_of(drops, 1);
    auto list = name.find('`') == std::string_view::npos ? sources_.find(name)
                                                         : sources_.find(drop_key(name));
    if (list == sources_.end()) {
      if (only_wanted || !is_valid_utf8(name)) continue;
      list = sources_.try_emplace(drop_key(name)).first;
    }
    auto mob = read_column<std::string>(drops, 0);
    if (!mob) continue;
    const auto rows = mob_rows.find(*mob);
    if (rows == mob_rows.end()) {
      list->second.push_back({std::move(*mob), std::nullopt});
      continue;
    }
    for (const MobRow& row : rows->second) {
      if (row.readable) list->second.push_back({*mob, row.zone});
    }
  }
  drops.reset();
  for (auto& [key, list] : sources_) std::sort(list.begin(), list.end(), drop_order);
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
