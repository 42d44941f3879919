/*
 * Builds the large world in a fixed order: class and race tables and the base curve, then spells,
 * items, buff lines and reference tables.
 */
#include "tools/sample_wiki/large_common.hpp"
#include "tools/sample_wiki/profiles.hpp"
#include "tools/sample_wiki/world_base.hpp"

namespace vaz::sample_wiki {

void write_large_world(Database& db, int item_count) {
  write_classes_and_races(db);
  write_class_base_curve(db);
  large::write_large_spells(db);
  large::write_large_items(db, item_count);
  large::write_large_buff_lines(db);
  large::write_large_reference(db);
}

}  // namespace vaz::sample_wiki
