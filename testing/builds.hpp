#pragma once
// Builds made from whatever game data is loaded, for the benchmarks and for the recorded answers:
// gear picked slot by slot, a spell book of the classes' own spells, and buff choices taken at
// fixed strides through the buff lines, so that the same data always gives the same builds.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/model/build_input.hpp"
#include "engine/model/game_data.hpp"
#include "engine/model/slots.hpp"
#include "engine/model/vocabulary.hpp"
#include "engine/resolve/classes_and_gear.hpp"

namespace vaz::bench {

struct BuildShape {
  std::vector<std::string> classes;
  uint32_t level = 60;
};

inline bool fits(const Item& item, std::string_view slot) {
  const auto group = slot_group(slot);
  return std::ranges::find(item.slots, group) != item.slots.end();
}

// The n-th item (in page-id order, skipping `used`) that fits the slot and that `ok` accepts.
template <class Ok>
std::optional<int64_t> pick_item(const GameData& data, std::string_view slot,
                                 std::set<int64_t>& used, std::size_t n, Ok ok) {
  for (const auto& [pageid, item] : data.items) {
    if (used.contains(pageid) || !fits(item, slot) || !ok(item)) continue;
    if (n-- > 0) continue;
    used.insert(pageid);
    return pageid;
  }
  return std::nullopt;
}

inline void add_gear(const GameData& data, const BuildShape& shape, BuildInput& b) {
  std::set<int64_t> used;
  for (std::size_t i = 0; i < SLOT_ORDER.size(); ++i) {
    const std::string slot(SLOT_ORDER[i]);
    const auto id = pick_item(data, slot, used, i * 7, [&](const Item& it) {
      return classes_can_use(it.classes, shape.classes) &&
             it.required_level.value_or(0) <= shape.level;
    });
    if (!id) continue;
    b.equipment[slot] = *id;
    b.equipment_tiers[slot] = static_cast<uint32_t>(i % 11);
  }
  const auto& keys = pet_slot_keys();
  for (std::size_t i = 0; i < 12 && i < keys.size(); ++i) {
    const std::string_view slot = std::string_view(keys[i]).substr(PET_SLOT_PREFIX.size());
    if (const auto id = pick_item(data, slot, used, i, [](const Item&) { return true; })) {
      b.pet_equipment[keys[i]] = *id;
    }
  }
}

inline void add_augments(const GameData& data, BuildInput& b, std::size_t count) {
  const std::vector<std::string> slots{"HEAD", "CHEST", "PRIMARY", "LEGS", "FEET", "HANDS", "BACK"};
  std::size_t done = 0;
  for (const auto& [pageid, effects] : data.item_effects) {
    if (done == count) break;
    if (effects.empty() || !data.items.contains(pageid)) continue;
    b.augments[slots[done % slots.size()]][effects.front().activation_type] = pageid;
    ++done;
  }
}

// Spells a build class gets by the build's level: for the book, the tiers and the pet.
inline std::vector<int64_t> own_spells(const GameData& data, const BuildShape& shape) {
  std::vector<int64_t> out;
  for (const auto& [spell, levels] : data.spell_class_levels) {
    for (const auto& code : shape.classes) {
      const auto it = levels.find(code);
      if (it != levels.end() && it->second <= shape.level) {
        out.push_back(spell);
        break;
      }
    }
  }
  return out;
}

struct Members {
  std::vector<int64_t> spells;          // every spell member
  std::vector<int64_t> combinations;    // spells sitting in two or more lines
  std::vector<std::string> item_names;  // item members, by their shown names
};

inline Members buff_members(const GameData& data) {
  Members m;
  for (const auto& line : data.buff_lines) {
    for (const auto& member : line.members) {
      if (member.source_kind != "SPELL" && member.member_name_raw) {
        m.item_names.push_back(*member.member_name_raw);
      }
      if (!member.spell_id) continue;
      m.spells.push_back(*member.spell_id);
      if (data.spell_buff_lines.contains(*member.spell_id))
        m.combinations.push_back(*member.spell_id);
    }
  }
  return m;
}

template <class T>
std::vector<T> every_nth(const std::vector<T>& from, std::size_t step, std::size_t count) {
  std::vector<T> out;
  for (std::size_t i = 0; i < from.size() && out.size() < count; i += step) out.push_back(from[i]);
  return out;
}

inline BuildInput base_build(const GameData& data, const BuildShape& shape, std::string name) {
  BuildInput b;
  b.name = std::move(name);
  b.level = shape.level;
  b.classes = shape.classes;
  b.race = data.race_base_stats.empty() ? std::nullopt
                                        : std::optional(data.race_base_stats.begin()->first);
  add_gear(data, shape, b);
  const auto spells = own_spells(data, shape);
  const auto book = every_nth(spells, std::max<std::size_t>(1, spells.size() / 150), 150);
  for (std::size_t i = 0; i < book.size(); ++i) b.spellbook[static_cast<uint32_t>(i)] = book[i];
  for (std::size_t i = 0; i < book.size(); i += 8) b.spell_tiers[book[i]] = 1 + i % 10;
  for (const auto& [spell, summon] : data.pet_summons) {
    if (std::ranges::find(spells, spell) != spells.end()) {
      b.pet_summon_spell_id = spell;
      break;
    }
  }
  b.pet_summon_tier = 3;
  b.pet_slot_override = 12;
  for (std::size_t i = 0; i < data.aas.size() && i < 40; i += 4) b.aa_ranks[data.aas[i].id] = 2;
  b.aa_points_available = 100;
  return b;
}

inline BuildInput typical_build(const GameData& data, const BuildShape& shape) {
  BuildInput b = base_build(data, shape, "typical");
  add_augments(data, b, 5);
  const Members m = buff_members(data);
  b.other_buffs = every_nth(m.item_names, 97, 6);
  b.external_buffs = every_nth(m.spells, 211, 10);
  b.manual_buffs = every_nth(m.spells, 499, 5);
  return b;
}

// How densely a strict build picks its buff choices: every `step`-th member, at most `count`.
struct Stride {
  std::size_t step = 1, count = 0;
};

struct StrictBuffChoices {
  Stride other, external, manual, combinations, disabled;
  std::size_t line_step = 1;  // every line_step-th buff line is switched off
};

// Many buffs of every kind, strict item buffs, a bard in the group and some lines switched off.
inline BuildInput strict_build(const GameData& data, const BuildShape& shape, std::string name,
                               const StrictBuffChoices& choices) {
  BuildInput b = base_build(data, shape, std::move(name));
  add_augments(data, b, 7);
  const Members m = buff_members(data);
  const auto pick = [](const auto& from, Stride s) { return every_nth(from, s.step, s.count); };
  b.strict_buffs = true;
  b.bard_in_group = true;
  b.other_buffs = pick(m.item_names, choices.other);
  b.external_buffs = pick(m.spells, choices.external);
  b.manual_buffs = pick(m.spells, choices.manual);
  const auto combos = pick(m.combinations, choices.combinations);
  b.manual_buffs.insert(b.manual_buffs.end(), combos.begin(), combos.end());
  b.disabled_buffs = pick(m.item_names, choices.disabled);
  for (std::size_t i = 0; i < data.buff_lines.size(); i += choices.line_step) {
    b.disabled_lines.push_back(data.buff_lines[i].name);
  }
  return b;
}

inline BuildInput heavy_build(const GameData& data, const BuildShape& shape) {
  return strict_build(data, shape, "heavy",
                      {.other = {13, 150},
                       .external = {17, 400},
                       .manual = {29, 300},
                       .combinations = {7, 300},
                       .disabled = {101, 20},
                       .line_step = 150});
}

// On a small world the heavy strides pass over most members: the same kinds of choice, denser.
inline BuildInput dense_build(const GameData& data, const BuildShape& shape) {
  return strict_build(data, shape, "dense",
                      {.other = {2, 400},
                       .external = {3, 400},
                       .manual = {2, 400},
                       .combinations = {1, 0},
                       .disabled = {5, 40},
                       .line_step = 7});
}

}  // namespace vaz::bench
