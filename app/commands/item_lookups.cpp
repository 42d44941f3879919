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

// What a drop may join: each readable mobs row, and each mob that has no mobs row, written once
// as its JSON pair. Sources are known by their index here; `rank` is their place in ItemLookups'
// order of sources, once every drop is read.
class SourcePairs {
 public:
  // Every mobs row by mob name, in table order: a zone that breaks its column rule leaves the
  // joined rows out, so such a row is known by its name but holds no source.
  explicit SourcePairs(Statement& mobs) {
    while (true) {
      auto has_row = mobs.step();
      if (!has_row || !*has_row) break;
      if (kind_of(mobs, 0) != SQLITE_TEXT) continue;  // joins no drop: a drop's mob name is text
      const std::string_view name = text_of(mobs, 0);
      auto zone = read_column<std::optional<std::string>>(mobs, 1);
      auto rows = by_mob_.find(name);
      if (rows == by_mob_.end()) rows = by_mob_.emplace(std::string(name), Indexes{}).first;
      if (zone) rows->second.push_back(add({std::string(name), std::move(*zone)}));
    }
    mobs.reset();
  }

  // The sources a drop of `mob` joins: one per mobs row of the mob, or one without a zone when
  // the mob has none.
  std::span<const uint32_t> joined(std::string_view mob) {
    auto rows = by_mob_.find(mob);
    if (rows == by_mob_.end())
      rows =
          by_mob_.emplace(std::string(mob), Indexes{add({std::string(mob), std::nullopt})}).first;
    return rows->second;
  }

  // Puts every source in its place; afterwards no source is added.
  void rank() {
    std::vector<uint32_t> order(pairs_.size());
    for (uint32_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
      return drop_order(pairs_[a].source, pairs_[b].source);
    });
    for (uint32_t place = 0; place < order.size(); ++place) pairs_[order[place]].rank = place;
  }
  uint32_t rank_of(uint32_t source) const { return pairs_[source].rank; }
  std::string_view json_of(uint32_t source) const { return pairs_[source].json; }

 private:
  using Indexes = std::vector<uint32_t>;
  struct Pair {
    DropSource source;
    std::string json;
    uint32_t rank = 0;
  };
  uint32_t add(DropSource source) {
    JsonWriter w;
    write_drop_source(w, source);
    pairs_.push_back({std::move(source), w.take()});
    return static_cast<uint32_t>(pairs_.size() - 1);
  }
  std::vector<Pair> pairs_;
  TextMap<Indexes> by_mob_;
};

// Sources in ItemLookups' order, as write_drop_sources writes them.
std::string ordered_sources_json(std::vector<uint32_t>& sources, const SourcePairs& pairs) {
  std::sort(sources.begin(), sources.end(),
            [&](uint32_t a, uint32_t b) { return pairs.rank_of(a) < pairs.rank_of(b); });
  std::string json = "[";
  for (uint32_t source : sources) {
    if (json.size() > 1) json += ',';
    json += pairs.json_of(source);
  }
  json += ']';
  return json;
}

constexpr std::string_view kNoList = "[]";

}  // namespace

Result<DropSource> read_drop_source_row(const Statement& st) {
  DropSource source;
  TRY_VOID(read_fields(st, 0, source.mob, source.zone));
  return source;
}

void write_drop_source(JsonWriter& w, const DropSource& source) {
  w.begin_array();
  w.text(source.mob);
  write_json(w, source.zone);
  w.end_array();
}

void write_drop_sources(JsonWriter& w, std::span<const DropSource> sources) {
  w.begin_array();
  for (const DropSource& source : sources) write_drop_source(w, source);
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
  out.read_classes(classes, wanted);
  out.read_sources(drops, mobs, wanted);
  return out;
}

// The wanted items' lists are made up front, so each row takes one look-up to find its list or to
// be passed over.
void PreloadedItemLookups::read_classes(Statement& st, const WantedItems* wanted) {
  if (wanted) {
    for (int64_t pageid : wanted->pageids_) classes_.try_emplace(pageid);
  }
  while (true) {
    auto has_row = st.step();
    if (!has_row || !*has_row) break;
    auto pageid = read_column<int64_t>(st, 1);
    if (!pageid) continue;
    auto list = classes_.find(*pageid);
    if (list == classes_.end()) {
      if (wanted) continue;
      list = classes_.try_emplace(*pageid).first;
    }
    auto name = read_text_view(st, 0, cell_of(st, 0));
    if (!name) continue;
    list->second += list->second.empty() ? '[' : ',';
    append_escaped(list->second, *name);
  }
  st.reset();
  for (auto& [pageid, json] : classes_) {
    if (json.empty())
      json = kNoList;
    else
      json += ']';
  }
}

// The drops joined to their mobs as ItemLookups' LEFT JOIN joins them.
void PreloadedItemLookups::read_sources(Statement& drops, Statement& mobs,
                                        const WantedItems* wanted) {
  SourcePairs pairs(mobs);
  TextMap<std::vector<uint32_t>> lists;  // by drop key
  if (wanted) {
    for (const std::string& key : wanted->drop_keys_) lists.try_emplace(key);
  }
  while (true) {
    auto has_row = drops.step();
    if (!has_row || !*has_row) break;
    // The key ItemLookups compares, replace(item_name, char(96), char(39)): null for a null
    // name, else the name's text; one that is not valid UTF-8 could not be read.
    if (kind_of(drops, 1) == SQLITE_NULL) continue;
    const std::string_view name = text_of(drops, 1);
    auto list =
        name.find('`') == std::string_view::npos ? lists.find(name) : lists.find(drop_key(name));
    if (list == lists.end()) {
      if (wanted || !is_valid_utf8(name)) continue;
      list = lists.try_emplace(drop_key(name)).first;
    }
    auto mob = read_text_view(drops, 0, cell_of(drops, 0));
    if (!mob) continue;
    for (uint32_t source : pairs.joined(*mob)) list->second.push_back(source);
  }
  drops.reset();
  pairs.rank();
  for (auto& [key, list] : lists) sources_.emplace(key, ordered_sources_json(list, pairs));
}

std::string_view PreloadedItemLookups::classes_json(int64_t pageid) const {
  auto it = classes_.find(pageid);
  return it == classes_.end() ? kNoList : std::string_view(it->second);
}

std::string_view PreloadedItemLookups::sources_json(std::string_view item_name) const {
  auto it = item_name.find('`') == std::string_view::npos ? sources_.find(item_name)
                                                          : sources_.find(drop_key(item_name));
  return it == sources_.end() ? kNoList : std::string_view(it->second);
}

}  // namespace vaz
