/*
 * Supplies the shipped pet gear-slot rule, a base of four plus a per-class bonus, and writes a pet
 * summon as a JSON object with its eight fields in declaration order.
 */
#include "engine/model/game_data.hpp"

namespace vaz {

PetRule default_pet_rule() {
  return PetRule{
      .slots_base = 4,
      .bonus = {{"MAG", 3}, {"BST", 3}, {"NEC", 2}, {"ENC", 1}, {"DRU", 1}, {"SHM", 1}, {"SHD", 0}},
  };
}

void write_json(JsonWriter& w, const PetSummonEstimate& summon) {
  w.begin_object();
  field(w, "spell_id", summon.spell_id);
  field(w, "name", summon.name);
  field(w, "base_pet_level", summon.base_pet_level);
  field(w, "pet_classes", summon.pet_classes);
  field(w, "pet_hp", summon.pet_hp);
  field(w, "pet_max_hit", summon.pet_max_hit);
  field(w, "class_levels", summon.class_levels);
  field(w, "estimate_confidence", summon.estimate_confidence);
  w.end_object();
}

}  // namespace vaz
