#include "app/commands/exaltations.hpp"

#include <map>
#include <string_view>

#include "app/commands/effect_spells.hpp"
#include "app/db/readable_rows.hpp"
#include "app/db/transaction.hpp"
#include "app/db/wiki_db.hpp"
#include "engine/support/text.hpp"

namespace vaz {

namespace {

// The effect rows with their items; the spell each effect names is looked up per name.
constexpr std::string_view kEffectItemsSql =
    "SELECT ie.activation_type, ie.effect_name, ie.required_level, i.pageid, i.name, i.era FROM "
    "item_effect ie JOIN items i ON i.pageid = ie.pageid WHERE ie.activation_type IN "
    "('FOCUS','CLICK','WORN','PROC') ORDER BY ie.activation_type, ie.effect_name, i.name";
constexpr std::string_view kEffectLinesSql =
    "SELECT raw_text FROM spell_effect WHERE spell_id=?1 AND raw_text IS NOT NULL AND raw_text != "
    "'' ORDER BY slot_number";

Result<ExaltationEffect> read_effect_item_row(const Statement& st) {
  ExaltationEffect e;
  TRY_VOID(read_fields(st, 0, e.kind, e.effect_name, e.required_level, e.item_pageid, e.item_name,
                       e.era));
  return e;
}

// A spell's effect texts, looked up once per spell within a call.
class EffectLines {
 public:
  static Result<EffectLines> prepare(const Connection& wiki) {
    if (!table_exists(wiki, "spell_effect")) return EffectLines(std::nullopt);
    TRY(st, wiki.prepare(kEffectLinesSql));
    return EffectLines(std::move(st));
  }

  Result<std::vector<std::string>> of(std::optional<int64_t> spell_id) {
    if (!st_ || !spell_id) return std::vector<std::string>{};
    if (auto it = cache_.find(*spell_id); it != cache_.end()) return it->second;
    TRY_VOID(st_->bind(1, *spell_id));
    auto lines = readable_rows<std::string>(
        *st_, [](const Statement& st) { return read_column<std::string>(st, 0); });
    return cache_.emplace(*spell_id, std::move(lines)).first->second;
  }

 private:
  explicit EffectLines(std::optional<Statement> st) : st_(std::move(st)) {}
  std::optional<Statement> st_;
  std::map<int64_t, std::vector<std::string>> cache_;
};

}  // namespace

void write_json(JsonWriter& w, const ExaltationEffect& e) {
  w.begin_object();
  field(w, "kind", e.kind);
  field(w, "effect_name", e.effect_name);
  field(w, "description", e.description);
  field(w, "required_level", e.required_level);
  field(w, "item_pageid", e.item_pageid);
  field(w, "item_name", e.item_name);
  field(w, "item_classes", e.item_classes);
  field(w, "era", e.era);
  w.key("sources");
  write_drop_sources(w, e.sources);
  field(w, "effect_lines", e.effect_lines);
  w.end_object();
}

bool is_regen_effect(std::string_view effect_name) {
  return ascii_lower(effect_name).find("regen") != std::string::npos;
}

Result<std::vector<ExaltationEffect>> collect_exaltation_effects(const Connection& wiki) {
  TRY(st, wiki.prepare(kEffectItemsSql));
  TRY(spells, EffectSpellLookup::prepare(wiki));
  std::vector<ExaltationEffect> out;
  for (ExaltationEffect& entry : readable_rows<ExaltationEffect>(st, read_effect_item_row)) {
    if (is_regen_effect(entry.effect_name)) continue;
    for (const EffectSpell& spell : spells.matches(entry.effect_name)) {
      if (!spell.readable) continue;
      out.push_back(entry);
      out.back().description = spell.description;
      out.back().spell_id = spell.id;
    }
  }
  return out;
}

Result<std::vector<ExaltationEffect>> load_exaltation_effects(const Connection& wiki) {
  // Several statements over the same rows: one shared lock for all of them.
  TRY(reading, Transaction::begin_read(wiki));
  TRY(entries, collect_exaltation_effects(wiki));
  TRY(lookups, PreloadedItemLookups::load(wiki));
  TRY(lines, EffectLines::prepare(wiki));
  for (ExaltationEffect& e : entries) {
    TRY(effect_lines, lines.of(e.spell_id));
    e.item_classes = lookups.classes(e.item_pageid);
    e.sources = lookups.sources(e.item_name);
    e.effect_lines = std::move(effect_lines);
  }
  return entries;
}

}  // namespace vaz
