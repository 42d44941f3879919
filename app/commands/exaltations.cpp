#include "app/commands/exaltations.hpp"

#include <algorithm>
#include <map>
#include <span>
#include <string_view>
#include <tuple>
#include <unordered_map>

#include "app/commands/effect_spells.hpp"
#include "app/db/readable_rows.hpp"
#include "app/db/transaction.hpp"
#include "app/db/wiki_db.hpp"
#include "engine/support/text.hpp"

namespace vaz {

namespace {

// The effect rows with their items in effect-row order; the spell each effect names is looked up
// per name. The list is ordered by kind, effect name and item name, rows equal in all three
// keeping their effect-row order: the order SQLite's sorter gives them, put in place here where
// it costs less than SQLite's temporary B-tree.
constexpr std::string_view kEffectItemsSql =
    "SELECT ie.activation_type, ie.effect_name, ie.required_level, i.pageid, i.name, i.era FROM "
    "item_effect ie JOIN items i ON i.pageid = ie.pageid WHERE ie.activation_type IN "
    "('FOCUS','CLICK','WORN','PROC') ORDER BY ie.rowid";

// ORDER BY activation_type, effect_name, i.name on texts: by their bytes.
bool listed_before(const ExaltationEffect& a, const ExaltationEffect& b) {
  return std::tie(a.kind, a.effect_name, a.item_name) <
         std::tie(b.kind, b.effect_name, b.item_name);
}
constexpr std::string_view kEffectLinesSql =
    "SELECT raw_text FROM spell_effect WHERE spell_id=?1 AND raw_text IS NOT NULL AND raw_text != "
    "'' ORDER BY slot_number";

Result<ExaltationEffect> read_effect_item_row(const Statement& st) {
  ExaltationEffect e;
  TRY_VOID(read_fields(st, 0, e.kind, e.effect_name, e.required_level, e.item_pageid, e.item_name,
                       e.era));
  return e;
}

// A spell's effect texts, looked up once per spell into the list's own map.
class EffectLines {
 public:
  using BySpell = std::map<int64_t, std::vector<std::string>>;

  static Result<EffectLines> prepare(const Connection& wiki, BySpell& lines) {
    if (!table_exists(wiki, "spell_effect")) return EffectLines(std::nullopt, lines);
    TRY(st, wiki.prepare(kEffectLinesSql));
    return EffectLines(std::move(st), lines);
  }

  Result<std::span<const std::string>> of(std::optional<int64_t> spell_id) {
    if (!st_ || !spell_id) return std::span<const std::string>{};
    if (auto it = lines_.find(*spell_id); it != lines_.end()) return it->second;
    TRY_VOID(st_->bind(1, *spell_id));
    auto lines = readable_rows<std::string>(
        *st_, [](const Statement& st) { return read_column<std::string>(st, 0); });
    return lines_.emplace(*spell_id, std::move(lines)).first->second;
  }

 private:
  EffectLines(std::optional<Statement> st, BySpell& lines) : st_(std::move(st)), lines_(lines) {}
  std::optional<Statement> st_;
  BySpell& lines_;
};

void write_texts(JsonWriter& w, std::span<const std::string> texts) {
  w.begin_array();
  for (const std::string& text : texts) w.text(text);
  w.end_array();
}

// What an entry writes beyond its texts and lists: keys, quotes, commas and numbers, with room
// to spare.
constexpr std::size_t kEntryKeysBytes = 192;

// The JSON of the lists that entries share, written at the first entry that holds the list and
// copied for every later one. A list is known by where its items are kept.
template <class T>
class SharedListJson {
 public:
  using Write = void (*)(JsonWriter&, std::span<const T>);
  explicit SharedListJson(Write write) : write_(write) {}

  std::string_view of(std::span<const T> list) {
    auto [it, added] = json_.try_emplace(list.data());
    if (added) {
      JsonWriter w;
      write_(w, list);
      it->second = w.take();
    }
    return it->second;
  }

 private:
  Write write_;
  std::unordered_map<const T*, std::string> json_;
};

}  // namespace

std::string to_json(const ExaltationList& list) {
  SharedListJson<std::string> classes(write_texts), lines(write_texts);
  SharedListJson<DropSource> sources(write_drop_sources);
  struct EntryLists {
    std::string_view classes, sources, lines;
  };
  // The shared lists first: then the answer's size is known to within its escapes, and it is
  // written into one buffer instead of being moved as it grows.
  std::vector<EntryLists> lists;
  lists.reserve(list.entries.size());
  std::size_t bytes = 2;
  for (const ExaltationEffect& e : list.entries) {
    const EntryLists& l = lists.emplace_back(
        EntryLists{classes.of(e.item_classes), sources.of(e.sources), lines.of(e.effect_lines)});
    bytes += kEntryKeysBytes + l.classes.size() + l.sources.size() + l.lines.size() +
             e.kind.size() + e.effect_name.size() + e.item_name.size() +
             (e.description ? e.description->size() : 0) + (e.era ? e.era->size() : 0);
  }
  JsonWriter w(bytes);
  w.begin_array();
  for (std::size_t i = 0; i < list.entries.size(); ++i) {
    const ExaltationEffect& e = list.entries[i];
    w.begin_object();
    field(w, "kind", e.kind);
    field(w, "effect_name", e.effect_name);
    field(w, "description", e.description);
    field(w, "required_level", e.required_level);
    field(w, "item_pageid", e.item_pageid);
    field(w, "item_name", e.item_name);
    w.key("item_classes").raw(lists[i].classes);
    field(w, "era", e.era);
    w.key("sources").raw(lists[i].sources);
    w.key("effect_lines").raw(lists[i].lines);
    w.end_object();
  }
  w.end_array();
  return w.take();
}

bool is_regen_effect(std::string_view effect_name) {
  return ascii_lower(effect_name).find("regen") != std::string::npos;
}

Result<std::vector<ExaltationEffect>> collect_exaltation_effects(const Connection& wiki) {
  TRY(st, wiki.prepare(kEffectItemsSql));
  TRY(spells, EffectSpellLookup::prepare(wiki));
  std::vector<ExaltationEffect> rows = readable_rows<ExaltationEffect>(st, read_effect_item_row);
  // The rows stay where they are; only pointers to them are sorted.
  std::vector<ExaltationEffect*> order;
  order.reserve(rows.size());
  for (ExaltationEffect& row : rows) order.push_back(&row);
  std::stable_sort(
      order.begin(), order.end(),
      [](const ExaltationEffect* a, const ExaltationEffect* b) { return listed_before(*a, *b); });
  std::vector<ExaltationEffect> out;
  out.reserve(rows.size());
  for (ExaltationEffect* row : order) {
    ExaltationEffect& entry = *row;
    if (is_regen_effect(entry.effect_name)) continue;
    const std::vector<EffectSpell>& matches = spells.matches(entry.effect_name);
    for (std::size_t i = 0; i < matches.size(); ++i) {
      if (!matches[i].readable) continue;
      // The row itself goes to its last spell; earlier spells take copies.
      if (i + 1 == matches.size()) {
        out.push_back(std::move(entry));
      } else {
        out.push_back(entry);
      }
      out.back().description = matches[i].description;
      out.back().spell_id = matches[i].id;
    }
  }
  return out;
}

Result<ExaltationList> load_exaltation_effects(const Connection& wiki) {
  // Several statements over the same rows: one shared lock for all of them. They scan their
  // tables, but for the effect lines and the spells looked up per name.
  TRY(reading, Transaction::begin_scan(wiki));
  TRY(entries, collect_exaltation_effects(wiki));
  WantedItems wanted;
  for (const ExaltationEffect& e : entries) wanted.add(e.item_pageid, e.item_name);
  TRY(items, PreloadedItemLookups::load(wiki, &wanted));
  auto lists = std::make_unique<ExaltationList::Lists>(std::move(items));
  TRY(lines, EffectLines::prepare(wiki, lists->effect_lines));
  for (ExaltationEffect& e : entries) {
    TRY(effect_lines, lines.of(e.spell_id));
    e.item_classes = lists->items.classes(e.item_pageid);
    e.sources = lists->items.sources(e.item_name);
    e.effect_lines = effect_lines;
  }
  return ExaltationList{std::move(entries), std::move(lists)};
}

}  // namespace vaz
