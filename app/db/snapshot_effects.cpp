// Item effects and AAs of the snapshot.
#include "app/db/snapshot_parts.hpp"
#include "app/db/snapshot_rows.hpp"
#include "app/db/wiki_db.hpp"

namespace vaz {

// Effects grouped by item page id, in item_effect id order within each item; required level and
// spell id may be null.
void load_item_effects(const Connection& wiki, GameData& data) {
  if (!table_exists(wiki, "item_effect")) return;
  std::vector<std::pair<int64_t, ItemEffect>> effects;
  read_rows_leniently(
      wiki,
      "SELECT pageid, effect_name, activation_type, required_level, spell_id FROM item_effect "
      "ORDER BY id",
      [&](const Statement& st) {
        auto row = read_row<int64_t, std::string, std::string, std::optional<int64_t>,
                            std::optional<int64_t>>(st);
        if (!row) return;
        auto& [pageid, effect_name, activation_type, required_level, spell_id] = *row;
        effects.emplace_back(pageid, ItemEffect{std::move(effect_name), std::move(activation_type),
                                                required_level, spell_id});
      });
  data.item_effects = group_rows(std::move(effects));
}

// Appended to whatever data.aas already holds, in category, class and name order.
void load_aas(const Connection& wiki, GameData& data) {
  if (!table_exists(wiki, "aa")) return;
  read_rows_leniently(
      wiki,
      "SELECT id, name, category, class_abbr, max_rank, cost_json, cost_complete, required_level, "
      "description FROM aa ORDER BY category, class_abbr, name",
      [&](const Statement& st) {
        // Rows read_aa_row cannot read are left out.
        if (auto aa = read_aa_row(st)) data.aas.push_back(std::move(*aa));
      });
}

}  // namespace vaz
