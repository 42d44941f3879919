/*
 * Writes a resolved build as compact JSON, with one writer per record that emits its fields in the
 * order the record declares them. Buff texts that depend on where a candidate ended up (why, tag
 * and rejection reasons) are built at write time into a scratch string shared within one top-level
 * call. The entry point sizes the writer up front and takes its text at the end.
 */
#include "engine/model/resolved_build.hpp"

#include <array>
#include <string>

#include "engine/model/buff_plan_texts.hpp"

namespace vaz {

namespace {
// Indexed by BuffStatus's underlying value, so these names must stay in the enum's declaration
// order, one per enumerator.
constexpr std::array<std::string_view, 6> kBuffStatusNames{
    "SELF_CAST", "GROUP_BARD", "ITEM", "EXTERNAL_CAST", "EXTERNAL", "UNKNOWN"};
}  // namespace

std::string_view buff_status_name(BuffStatus status) {
  return kBuffStatusNames[static_cast<size_t>(status)];
}

void write_json(JsonWriter& w, BuffStatus v) {
  w.text(buff_status_name(v));
}

void write_json(JsonWriter& w, const StatBreakdown& v) {
  w.begin_object();
  field(w, "base", v.base);
  field(w, "equipment", v.equipment);
  field(w, "tier_bonus", v.tier_bonus);
  field(w, "item_effects", v.item_effects);
  field(w, "buffs", v.buffs);
  field(w, "raw_total", v.raw_total);
  field(w, "capped_total", v.capped_total);
  field(w, "over_cap", v.over_cap);
  field(w, "confidence", v.confidence);
  w.end_object();
}

namespace {

// `scratch` holds each text made for the answer while it is written, so that writing allocates
// only as the longest of them grows it.
void write_candidate(JsonWriter& w, const BuffCandidate& v, bool manual, std::string& scratch) {
  w.begin_object();
  field(w, "name", v.name);
  field(w, "status", v.status);
  // Cleared first because the buffer still holds the text written for the previous candidate or
  // line.
  scratch.clear();
  // Both this and shown_tag take `manual`, so one candidate can read differently as a line's pick
  // and as an alternative, which is always written with false.
  append_shown_why(scratch, v, manual);
  field(w, "why", std::string_view(scratch));
  field(w, "value", v.value);
  field(w, "self_only", v.self_only);
  field(w, "group", v.group);
  field(w, "source_kind", v.source_kind);
  field(w, "spell_id", v.spell_id);
  field(w, "source_tag", shown_tag(v, manual));
  // duration points at game-data text. A null pointer is written as JSON null, so the key is
  // always present.
  w.key("duration");
  if (v.duration) {
    w.text(*v.duration);
  } else {
    w.null();
  }
  w.end_object();
}

void write_line(JsonWriter& w, const BuffLineChoice& v, std::string& scratch) {
  w.begin_object();
  field(w, "line", v.line);
  field(w, "statistic", v.statistic);
  field(w, "effect_slot", v.effect_slot);
  field(w, "bard_layer", v.bard_layer);
  w.key("chosen");
  if (v.chosen) {
    // chosen may point into the usable list of another line with the same name, so it is written
    // through the pointer with this line's manual flag.
    write_candidate(w, *v.chosen, v.chosen_manually, scratch);
  } else {
    w.null();
  }
  field(w, "n_usable", v.n_usable);
  field(w, "n_members", v.n_members);
  w.key("alternatives").begin_array();
  // A candidate is skipped only when it shares the held spell id. If the chosen buff has no spell
  // id, every usable candidate is listed, the chosen one included. For example, with usable ids 7,
  // 9, 7 and chosen id 7, only 9 is written.
  for_each_alternative(v, [&](const BuffCandidate& c) { write_candidate(w, c, false, scratch); });
  w.end_array();
  w.key("rejected_reason");
  // NONE becomes null; any other reason is turned into its text in the shared scratch.
  if (v.rejected_reason == LineRejection::NONE) {
    w.null();
  } else {
    scratch.clear();
    append_line_rejection(scratch, v);
    w.text(scratch);
  }
  w.end_object();
}

void write_lines(JsonWriter& w, const std::vector<BuffLineChoice>& lines) {
  // One scratch serves all lines, so its capacity grows only as far as the longest text.
  std::string scratch;
  w.begin_array();
  for (const auto& line : lines) write_line(w, line, scratch);
  w.end_array();
}

void write_active(JsonWriter& w, const ActiveBuff& v, std::string& scratch) {
  w.begin_object();
  // buff must not be null: it is dereferenced for the name, status, why, tag and duration.
  field(w, "name", v.buff->name);
  field(w, "lines", v.lines);
  field(w, "total_value", v.total_value);
  field(w, "status", v.buff->status);
  scratch.clear();
  append_shown_why(scratch, *v.buff, v.manual);
  field(w, "why", std::string_view(scratch));
  field(w, "source_tag", shown_tag(*v.buff, v.manual));
  w.key("duration");
  if (v.buff->duration) {
    w.text(*v.buff->duration);
  } else {
    w.null();
  }
  w.end_object();
}

void write_rejected(JsonWriter& w, const RejectedBuff& v, std::string& scratch) {
  w.begin_object();
  // Same precondition as for active buffs: buff must point at a live candidate, since only its
  // name is read from it.
  field(w, "name", v.buff->name);
  field(w, "line", v.line);
  scratch.clear();
  append_buff_rejection(scratch, v);
  field(w, "reason", std::string_view(scratch));
  w.end_object();
}

}  // namespace

// A stand-alone call makes its own scratch. Inside a BuffPlan, the helpers share one instead.
void write_json(JsonWriter& w, const BuffLineChoice& v) {
  std::string scratch;
  write_line(w, v, scratch);
}

void write_json(JsonWriter& w, const ActiveBuff& v) {
  std::string scratch;
  write_active(w, v, scratch);
}

void write_json(JsonWriter& w, const RejectedBuff& v) {
  std::string scratch;
  write_rejected(w, v, scratch);
}

// Lines get a scratch of their own inside write_lines, while the active and rejected arrays share
// this one.
void write_json(JsonWriter& w, const BuffPlan& v) {
  std::string scratch;
  w.begin_object();
  w.key("lines");
  // write_lines opens the array itself, so only the key is written here.
  write_lines(w, v.lines);
  w.key("active").begin_array();
  for (const auto& buff : v.active) write_active(w, buff, scratch);
  w.end_array();
  w.key("rejected").begin_array();
  for (const auto& record : v.rejected) write_rejected(w, record, scratch);
  w.end_array();
  field(w, "buff_slots_used", v.buff_slots_used);
  field(w, "buff_slot_cap", v.buff_slot_cap);
  w.end_object();
}

void write_json(JsonWriter& w, const PetGearEntry& v) {
  w.begin_object();
  field(w, "slot", v.slot);
  field(w, "item_pageid", v.item_pageid);
  field(w, "item_name", v.item_name);
  field(w, "icon_id", v.icon_id);
  field(w, "badge", v.badge);
  field(w, "reason", v.reason);
  field(w, "active", v.active);
  w.end_object();
}

void write_json(JsonWriter& w, const PetWeaponEntry& v) {
  w.begin_object();
  field(w, "slot", v.slot);
  field(w, "item_name", v.item_name);
  field(w, "category", v.category);
  field(w, "hand", v.hand);
  field(w, "active", v.active);
  field(w, "note", v.note);
  w.end_object();
}

void write_json(JsonWriter& w, const ResolvedPet& v) {
  w.begin_object();
  field(w, "summon", v.summon);
  field(w, "valid", v.valid);
  field(w, "becomes_valid_at", v.becomes_valid_at);
  field(w, "calculated_level", v.calculated_level);
  field(w, "effective_tier", v.effective_tier);
  field(w, "levels_gained", v.levels_gained);
  field(w, "pet_hp_scaled", v.pet_hp_scaled);
  field(w, "pet_max_hit_scaled", v.pet_max_hit_scaled);
  field(w, "skill_point_bonus", v.skill_point_bonus);
  field(w, "tier_capped", v.tier_capped);
  field(w, "intrinsic_classes", v.intrinsic_classes);
  field(w, "equip_class_pool", v.equip_class_pool);
  field(w, "slot_count", v.slot_count);
  field(w, "default_slot_count", v.default_slot_count);
  field(w, "slot_count_overridden", v.slot_count_overridden);
  field(w, "slot_bonus_class", v.slot_bonus_class);
  field(w, "gear", v.gear);
  field(w, "gear_totals", v.gear_totals);
  field(w, "weapon_config", v.weapon_config);
  field(w, "weapon_summary", v.weapon_summary);
  field(w, "weapon_warnings", v.weapon_warnings);
  field(w, "buff_lines", v.buff_lines);
  field(w, "notes", v.notes);
  w.end_object();
}

void write_json(JsonWriter& w, const EquipmentWarning& v) {
  w.begin_object();
  field(w, "slot", v.slot);
  field(w, "item", v.item);
  field(w, "reason", v.reason);
  field(w, "status", v.status);
  w.end_object();
}

void write_json(JsonWriter& w, const AaPlan& v) {
  w.begin_object();
  field(w, "points_spent", v.points_spent);
  field(w, "points_available", v.points_available);
  field(w, "cost_is_lower_bound", v.cost_is_lower_bound);
  field(w, "level_locked", v.level_locked);
  field(w, "class_locked", v.class_locked);
  w.end_object();
}

void write_json(JsonWriter& w, const AugmentGrant& v) {
  w.begin_object();
  field(w, "slot", v.slot);
  field(w, "socket", v.socket);
  field(w, "source_pageid", v.source_pageid);
  field(w, "name", v.name);
  field(w, "effect_name", v.effect_name);
  field(w, "required_level", v.required_level);
  field(w, "warnings", v.warnings);
  w.end_object();
}

void write_json(JsonWriter& w, const EffectOverviewEntry& v) {
  w.begin_object();
  field(w, "kind", v.kind);
  field(w, "label", v.label);
  field(w, "effect_name", v.effect_name);
  field(w, "source_slot", v.source_slot);
  field(w, "source_item", v.source_item);
  field(w, "via_augment", v.via_augment);
  field(w, "required_level", v.required_level);
  field(w, "spell_id", v.spell_id);
  field(w, "level_gated", v.level_gated);
  field(w, "warnings", v.warnings);
  w.end_object();
}

void write_json(JsonWriter& w, const ResolvedBuild& v) {
  w.begin_object();
  field(w, "classes", v.classes);
  field(w, "level", v.level);
  field(w, "race", v.race);
  field(w, "wearable_item_count", v.wearable_item_count);
  // std::map iterates in key order, so the stat entries come out sorted by name bytes.
  field(w, "stats", v.stats);
  field(w, "equipment_haste_pct", v.equipment_haste_pct);
  field(w, "buff_haste_pct", v.buff_haste_pct);
  field(w, "buff_plan", v.buff_plan);
  field(w, "pet", v.pet);
  field(w, "equipment_warnings", v.equipment_warnings);
  field(w, "equipped_item_names", v.equipped_item_names);
  field(w, "equipped_item_icons", v.equipped_item_icons);
  field(w, "spell_gem_count", v.spell_gem_count);
  field(w, "aa_plan", v.aa_plan);
  field(w, "augment_grants", v.augment_grants);
  field(w, "effect_overview", v.effect_overview);
  field(w, "locked_classes", v.locked_classes);
  field(w, "notes", v.notes);
  w.end_object();
}

// Answers run to tens of kilobytes (more with many buffs): room for a usual one at the start saves
// the copies of growing step by step.
constexpr std::size_t kResolvedBuildBytes = 64 * 1024;

std::string write_resolved_build(const ResolvedBuild& build) {
  // The constant only sets the starting room; a larger answer still grows the buffer as needed.
  JsonWriter w(kResolvedBuildBytes);
  // take() hands back the finished text from the local writer, which is not used after it.
  write_json(w, build);
  return w.take();
}

}  // namespace vaz
