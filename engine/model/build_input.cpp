#include "engine/model/build_input.hpp"

#include <array>
#include <bitset>

#include "engine/support/format.hpp"

namespace vaz {

namespace {

using FieldReader = Result<void> (*)(BuildInput&, const Json&);

struct FieldSpec {
  std::string_view key;
  FieldReader read;
};

template <auto Member, class Read>
Result<void> assign(BuildInput& b, const Json& v, Read read) {
  TRY(value, read(v));
  b.*Member = std::move(value);
  return {};
}

Result<std::optional<std::string>> read_opt_text(const Json& v) {
  return read_nullable(v, read_text);
}
Result<std::optional<int64_t>> read_opt_i64(const Json& v) {
  return read_nullable(v, read_i64);
}
Result<std::optional<uint32_t>> read_opt_u32(const Json& v) {
  return read_nullable(v, read_u32);
}
Result<std::vector<std::string>> read_texts(const Json& v) {
  return read_list(v, read_text);
}
Result<std::vector<int64_t>> read_ids(const Json& v) {
  return read_list(v, read_i64);
}
Result<std::map<std::string, int64_t>> read_slot_ids(const Json& v) {
  return read_text_map(v, read_i64);
}
Result<std::map<std::string, uint32_t>> read_slot_tiers(const Json& v) {
  return read_text_map(v, read_u32);
}
Result<std::map<int64_t, uint32_t>> read_id_tiers(const Json& v) {
  return read_int_map<int64_t>(v, read_i64_key, read_u32);
}
Result<std::map<uint32_t, int64_t>> read_book(const Json& v) {
  return read_int_map<uint32_t>(v, read_u32_key, read_i64);
}
Result<std::map<std::string, std::map<std::string, int64_t>>> read_augments(const Json& v) {
  return read_text_map(v, read_slot_ids);
}

// Declaration order of the record; also the positions of the array form.
constexpr std::array<FieldSpec, kBuildInputFieldCount> kFields{{
    {"name",
     [](BuildInput& b, const Json& v) { return assign<&BuildInput::name>(b, v, read_text); }},
    {"level",
     [](BuildInput& b, const Json& v) { return assign<&BuildInput::level>(b, v, read_u32); }},
    {"classes",
     [](BuildInput& b, const Json& v) { return assign<&BuildInput::classes>(b, v, read_texts); }},
    {"race",
     [](BuildInput& b, const Json& v) { return assign<&BuildInput::race>(b, v, read_opt_text); }},
    {"equipment",
     [](BuildInput& b, const Json& v) {
       return assign<&BuildInput::equipment>(b, v, read_slot_ids);
     }},
    {"enabled_eras",
     [](BuildInput& b, const Json& v) {
       return assign<&BuildInput::enabled_eras>(b, v, read_texts);
     }},
    {"pet_equipment",
     [](BuildInput& b, const Json& v) {
       return assign<&BuildInput::pet_equipment>(b, v, read_slot_ids);
     }},
    {"equipment_tiers",
     [](BuildInput& b, const Json& v) {
       return assign<&BuildInput::equipment_tiers>(b, v, read_slot_tiers);
     }},
    {"spell_tiers",
     [](BuildInput& b, const Json& v) {
       return assign<&BuildInput::spell_tiers>(b, v, read_id_tiers);
     }},
    {"spellbook",
     [](BuildInput& b, const Json& v) { return assign<&BuildInput::spellbook>(b, v, read_book); }},
    {"loadouts",
     [](BuildInput& b, const Json& v) {
       return assign<&BuildInput::loadouts>(b, v, read_spell_loadouts);
     }},
    {"aa_mnemonic_retention",
     [](BuildInput& b, const Json& v) {
       return assign<&BuildInput::aa_mnemonic_retention>(b, v, read_u32);
     }},
    {"aa_ranks", [](BuildInput& b,
                    const Json& v) { return assign<&BuildInput::aa_ranks>(b, v, read_id_tiers); }},
    {"aa_points_available",
     [](BuildInput& b, const Json& v) {
       return assign<&BuildInput::aa_points_available>(b, v, read_u32);
     }},
    {"disabled_buffs",
     [](BuildInput& b, const Json& v) {
       return assign<&BuildInput::disabled_buffs>(b, v, read_texts);
     }},
    {"strict_buffs",
     [](BuildInput& b, const Json& v) {
       return assign<&BuildInput::strict_buffs>(b, v, read_bool);
     }},
    {"pet_summon_spell_id",
     [](BuildInput& b, const Json& v) {
       return assign<&BuildInput::pet_summon_spell_id>(b, v, read_opt_i64);
     }},
    {"pet_summon_tier",
     [](BuildInput& b, const Json& v) {
       return assign<&BuildInput::pet_summon_tier>(b, v, read_u32);
     }},
    {"bard_in_group",
     [](BuildInput& b, const Json& v) {
       return assign<&BuildInput::bard_in_group>(b, v, read_bool);
     }},
    {"pet_slot_override",
     [](BuildInput& b, const Json& v) {
       return assign<&BuildInput::pet_slot_override>(b, v, read_opt_u32);
     }},
    {"augments", [](BuildInput& b,
                    const Json& v) { return assign<&BuildInput::augments>(b, v, read_augments); }},
    {"stance",
     [](BuildInput& b, const Json& v) { return assign<&BuildInput::stance>(b, v, read_opt_text); }},
    {"invocation",
     [](BuildInput& b, const Json& v) {
       return assign<&BuildInput::invocation>(b, v, read_opt_text);
     }},
    {"external_buffs",
     [](BuildInput& b, const Json& v) {
       return assign<&BuildInput::external_buffs>(b, v, read_ids);
     }},
    {"manual_buffs",
     [](BuildInput& b, const Json& v) {
       return assign<&BuildInput::manual_buffs>(b, v, read_ids);
     }},
    {"other_buffs",
     [](BuildInput& b, const Json& v) {
       return assign<&BuildInput::other_buffs>(b, v, read_texts);
     }},
    {"allow_over_cap",
     [](BuildInput& b, const Json& v) {
       return assign<&BuildInput::allow_over_cap>(b, v, read_bool);
     }},
    {"disabled_lines",
     [](BuildInput& b, const Json& v) {
       return assign<&BuildInput::disabled_lines>(b, v, read_texts);
     }},
}};

// Fields that must be present in the object form, in the order they are tested.
constexpr std::array<int, 4> kRequired{1, 2, 3, 5};
// Elements the array form must hold: 1 to 5 and 17.
constexpr size_t kMinArrayLength = 17;

Result<BuildInput> read_object(const Json& value) {
  BuildInput b;
  std::bitset<kBuildInputFieldCount + 1> seen;
  for (const auto& [key, member] : value.items()) {
    const auto field = build_input_field(key);
    if (!field) continue;
    if (seen[*field]) return fail(format("duplicate field `{}`", key));
    seen[*field] = true;
    TRY_VOID(kFields[*field - 1].read(b, member));
  }
  for (int field : kRequired) {
    if (!seen[field]) return fail(format("missing field `{}`", kFields[field - 1].key));
  }
  return b;
}

Result<BuildInput> read_array(const Json& value) {
  const size_t n = value.size();
  if (n < kMinArrayLength) {
    return fail(format("invalid length {}, expected struct BuildInput with 28 elements", n));
  }
  if (n > kBuildInputFieldCount)
    return fail(format("invalid length {}, expected fewer elements in array", n));
  BuildInput b;
  for (size_t i = 0; i < n; ++i) {
    TRY_VOID(kFields[i].read(b, value[i]));
  }
  return b;
}

}  // namespace

std::optional<int> build_input_field(std::string_view key) {
  for (size_t i = 0; i < kFields.size(); ++i) {
    if (kFields[i].key == key) return static_cast<int>(i + 1);
  }
  return std::nullopt;
}

Result<BuildInput> read_build_input(const Json& value) {
  if (value.is_object()) return read_object(value);
  if (value.is_array()) return read_array(value);
  return invalid_type(value, "struct BuildInput");
}

void write_json(JsonWriter& w, const BuildInput& b) {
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

Result<std::vector<std::optional<int64_t>>> read_gems(const Json& v) {
  return read_list(v, [](const Json& e) { return read_nullable(e, read_i64); });
}

}  // namespace

Result<SpellLoadout> read_spell_loadout(const Json& value) {
  SpellLoadout set;
  if (value.is_array()) {
    if (value.size() != 2) {
      return fail(
          format("invalid length {}, expected struct SpellLoadout with 2 elements", value.size()));
    }
    TRY(name, read_text(value[0]));
    TRY(slots, read_gems(value[1]));
    return SpellLoadout{std::move(name), std::move(slots)};
  }
  if (!value.is_object()) return invalid_type(value, "struct SpellLoadout");
  bool has_name = false, has_slots = false;
  for (const auto& [key, member] : value.items()) {
    if (key == "name") {
      if (has_name) return fail("duplicate field `name`");
      has_name = true;
      TRY(name, read_text(member));
      set.name = std::move(name);
    } else if (key == "slots") {
      if (has_slots) return fail("duplicate field `slots`");
      has_slots = true;
      TRY(slots, read_gems(member));
      set.slots = std::move(slots);
    }
  }
  if (!has_name) return fail("missing field `name`");
  if (!has_slots) return fail("missing field `slots`");
  return set;
}

Result<std::vector<SpellLoadout>> read_spell_loadouts(const Json& value) {
  return read_list(value, read_spell_loadout);
}

void write_json(JsonWriter& w, const SpellLoadout& loadout) {
  w.begin_object();
  field(w, "name", loadout.name);
  field(w, "slots", loadout.slots);
  w.end_object();
}

}  // namespace vaz
