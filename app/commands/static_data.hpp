#pragma once
// The answer of get_static: what the page needs that does not depend on the build being edited.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/model/game_data.hpp"
#include "engine/support/json_writer.hpp"

namespace vaz {

struct StaticData {
  std::vector<std::string> classes;
  std::vector<std::string> races;
  std::vector<std::string> paperdoll_slots;
  std::vector<PetSummonEstimate> pet_summons;
  uint64_t item_count = 0;
  std::string wiki_db_path;
  std::vector<std::string> eras;
  std::vector<std::string> default_enabled_eras;
  int64_t default_level_cap = 0;
  uint32_t exaltation_extract_min_tier = 0;
  double item_tier_scaling_pct = 0;
  double spell_tier_scaling_pct = 0;
  double spell_tier_mana_pct = 0;
  int64_t spell_tier_mana_floor = 0;
  double spell_tier_cast_pct = 0;
  double reagent_conserve_pct_per_tier = 0;
  std::map<std::string, std::map<std::string, int64_t>> race_base_stats;
  std::map<std::string, std::map<std::string, int64_t>> class_stat_mods;
  int64_t stat_naked_ceiling = 0;
  int64_t stat_cap = 0;
  int64_t resist_cap = 0;
  // Why the rules above are the shipped ones rather than those stored; absent when they are read.
  std::optional<std::string> rules_warning;
};

StaticData static_data(const GameData& data, std::string wiki_db_path);
void write_json(JsonWriter& w, const StaticData& data);

}  // namespace vaz
