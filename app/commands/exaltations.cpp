#include "app/commands/exaltations.hpp"

#include <algorithm>
#include <string_view>
#include <tuple>

#include "app/db/readable_rows.hpp"
#include "app/db/transaction.hpp"
#include "app/db/wiki_db.hpp"
#include "engine/support/json_writer.hpp"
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
bool listed_before(const EffectItem* a, const EffectItem* b) {
  return std::tie(a->kind, a->effect_name, a->item_name) <
         std::tie(b->kind, b->effect_name, b->item_name);
}
constexpr std::string_view kEffectLinesSql =
    "SELECT raw_text FROM spell_effect WHERE spell_id=?1 AND raw_text IS NOT NULL AND raw_text != "
    "'' ORDER BY slot_number";

Result<EffectItem> read_effect_item_row(const Statement& st) {
  EffectItem e;
  TRY_VOID(read_fields(st, 0, e.kind, e.effect_name, e.required_level, e.item_pageid, e.item_name,
                       e.era));
  return e;
}

// The rows stay where they are; only pointers to them are sorted.
std::vector<const EffectItem*> listing_order(const std::vector<EffectItem>& effects) {
  std::vector<const EffectItem*> order;
  order.reserve(effects.size());
  for (const EffectItem& effect : effects) order.push_back(&effect);
  std::stable_sort(order.begin(), order.end(), listed_before);
  return order;
}

// A spell's effect texts as a JSON array, looked up once per spell into the list's own map.
class EffectLines {
 public:
  using BySpell = std::map<int64_t, std::string>;

  static Result<EffectLines> prepare(const Connection& wiki, BySpell& lines) {
    if (!table_exists(wiki, "spell_effect")) return EffectLines(std::nullopt, lines);
    TRY(st, wiki.prepare(kEffectLinesSql));
    return EffectLines(std::move(st), lines);
  }

  Result<std::string_view> of(std::optional<int64_t> spell_id) {
    if (!st_ || !spell_id) return std::string_view("[]");
    if (auto it = lines_.find(*spell_id); it != lines_.end()) return it->second;
    TRY_VOID(st_->bind(1, *spell_id));
    auto lines = readable_rows<std::string>(
        *st_, [](const Statement& st) { return read_column<std::string>(st, 0); });
    return lines_.emplace(*spell_id, to_json(lines)).first->second;
  }

 private:
  EffectLines(std::optional<Statement> st, BySpell& lines) : st_(std::move(st)), lines_(lines) {}
  std::optional<Statement> st_;
  BySpell& lines_;
};

// What an entry writes beyond its texts and lists: keys, quotes, commas and numbers, with room
// to spare.
constexpr std::size_t kEntryKeysBytes = 192;

// The entry's size in the answer, but for the escapes in its texts.
std::size_t entry_bytes(const ExaltationEffect& e) {
  const EffectItem& effect = *e.effect;
  const auto& description = e.spell->description;
  return kEntryKeysBytes + e.item_classes.size() + e.sources.size() + e.effect_lines.size() +
         effect.kind.size() + effect.effect_name.size() + effect.item_name.size() +
         (description ? description->size() : 0) + (effect.era ? effect.era->size() : 0);
}

void write_entry(JsonWriter& w, const ExaltationEffect& e) {
  const EffectItem& effect = *e.effect;
  w.begin_object();
  field(w, "kind", effect.kind);
  field(w, "effect_name", effect.effect_name);
  field(w, "description", e.spell->description);
  field(w, "required_level", effect.required_level);
  field(w, "item_pageid", effect.item_pageid);
  field(w, "item_name", effect.item_name);
  w.key("item_classes").raw(e.item_classes);
  field(w, "era", effect.era);
  w.key("sources").raw(e.sources);
  w.key("effect_lines").raw(e.effect_lines);
  w.end_object();
}

}  // namespace

std::string to_json(const ExaltationList& list) {
  // The answer's size is known to within its escapes, so it is written into one buffer instead
  // of being moved as it grows.
  std::size_t bytes = 2;
  for (const ExaltationEffect& e : list.entries) bytes += entry_bytes(e);
  JsonWriter w(bytes);
  w.begin_array();
  for (const ExaltationEffect& e : list.entries) write_entry(w, e);
  w.end_array();
  return w.take();
}

bool is_regen_effect(std::string_view effect_name) {
  return ascii_lower(effect_name).find("regen") != std::string::npos;
}

Result<ExaltationList> collect_exaltation_effects(const Connection& wiki) {
  TRY(st, wiki.prepare(kEffectItemsSql));
  TRY(spells, EffectSpellLookup::prepare(wiki));
  auto lists = std::make_unique<ExaltationList::Lists>();
  lists->effects = readable_rows<EffectItem>(st, read_effect_item_row);
  std::vector<ExaltationEffect> entries;
  entries.reserve(lists->effects.size());
  for (const EffectItem* effect : listing_order(lists->effects)) {
    if (is_regen_effect(effect->effect_name)) continue;
    for (const EffectSpell& spell : spells.matches(effect->effect_name)) {
      if (spell.readable) entries.push_back({.effect = effect, .spell = &spell});
    }
  }
  lists->spells = spells.take_matches();
  return ExaltationList{std::move(entries), std::move(lists)};
}

Result<ExaltationList> load_exaltation_effects(const Connection& wiki) {
  // Several statements over the same rows: one shared lock for all of them. They scan their
  // tables, but for the effect lines and the spells looked up per name.
  TRY(reading, Transaction::begin_scan(wiki));
  TRY(list, collect_exaltation_effects(wiki));
  WantedItems wanted;
  for (const ExaltationEffect& e : list.entries)
    wanted.add(e.effect->item_pageid, e.effect->item_name);
  TRY(items, PreloadedItemLookups::load(wiki, &wanted));
  ExaltationList::Lists& lists = *list.lists;
  lists.items = std::move(items);
  TRY(lines, EffectLines::prepare(wiki, lists.effect_lines));
  for (ExaltationEffect& e : list.entries) {
    TRY(effect_lines, lines.of(e.spell->id));
    e.item_classes = lists.items.classes_json(e.effect->item_pageid);
    e.sources = lists.items.sources_json(e.effect->item_name);
    e.effect_lines = effect_lines;
  }
  return list;
}

}  // namespace vaz
