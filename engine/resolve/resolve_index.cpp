/*
 * Flattens the game data into arrays a resolve searches: one fact record per buff-line member,
 * duration texts keyed by spell id, item class sets as bit masks, and the spells found in more
 * than one buff line. The duration entries point into the data's own texts, so the data has to
 * outlive the index. A frozen snapshot carries a slot in which its index is built once, on first
 * use, and shared; unfrozen data gets a fresh index per call.
 */
#include "engine/resolve/resolve_index.hpp"

#include <algorithm>
#include <map>
#include <string_view>

#include "engine/resolve/buff_candidates.hpp"
#include "engine/resolve/name_table.hpp"
#include "engine/support/text.hpp"

namespace vaz {

namespace {

constexpr std::string_view kEveryClass = "ALL";
constexpr std::size_t kMaskBits = 64;

std::size_t member_count(const GameData& data) {
  std::size_t count = 0;
  for (const auto& line : data.buff_lines) count += line.members.size();
  return count;
}

// Appends to the index's side arrays. The caller must already have pushed this member's empty
// entry onto member_spell_names, because the spell name is written into back(). The hashed name is
// the spell's name when the data has one, else the member's raw name, else nothing is hashed.
MemberFacts facts_of(const GameData& data, const BuffLineMember& member, ResolveIndex& index) {
  MemberFacts facts;
  facts.has_value_base = member.value_base.has_value();
  facts.has_value_max_instrument = member.value_max_instrument.has_value();
  facts.item_kind = is_buff_item_kind(member.source_kind);
  facts.has_source_items = member.source_items && !member.source_items->empty();
  facts.self_only = member.is_self_only;
  if (member.spell_id) {
    facts.has_spell = true;
    facts.spell_id = *member.spell_id;
    if (const auto name = data.spell_names.find(*member.spell_id); name != data.spell_names.end()) {
      facts.spell_named = true;
      index.member_spell_names.back() = name->second;
    }
  }
  const std::string* shown = facts.spell_named        ? &index.member_spell_names.back()
                             : member.member_name_raw ? &*member.member_name_raw
                                                      : nullptr;
  if (shown) {
    facts.name_hashed = true;
    facts.name_hash = NameTable<bool>::hash_of(*shown);
    facts.lowered_name_hash = NameTable<bool>::hash_of(ascii_lower(*shown));
  }
  if (!member.spell_id) return facts;
  const auto levels = data.spell_class_levels.find(*member.spell_id);
  if (levels == data.spell_class_levels.end()) return facts;
  facts.has_class_levels = true;
  // The member's class levels go to the end of the shared class_levels array; the facts keep only
  // the start and length of that run.
  facts.first_class_level = static_cast<uint32_t>(index.class_levels.size());
  facts.class_level_count = static_cast<uint32_t>(levels->second.size());
  for (const auto& [code, level] : levels->second) {
    index.class_levels.push_back({code, level, pack_class_code(code)});
    facts.class_bits |= class_code_bit(code);
  }
  return facts;
}

void index_members(const GameData& data, ResolveIndex& index) {
  const std::size_t count = member_count(data);
  index.line_first_member.reserve(data.buff_lines.size());
  index.line_pet_seed.reserve(data.buff_lines.size());
  index.members.reserve(count);
  index.member_spell_names.reserve(count);
  for (const auto& line : data.buff_lines) {
    // Line i owns the members from this offset up to the next line's offset.
    index.line_first_member.push_back(index.members.size());
    index.line_pet_seed.push_back(is_pet_seed_line(line));
    for (const auto& member : line.members) {
      index.member_spell_names.emplace_back();
      index.members.push_back(facts_of(data, member, index));
    }
  }
}

void index_durations(const GameData& data, ResolveIndex& index) {
  index.duration_spell_ids.reserve(data.spell_durations.size());
  index.durations.reserve(data.spell_durations.size());
  // duration_of binary-searches duration_spell_ids, so spell_durations must iterate in ascending
  // id order.
  for (const auto& [spell_id, text] : data.spell_durations) {
    index.duration_spell_ids.push_back(spell_id);
    index.durations.push_back(&text);
  }
}

// Leaves the index unmasked when the items name more codes than a mask has bits.
void index_item_classes(const GameData& data, ResolveIndex& index) {
  std::map<std::string, std::size_t> bits;  // upper-cased code -> bit
  std::map<uint64_t, uint64_t> masks;
  uint64_t items_for_all = 0;
  for (const auto& [pageid, item] : data.items) {
    // Only the exact text ALL marks an item for every class; such items are counted, not masked.
    if (std::ranges::find(item.classes, kEveryClass) != item.classes.end()) {
      ++items_for_all;
      continue;
    }
    uint64_t mask = 0;
    for (const auto& code : item.classes) {
      // Each distinct upper-cased code takes the next bit in first-seen order, because bits.size()
      // is read before the insert. An item for war and PAL gets WAR bit 0, PAL bit 1 and mask
      // 0b11; a later PAL-only item gets 0b10.
      const auto [entry, added] = bits.try_emplace(ascii_upper(code), bits.size());
      if (entry->second >= kMaskBits) return;
      mask |= uint64_t{1} << entry->second;
    }
    // Counts how many items share each exact class set; an item listing no codes falls under mask
    // 0.
    ++masks[mask];
  }
  index.item_class_codes.resize(bits.size());
  for (auto& [code, bit] : bits) index.item_class_codes[bit] = code;
  index.item_class_masks.assign(masks.begin(), masks.end());
  index.items_for_all = items_for_all;
  index.item_classes_masked = true;
}

void index_combinations(const GameData& data, ResolveIndex& index) {
  for (const auto& [spell_id, lines] : data.spell_buff_lines) {
    // Only spells that sit in at least two buff lines are kept; the buff stacking receives this
    // list.
    if (lines.size() >= 2) index.combination_spell_ids.push_back(spell_id);
  }
}

}  // namespace

ResolveIndex build_resolve_index(const GameData& data) {
  ResolveIndex index;
  index_members(data, index);
  index_durations(data, index);
  index_item_classes(data, index);
  index_combinations(data, index);
  return index;
}

GameDataPtr freeze_game_data(GameData data) {
  auto frozen = std::make_shared<GameData>(std::move(data));
  frozen->resolve_index.state_ = std::make_shared<ResolveIndexSlot::State>();
  return frozen;
}

const ResolveIndex* frozen_resolve_index(const GameData& data) {
  const auto& state = data.resolve_index.state_;
  if (!state) return nullptr;
  // call_once makes concurrent first callers build the index once; the others wait and then read
  // the same pointer.
  std::call_once(state->built, [&] {
    state->index = std::make_unique<const ResolveIndex>(build_resolve_index(data));
  });
  return state->index.get();
}

const ResolveIndex& resolve_index_of(const GameData& data, std::optional<ResolveIndex>& own) {
  if (const ResolveIndex* index = frozen_resolve_index(data)) return *index;
  // The reference points into `own`, so it stays valid only while the caller's optional lives and
  // is not reset.
  return own.emplace(build_resolve_index(data));
}

const std::string* duration_of(const ResolveIndex& index, int64_t spell_id) {
  const auto found = std::ranges::lower_bound(index.duration_spell_ids, spell_id);
  // An absent id lands on a larger id or on the end, and both give null.
  if (found == index.duration_spell_ids.end() || *found != spell_id) return nullptr;
  return index.durations[static_cast<std::size_t>(found - index.duration_spell_ids.begin())];
}

}  // namespace vaz
