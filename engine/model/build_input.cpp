/*
 * Reads a BuildInput from either a JSON object keyed by field name or a JSON array holding the
 * fields by position, and always writes it back as an object. Both read paths use kFields, whose
 * entries pair each key with a reader that parses the value and stores it in its member, so the
 * two forms share one field order and one set of keys. Spell sets have their own reader and
 * writer, used by the `loadouts` field, with an optional origin object. Any field a reader does
 * not see keeps the default of a fresh BuildInput.
 */
#include "engine/model/build_input.hpp"

#include <algorithm>
#include <array>
#include <bitset>

#include "engine/support/format.hpp"

namespace vaz {

namespace {

using FieldReader = Result<void> (*)(BuildInput&, const Json&, const JsonPlace&);

// One entry of the field table: the JSON key and the function that reads that key's value into the
// record, with any failure placed below the place it is given.
struct FieldSpec {
  std::string_view key;
  FieldReader read;
};

// These adapters give the generic nullable, list and map readers one concrete signature each, so
// they can be named as template arguments of read_field.
Result<std::optional<std::string>> read_opt_text(const Json& v, const JsonPlace& place) {
  return read_nullable(v, place, read_text);
}
Result<std::optional<int64_t>> read_opt_i64(const Json& v, const JsonPlace& place) {
  return read_nullable(v, place, read_i64);
}
Result<std::optional<uint32_t>> read_opt_u32(const Json& v, const JsonPlace& place) {
  return read_nullable(v, place, read_u32);
}
Result<std::vector<std::string>> read_texts(const Json& v, const JsonPlace& place) {
  return read_list(v, place, read_text);
}
Result<std::vector<int64_t>> read_ids(const Json& v, const JsonPlace& place) {
  return read_list(v, place, read_i64);
}
Result<std::map<std::string, int64_t>> read_slot_ids(const Json& v, const JsonPlace& place) {
  return read_text_map(v, place, read_i64);
}
Result<std::map<std::string, uint32_t>> read_slot_tiers(const Json& v, const JsonPlace& place) {
  return read_text_map(v, place, read_u32);
}
Result<std::map<int64_t, uint32_t>> read_id_tiers(const Json& v, const JsonPlace& place) {
  return read_int_map<int64_t>(v, place, read_i64_key, read_u32);
}
Result<std::map<uint32_t, int64_t>> read_book(const Json& v, const JsonPlace& place) {
  return read_int_map<uint32_t>(v, place, read_u32_key, read_i64);
}
Result<std::map<std::string, std::map<std::string, int64_t>>> read_augments(
    const Json& v, const JsonPlace& place) {
  return read_text_map(v, place, read_slot_ids);
}

// Instantiated once per table entry. It turns a member pointer and a reader into a plain function,
// so the table can hold every field behind the same pointer type.
template <auto Member, auto Read>
Result<void> read_field(BuildInput& b, const Json& v, const JsonPlace& place) {
  TRY(value, read_at(v, place, Read));
  b.*Member = std::move(value);
  return {};
}

// Declaration order of the record; also the positions of the array form.
constexpr std::array<FieldSpec, kBuildInputFieldCount> kFields{{
    {"name", read_field<&BuildInput::name, read_text>},
    {"level", read_field<&BuildInput::level, read_u32>},
    {"classes", read_field<&BuildInput::classes, read_texts>},
    {"race", read_field<&BuildInput::race, read_opt_text>},
    {"equipment", read_field<&BuildInput::equipment, read_slot_ids>},
    {"enabled_eras", read_field<&BuildInput::enabled_eras, read_texts>},
    {"pet_equipment", read_field<&BuildInput::pet_equipment, read_slot_ids>},
    {"equipment_tiers", read_field<&BuildInput::equipment_tiers, read_slot_tiers>},
    {"spell_tiers", read_field<&BuildInput::spell_tiers, read_id_tiers>},
    {"spellbook", read_field<&BuildInput::spellbook, read_book>},
    {"loadouts", read_field<&BuildInput::loadouts, read_spell_loadouts>},
    {"aa_mnemonic_retention", read_field<&BuildInput::aa_mnemonic_retention, read_u32>},
    {"aa_ranks", read_field<&BuildInput::aa_ranks, read_id_tiers>},
    {"aa_points_available", read_field<&BuildInput::aa_points_available, read_u32>},
    {"disabled_buffs", read_field<&BuildInput::disabled_buffs, read_texts>},
    {"strict_buffs", read_field<&BuildInput::strict_buffs, read_bool>},
    {"pet_summon_spell_id", read_field<&BuildInput::pet_summon_spell_id, read_opt_i64>},
    {"pet_summon_tier", read_field<&BuildInput::pet_summon_tier, read_u32>},
    {"bard_in_group", read_field<&BuildInput::bard_in_group, read_bool>},
    {"pet_slot_override", read_field<&BuildInput::pet_slot_override, read_opt_u32>},
    {"augments", read_field<&BuildInput::augments, read_augments>},
    {"stance", read_field<&BuildInput::stance, read_opt_text>},
    {"invocation", read_field<&BuildInput::invocation, read_opt_text>},
    {"external_buffs", read_field<&BuildInput::external_buffs, read_ids>},
    {"manual_buffs", read_field<&BuildInput::manual_buffs, read_ids>},
    {"other_buffs", read_field<&BuildInput::other_buffs, read_texts>},
    {"allow_over_cap", read_field<&BuildInput::allow_over_cap, read_bool>},
    {"disabled_lines", read_field<&BuildInput::disabled_lines, read_texts>},
}};

// Fields that must be present in the object form, in the order they are tested.
constexpr std::array<int, 4> kRequired{1, 2, 3, 5};
// Elements the array form must hold: 1 to 5 and 17.
constexpr size_t kMinArrayLength = 17;

Result<BuildInput> read_object(const Json& value, const JsonPlace& place) {
  BuildInput b;
  // Field numbers start at 1, so bit 0 is never set and the bitset holds one bit more than the
  // field count.
  std::bitset<kBuildInputFieldCount + 1> seen;
  for (const auto& [key, member] : value.items()) {
    const auto field = build_input_field(key);
    // Keys that name no field are skipped without error.
    if (!field) continue;
    // This only fires when the parsed object keeps both copies of a repeated key.
    if (seen[*field]) return place.fail(format("duplicate field `{}`", key));
    seen[*field] = true;
    // The table index is the field number minus one.
    TRY_VOID(kFields[*field - 1].read(b, member, place.member(key)));
  }
  // Required fields are checked only after every key has been read, so a bad value is reported
  // before a missing field. With both `level` and `classes` absent, the error names `level`,
  // because field 2 is tested before field 3.
  for (int field : kRequired) {
    if (!seen[field]) return place.fail(format("missing field `{}`", kFields[field - 1].key));
  }
  return b;
}

// An element is named by the field it holds, which says more than its position.
Result<BuildInput> read_array(const Json& value, const JsonPlace& place) {
  const size_t n = value.size();
  // The array may stop after any of its last eleven fields. For example, 17 elements fill `name`
  // through `pet_summon_spell_id`, and 20 elements stop after `pet_slot_override`, leaving
  // `augments` onward at their defaults.
  if (n < kMinArrayLength) {
    return place.fail(format("invalid length {}, expected struct BuildInput with 28 elements", n));
  }
  if (n > kBuildInputFieldCount) {
    return place.fail(format("invalid length {}, expected fewer elements in array", n));
  }
  BuildInput b;
  // Element i is read by table entry i, so the table's order is the array's order.
  for (size_t i = 0; i < n; ++i) {
    TRY_VOID(kFields[i].read(b, value[i], place.member(kFields[i].key)));
  }
  return b;
}

}  // namespace

// This is a linear search over the 28 keys, and the result is the position plus one, so `name`
// gives 1 and `disabled_lines` gives 28.
std::optional<int> build_input_field(std::string_view key) {
  for (size_t i = 0; i < kFields.size(); ++i) {
    if (kFields[i].key == key) return static_cast<int>(i + 1);
  }
  return std::nullopt;
}

Result<BuildInput> read_build_input(const Json& value, const JsonPlace& place) {
  // The form is chosen from the JSON type alone; a string, number or other type fails at `place`,
  // naming the expected struct.
  if (value.is_object()) return read_object(value, place);
  if (value.is_array()) return read_array(value, place);
  return place.fail(invalid_type(value, "struct BuildInput").error());
}

void write_json(JsonWriter& w, const BuildInput& b) {
  // The object form is always written, with all 28 keys in table order, so read_object sees every
  // field, including the required ones.
  w.begin_object();
  field(w, "name", b.name);
  field(w, "level", b.level);
  field(w, "classes", b.classes);
  field(w, "race", b.race);
  field(w, "equipment", b.equipment);
  field(w, "enabled_eras", b.enabled_eras);
  field(w, "pet_equipment", b.pet_equipment);
  field(w, "equipment_tiers", b.equipment_tiers);
  field(w, "spell_tiers", b.spell_tiers);
  field(w, "spellbook", b.spellbook);
  field(w, "loadouts", b.loadouts);
  field(w, "aa_mnemonic_retention", b.aa_mnemonic_retention);
  field(w, "aa_ranks", b.aa_ranks);
  field(w, "aa_points_available", b.aa_points_available);
  field(w, "disabled_buffs", b.disabled_buffs);
  field(w, "strict_buffs", b.strict_buffs);
  field(w, "pet_summon_spell_id", b.pet_summon_spell_id);
  field(w, "pet_summon_tier", b.pet_summon_tier);
  field(w, "bard_in_group", b.bard_in_group);
  field(w, "pet_slot_override", b.pet_slot_override);
  field(w, "augments", b.augments);
  field(w, "stance", b.stance);
  field(w, "invocation", b.invocation);
  field(w, "external_buffs", b.external_buffs);
  field(w, "manual_buffs", b.manual_buffs);
  field(w, "other_buffs", b.other_buffs);
  field(w, "allow_over_cap", b.allow_over_cap);
  field(w, "disabled_lines", b.disabled_lines);
  w.end_object();
}

namespace {

// A gem is a spell id, or null for an empty gem, so a gem list keeps its length and each gem's
// position.
Result<std::optional<int64_t>> read_gem(const Json& v, const JsonPlace& place) {
  return read_nullable(v, place, read_i64);
}

Result<std::vector<std::optional<int64_t>>> read_gems(const Json& v, const JsonPlace& place) {
  return read_list(v, place, read_gem);
}

constexpr std::array<std::string_view, 3> kOriginFields = {"file", "last_set", "gems"};

Result<void> read_origin_field(SpellSetOrigin& origin, std::size_t field, const Json& v,
                               const JsonPlace& place) {
  // The branch is chosen by the key's index in kOriginFields: 0 is `file`, 1 is `last_set`, and
  // any other index is read as `gems`.
  if (field == 0) {
    TRY(file, read_at(v, place, read_text));
    origin.file = std::move(file);
  } else if (field == 1) {
    TRY(last_set, read_at(v, place, read_u32));
    origin.last_set = last_set;
  } else {
    TRY(gems, read_gems(v, place));
    origin.gems = std::move(gems);
  }
  return {};
}

Result<SpellSetOrigin> read_origin(const Json& value, const JsonPlace& place) {
  // Unlike the build record, an origin is accepted only as an object and needs all three fields.
  // Unknown keys are skipped, and a missing field is reported in the order file, last_set, gems.
  if (!value.is_object()) return place.fail(invalid_type(value, "struct SpellSetOrigin").error());
  SpellSetOrigin origin;
  std::array<bool, kOriginFields.size()> seen{};
  for (const auto& [key, member] : value.items()) {
    const auto field = std::ranges::find(kOriginFields, key);
    if (field == kOriginFields.end()) continue;
    const auto index = static_cast<std::size_t>(field - kOriginFields.begin());
    if (seen[index]) return place.fail(format("duplicate field `{}`", key));
    seen[index] = true;
    TRY_VOID(read_origin_field(origin, index, member, place.member(key)));
  }
  for (std::size_t i = 0; i < kOriginFields.size(); ++i) {
    if (!seen[i]) return place.fail(format("missing field `{}`", kOriginFields[i]));
  }
  return origin;
}

}  // namespace

Result<SpellLoadout> read_spell_loadout(const Json& value, const JsonPlace& place) {
  SpellLoadout set;
  // The array form is exactly [name, slots] and cannot carry an origin; its errors are placed by
  // element index rather than by key.
  if (value.is_array()) {
    if (value.size() != 2) {
      return place.fail(
          format("invalid length {}, expected struct SpellLoadout with 2 elements", value.size()));
    }
    TRY(name, read_at(value[0], place.element(0), read_text));
    TRY(slots, read_gems(value[1], place.element(1)));
    return SpellLoadout{std::move(name), std::move(slots)};
  }
  if (!value.is_object()) return place.fail(invalid_type(value, "struct SpellLoadout").error());
  // In the object form `name` and `slots` are required and `read_from` is optional. Other keys are
  // ignored.
  bool has_name = false, has_slots = false, has_origin = false;
  for (const auto& [key, member] : value.items()) {
    if (key == "name") {
      if (has_name) return place.fail("duplicate field `name`");
      has_name = true;
      TRY(name, read_at(member, place.member(key), read_text));
      set.name = std::move(name);
    } else if (key == "slots") {
      if (has_slots) return place.fail("duplicate field `slots`");
      has_slots = true;
      TRY(slots, read_gems(member, place.member(key)));
      set.slots = std::move(slots);
    } else if (key == "read_from") {
      if (has_origin) return place.fail("duplicate field `read_from`");
      has_origin = true;
      // A null `read_from` yields an empty optional, leaving the set without an origin.
      TRY(origin, read_nullable(member, place.member(key), read_origin));
      set.read_from = std::move(origin);
    }
  }
  // A set lacking both fields reports `name`, since it is tested first.
  if (!has_name) return place.fail("missing field `name`");
  if (!has_slots) return place.fail("missing field `slots`");
  return set;
}

Result<std::vector<SpellLoadout>> read_spell_loadouts(const Json& value, const JsonPlace& place) {
  return read_list(value, place, read_spell_loadout);
}

void write_json(JsonWriter& w, const SpellLoadout& loadout) {
  w.begin_object();
  field(w, "name", loadout.name);
  field(w, "slots", loadout.slots);
  // A set the planner made has no origin, and its JSON stays as it always was.
  if (loadout.read_from) {
    // All three origin keys are written, because read_origin fails when any of them is missing.
    w.key("read_from");
    w.begin_object();
    field(w, "file", loadout.read_from->file);
    field(w, "last_set", loadout.read_from->last_set);
    field(w, "gems", loadout.read_from->gems);
    w.end_object();
  }
  w.end_object();
}

}  // namespace vaz
