/*
 * Builds the whole sample world by running each table-group writer in turn, loading the sample
 * items once and sharing that list with the item, buff-line and source writers.
 */
#include "tools/sample_wiki/profiles.hpp"
#include "tools/sample_wiki/sample_writers.hpp"
#include "tools/sample_wiki/world_base.hpp"

namespace vaz::sample_wiki {

void write_sample_world(Database& db) {
  write_classes_and_races(db);
  write_class_base_curve(db);
  write_sample_spells(db);
  write_sample_pets(db);
  const std::vector<ItemDef> items = sample_items();
  write_sample_items(db, items);
  write_sample_buff_lines(db, items);
  write_sample_abilities(db);
  write_sample_sources(db, items);
}

}  // namespace vaz::sample_wiki
