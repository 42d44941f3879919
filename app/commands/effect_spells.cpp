/*
 * Finds the spells that match an effect name through one prepared statement that is rebound for
 * each name. Each name's list is cached, so a repeated name costs no further query, and
 * take_matches hands the cache over.
 */
#include "app/commands/effect_spells.hpp"

namespace vaz {

namespace {

constexpr std::string_view kMatchSql =
    "SELECT id, description FROM spell WHERE COALESCE(page_title, name) = ?1 ORDER BY id";

}  // namespace

Result<EffectSpellLookup> EffectSpellLookup::prepare(const Connection& wiki) {
  TRY(st, wiki.prepare(kMatchSql));
  return EffectSpellLookup(std::move(st));
}

const std::vector<EffectSpell>& EffectSpellLookup::matches(const std::string& effect_name) {
  if (auto it = cache_.find(effect_name); it != cache_.end()) return it->second;
  return cache_.emplace(effect_name, look_up(effect_name)).first->second;
}

std::vector<EffectSpell> EffectSpellLookup::look_up(std::string_view effect_name) {
  std::vector<EffectSpell> out;
  if (st_.bind(1, effect_name)) {
    while (true) {
      auto has_row = st_.step();
      if (!has_row || !*has_row) break;
      EffectSpell match;
      match.readable = read_fields(st_, 0, match.id, match.description).has_value();
      out.push_back(std::move(match));
    }
    // Resetting lets the same statement be bound for the next name.
    st_.reset();
  }
  // A failed bind also leaves out empty, so that name gets the single empty match.
  if (out.empty()) out.push_back(EffectSpell{});
  return out;
}

}  // namespace vaz
