// Pet summons of the snapshot, completed from the estimates where the spell's data lacks numbers.
#include "app/db/snapshot_parts.hpp"
#include "app/db/wiki_db.hpp"
#include "engine/support/format.hpp"

namespace vaz {

namespace {

// The name falls back to "spell#<id>" (spell 1234 gives "spell#1234"), and class levels are copied
// from spell_class_levels, so both must be loaded before this; confidence stays unset until an
// estimate fills a number.
PetSummonEstimate summon_from_row(int64_t spell_id, std::optional<std::string> pet_classes,
                                  std::optional<int64_t> base_pet_level,
                                  std::optional<int64_t> pet_hp, std::optional<int64_t> pet_max_hit,
                                  const GameData& data) {
  PetSummonEstimate summon{.spell_id = spell_id,
                           .name = {},
                           .base_pet_level = base_pet_level,
                           .pet_classes = std::move(pet_classes),
                           .pet_hp = pet_hp,
                           .pet_max_hit = pet_max_hit,
                           .class_levels = {},
                           .estimate_confidence = std::nullopt};
  if (auto name = data.spell_names.find(spell_id); name != data.spell_names.end()) {
    summon.name = name->second;
  } else {
    summon.name = vaz::format("spell#{}", spell_id);
  }
  if (auto levels = data.spell_class_levels.find(spell_id);
      levels != data.spell_class_levels.end()) {
    summon.class_levels = {levels->second.begin(), levels->second.end()};
  }
  return summon;
}

// Fills what the summon lacks; only the three numbers count as filled for the confidence.
void apply_estimate(PetSummonEstimate& summon, std::optional<int64_t> level,
                    std::optional<int64_t> hp, std::optional<int64_t> max_hit,
                    std::optional<std::string> pet_classes, std::optional<std::string> confidence) {
  // fill writes only where the spell's own data has no value, so a number from the spell always
  // wins over an estimate.
  bool filled = false;
  auto fill = [&filled](std::optional<int64_t>& target, std::optional<int64_t> estimate) {
    if (!target && estimate) {
      target = estimate;
      filled = true;
    }
  };
  fill(summon.base_pet_level, level);
  fill(summon.pet_hp, hp);
  fill(summon.pet_max_hit, max_hit);
  // Pet classes do not set filled: a summon whose only estimated value is its classes gets no
  // confidence.
  if (!summon.pet_classes && pet_classes) summon.pet_classes = std::move(pet_classes);
  // A null confidence column gives "estimate": with no HP and an estimate of 500 with null
  // confidence, pet_hp becomes 500 and confidence "estimate".
  if (filled) summon.estimate_confidence = confidence.value_or("estimate");
}

void load_estimates(const Connection& wiki, GameData& data) {
  if (!table_exists(wiki, "pet_summon_estimate")) return;
  read_rows_leniently(wiki,
                      "SELECT spell_id, base_pet_level, hp_est, max_hit_est, pet_classes, "
                      "confidence FROM pet_summon_estimate",
                      [&](const Statement& st) {
                        auto row = read_row<int64_t, std::optional<int64_t>, std::optional<int64_t>,
                                            std::optional<int64_t>, std::optional<std::string>,
                                            std::optional<std::string>>(st);
                        if (!row) return;
                        auto& [spell_id, level, hp, max_hit, pet_classes, confidence] = *row;
                        // With several estimate rows for one spell, the first fills the gaps, and
                        // a later one fills only those left, replacing the confidence when it
                        // does.
                        auto summon = data.pet_summons.find(spell_id);
                        if (summon == data.pet_summons.end())
                          return;  // estimates never add a summon
                        apply_estimate(summon->second, level, hp, max_hit, std::move(pet_classes),
                                       std::move(confidence));
                      });
}

}  // namespace

// No table check here: a missing spell_pet_summon table makes prepare fail, and nothing is read; a
// repeated spell id keeps its last row.
void load_pet_summons(const Connection& wiki, GameData& data) {
  read_rows_leniently(
      wiki,
      "SELECT spell_id, pet_classes, base_pet_level, pet_hp_numeric, pet_max_hit FROM "
      "spell_pet_summon",
      [&](const Statement& st) {
        auto row = read_row<int64_t, std::optional<std::string>, std::optional<int64_t>,
                            std::optional<int64_t>, std::optional<int64_t>>(st);
        if (!row) return;
        auto& [spell_id, pet_classes, level, hp, max_hit] = *row;
        data.pet_summons.insert_or_assign(
            spell_id, summon_from_row(spell_id, std::move(pet_classes), level, hp, max_hit, data));
      });
  // Estimates only complete existing summons, so they are not read when there are none.
  if (!data.pet_summons.empty()) load_estimates(wiki, data);
}

}  // namespace vaz
