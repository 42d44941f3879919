#pragma once
// The engine's answer to one build and every record nested in it. Fields are in the order the
// answer writes them; the stage that computes each value is named beside its group.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/model/game_data.hpp"
#include "engine/support/json_writer.hpp"

namespace vaz {

// Stat totals (stats stage).
struct StatBreakdown {
  int64_t base = 0;
  int64_t equipment = 0;
  int64_t tier_bonus = 0;
  double item_effects = 0;
  double buffs = 0;
  double raw_total = 0;
  double capped_total = 0;
  double over_cap = 0;
  std::string confidence;
};

// How a build gets a buff; written as its upper-case name.
enum class BuffStatus { SELF_CAST, GROUP_BARD, ITEM, EXTERNAL_CAST, EXTERNAL, UNKNOWN };
std::string_view buff_status_name(BuffStatus status);

// Buff candidates and stacking. Each candidate is owned once, by the usable list of its line; the
// chosen buffs, active buffs and rejected records point at it, and the texts that depend on where
// it ends up are made when the answer is written. Line names and durations are the game data's
// own: a plan refers to the game data it was resolved from and must not outlive it. A plan can be
// moved but not copied, since a copy's records would still point into the original.
struct BuffCandidate {
  std::string name{};
  BuffStatus status = BuffStatus::UNKNOWN;
  std::string why{};
  std::optional<double> value{};
  bool self_only = false;
  bool group = false;
  std::string source_kind{};
  std::optional<int64_t> spell_id{};
  std::string source_tag{};
  const std::string* duration = nullptr;  // the game data's text, when the spell has one
};

// Why a line shows no buff of its own: the texts of the line's `rejected_reason`.
enum class LineRejection { NONE, TURNED_OFF, DISPLACED, NET_LOSS, CAP };

// Why a chosen buff was taken off a line: the texts of a rejected record's `reason`.
enum class BuffRejection { BLOCKED_BY_COMBINATION, COMBINATION_DROPPED, CAP };

struct BuffLineChoice {
  BuffLineChoice() = default;
  BuffLineChoice(BuffLineChoice&&) = default;
  BuffLineChoice& operator=(BuffLineChoice&&) = default;

  std::string_view line;
  std::optional<std::string> statistic;
  std::optional<int64_t> effect_slot;
  std::optional<int64_t> bard_layer;
  // A candidate of this line's usable list, or of the list of another line of the same name.
  const BuffCandidate* chosen = nullptr;
  bool chosen_manually = false;  // written with the MANUAL tag and the manual-pick why
  uint64_t n_usable = 0;
  uint64_t n_members = 0;
  // The candidates the build can use, best first.
  std::vector<BuffCandidate> usable;
  LineRejection rejected_reason = LineRejection::NONE;
  // what the rejection texts name: the buff pushed out and the combination that pushed it
  const BuffCandidate* pushed_out = nullptr;
  const BuffCandidate* combination = nullptr;
  uint64_t cap = 0;
};

struct ActiveBuff {
  const BuffCandidate* buff = nullptr;  // the chosen buff of its first line
  bool manual = false;
  std::vector<std::string_view> lines{};
  double total_value = 0;
};

struct RejectedBuff {
  const BuffCandidate* buff = nullptr;  // whose name the record shows
  std::string_view line;
  BuffRejection reason = BuffRejection::CAP;
  const BuffCandidate* combination = nullptr;  // BLOCKED_BY_COMBINATION
  double costs = 0;                            // COMBINATION_DROPPED
  double provides = 0;
  uint64_t cap = 0;  // CAP
};

struct BuffPlan {
  std::vector<BuffLineChoice> lines;
  std::vector<ActiveBuff> active;
  std::vector<RejectedBuff> rejected;
  uint64_t buff_slots_used = 0;
  uint64_t buff_slot_cap = 0;
};

// The usable candidates the line offers besides the buff it ends up with, in the usable list's
// order. Read after stacking, so that a buff a combination took the line from, or the cap took off
// it, is offered again, and the buff the line now holds is not offered twice.
template <class Visit>
void for_each_alternative(const BuffLineChoice& line, Visit visit) {
  const std::optional<int64_t>* held = line.chosen ? &line.chosen->spell_id : nullptr;
  for (const auto& c : line.usable) {
    if (!held || !held->has_value() || c.spell_id != *held) visit(c);
  }
}

// The pet.
struct PetGearEntry {
  std::string slot;
  std::optional<int64_t> item_pageid;
  std::optional<std::string> item_name;
  std::optional<int64_t> icon_id;
  std::string badge;
  std::optional<std::string> reason;
  bool active = false;
};

struct PetWeaponEntry {
  std::string slot;
  std::string item_name;
  std::string category;
  std::optional<std::string> hand;
  bool active = false;
  std::optional<std::string> note;
};

struct ResolvedPet {
  PetSummonEstimate summon;
  bool valid = false;
  std::optional<uint32_t> becomes_valid_at;
  std::optional<int64_t> calculated_level;
  uint32_t effective_tier = 0;
  std::optional<uint32_t> levels_gained;
  std::optional<int64_t> pet_hp_scaled;
  std::optional<int64_t> pet_max_hit_scaled;
  uint32_t skill_point_bonus = 0;
  bool tier_capped = false;
  std::vector<std::string> intrinsic_classes;
  std::vector<std::string> equip_class_pool;
  uint64_t slot_count = 0;
  uint64_t default_slot_count = 0;
  bool slot_count_overridden = false;
  std::optional<std::string> slot_bonus_class;
  std::vector<PetGearEntry> gear;
  std::map<std::string, int64_t> gear_totals;
  std::vector<PetWeaponEntry> weapon_config;
  std::optional<std::string> weapon_summary;
  std::vector<std::string> weapon_warnings;
  std::vector<BuffLineChoice> buff_lines;
  std::vector<std::string> notes;
};

// Gear checks, AA plan, augments and effects.
struct EquipmentWarning {
  std::string slot;
  std::string item;
  std::string reason;
  std::string status;  // ACTIVE or SAVED_INACTIVE
};

struct AaPlan {
  uint32_t points_spent = 0;
  uint32_t points_available = 0;
  bool cost_is_lower_bound = false;
  std::vector<std::string> level_locked;
  std::vector<std::string> class_locked;
};

struct AugmentGrant {
  std::string slot;
  std::string socket;
  int64_t source_pageid = 0;
  std::string name;
  std::string effect_name;
  std::optional<int64_t> required_level;
  std::vector<std::string> warnings;
};

struct EffectOverviewEntry {
  std::string kind;
  std::string label;
  std::string effect_name;
  std::string source_slot;
  std::string source_item;
  std::optional<std::string> via_augment;
  std::optional<int64_t> required_level;
  std::optional<int64_t> spell_id;
  bool level_gated = false;
  std::vector<std::string> warnings;
};

struct ResolvedBuild {
  std::vector<std::string> classes;
  uint32_t level = 0;
  std::optional<std::string> race;
  uint64_t wearable_item_count = 0;
  std::map<std::string, StatBreakdown> stats;
  int64_t equipment_haste_pct = 0;
  double buff_haste_pct = 0;
  BuffPlan buff_plan;
  std::optional<ResolvedPet> pet;
  std::vector<EquipmentWarning> equipment_warnings;
  std::map<int64_t, std::string> equipped_item_names;
  std::map<int64_t, int64_t> equipped_item_icons;
  uint64_t spell_gem_count = 0;
  AaPlan aa_plan;
  std::map<std::string, std::vector<AugmentGrant>> augment_grants;
  std::vector<EffectOverviewEntry> effect_overview;
  std::vector<std::string> locked_classes;
  std::vector<std::string> notes;
};

void write_json(JsonWriter& w, BuffStatus v);
void write_json(JsonWriter& w, const StatBreakdown& v);
void write_json(JsonWriter& w, const BuffLineChoice& v);
void write_json(JsonWriter& w, const ActiveBuff& v);
void write_json(JsonWriter& w, const RejectedBuff& v);
void write_json(JsonWriter& w, const BuffPlan& v);
void write_json(JsonWriter& w, const PetGearEntry& v);
void write_json(JsonWriter& w, const PetWeaponEntry& v);
void write_json(JsonWriter& w, const ResolvedPet& v);
void write_json(JsonWriter& w, const EquipmentWarning& v);
void write_json(JsonWriter& w, const AaPlan& v);
void write_json(JsonWriter& w, const AugmentGrant& v);
void write_json(JsonWriter& w, const EffectOverviewEntry& v);
void write_json(JsonWriter& w, const ResolvedBuild& v);

// The compact JSON of the whole answer.
std::string write_resolved_build(const ResolvedBuild& build);

}  // namespace vaz
