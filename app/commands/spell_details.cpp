/*
 * Loads spells by id from wiki.db into a map keyed by id: first their base fields, then their
 * effect texts, appended in slot order to the spells already found.
 */
#include "app/commands/spell_details.hpp"

#include "app/db/sql_lists.hpp"
#include "app/db/wiki_db.hpp"

namespace vaz {

namespace {

// The page title is preferred over the plain name whenever the spell has one.
Result<void> read_spells(const Connection& wiki, std::span<const int64_t> ids, SpellDetails& out) {
  TRY(st,
      prepare_with_list(
          wiki,
          "SELECT id, COALESCE(page_title, name), target_type_raw, duration_raw, mana FROM spell "
          "WHERE id IN ({})",
          ids));
  return for_each_row(st, [&](const Statement& row) -> Result<void> {
    TRY(cells, (read_row<int64_t, std::string, std::optional<std::string>,
                         std::optional<std::string>, std::optional<int64_t>>(row)));
    auto& [id, name, target_type, duration, mana] = cells;
    // insert_or_assign leaves one entry per id, whatever rows come back.
    out.insert_or_assign(
        id,
        SpellDetail{id, std::move(name), std::move(target_type), std::move(duration), mana, {}});
    return {};
  });
}

// Without the spell_effect table the spells keep empty effect lists instead of failing.
Result<void> read_effects(const Connection& wiki, std::span<const int64_t> ids, SpellDetails& out) {
  if (!table_exists(wiki, "spell_effect")) return {};
  TRY(st,
      prepare_with_list(
          wiki,
          "SELECT spell_id, raw_text FROM spell_effect WHERE spell_id IN ({}) AND raw_text IS NOT "
          "NULL AND raw_text != '' ORDER BY spell_id, slot_number",
          ids));
  return for_each_row(st, [&](const Statement& row) -> Result<void> {
    TRY(cells, (read_row<int64_t, std::string>(row)));
    auto& [spell_id, text] = cells;
    // Effects of ids that read_spells did not find are dropped, which is why the spells must be
    // read first.
    if (auto it = out.find(spell_id); it != out.end())
      it->second.effects.push_back(std::move(text));
    return {};
  });
}

}  // namespace

void write_json(JsonWriter& w, const SpellDetail& detail) {
  w.begin_object();
  field(w, "id", detail.id);
  field(w, "name", detail.name);
  field(w, "target_type", detail.target_type);
  field(w, "duration", detail.duration);
  field(w, "mana", detail.mana);
  field(w, "effects", detail.effects);
  w.end_object();
}

Result<SpellDetails> spell_details(const Connection& wiki, std::span<const int64_t> ids) {
  SpellDetails out;
  // No ids means no statement is prepared at all.
  if (ids.empty()) return out;
  TRY_VOID(read_spells(wiki, ids, out));
  TRY_VOID(read_effects(wiki, ids, out));
  return out;
}

}  // namespace vaz
