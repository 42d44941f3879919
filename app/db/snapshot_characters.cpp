// Character tables of the snapshot: race base stats, class attribute modifiers, class base curves.
#include <array>

#include "app/db/snapshot_parts.hpp"
#include "app/db/wiki_db.hpp"
#include "engine/model/vocabulary.hpp"

namespace vaz {

// Builds race name, then stat, then value; with no ORDER BY, which of several rows for the same
// race and stat is last, and so kept, is up to SQLite.
void load_race_base_stats(const Connection& wiki, GameData& data) {
  if (!table_exists(wiki, "race_base_stats")) return;
  read_rows_leniently(
      wiki, "SELECT r.name, s.stat, s.value FROM race_base_stats s JOIN race r ON r.id = s.race_id",
      [&](const Statement& st) {
        auto row = read_row<std::string, std::string, int64_t>(st);
        if (!row) return;
        auto& [race, stat, value] = *row;
        // operator[] creates the race's map at its first stat.
        data.race_base_stats[std::move(race)].insert_or_assign(std::move(stat), value);
      });
}

// One map per class abbreviation, holding one value per ATTRIBUTE_STATS name; a later row for the
// same abbreviation replaces the whole map.
void load_class_stat_mods(const Connection& wiki, GameData& data) {
  if (!table_exists(wiki, "class_stat_mod")) return;
  // The columns come in ATTRIBUTE_STATS order (intel is INT).
  read_rows_leniently(
      wiki,
      "SELECT cl.abbr, m.str, m.sta, m.agi, m.dex, m.wis, m.intel, m.cha FROM class_stat_mod m "
      "JOIN class cl ON "
      "cl.id = m.class_id",
      [&](const Statement& st) {
        auto row =
            read_row<std::string, int64_t, int64_t, int64_t, int64_t, int64_t, int64_t, int64_t>(
                st);
        if (!row) return;
        auto& [abbr, str, sta, agi, dex, wis, intel, cha] = *row;
        // Paired with ATTRIBUTE_STATS by index, so this order must match the SELECT's column
        // order.
        const std::array<int64_t, ATTRIBUTE_STATS.size()> values{str, sta,   agi, dex,
                                                                 wis, intel, cha};
        std::map<std::string, int64_t> mods;
        for (size_t i = 0; i < values.size(); ++i) mods.emplace(ATTRIBUTE_STATS[i], values[i]);
        data.class_stat_mods.insert_or_assign(std::move(abbr), std::move(mods));
      });
}

void load_class_base_curve(const Connection& wiki, GameData& data) {
  if (!table_exists(wiki, "class_base_curve")) return;
  read_rows_leniently(wiki, "SELECT level, class, hp, hp_fac, mana, mana_fac FROM class_base_curve",
                      [&](const Statement& st) {
                        auto row =
                            read_row<int64_t, std::string, double, double, double, double>(st);
                        if (!row) return;
                        // Thus -1 becomes 4294967295, and 4294967366 becomes 70.
                        auto& [level, class_code, hp, hp_fac, mana, mana_fac] = *row;
                        // The level keeps its low 32 bits, as an unsigned number.
                        ClassCurveKey key{static_cast<uint32_t>(static_cast<uint64_t>(level)),
                                          std::move(class_code)};
                        // A later row with the same level and class replaces the earlier point.
                        data.class_base_curve.insert_or_assign(
                            std::move(key), ClassCurvePoint{hp, hp_fac, mana, mana_fac});
                      });
}

}  // namespace vaz
