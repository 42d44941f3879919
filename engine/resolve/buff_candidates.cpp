#include "engine/resolve/buff_candidates.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "engine/resolve/texts.hpp"
#include "engine/support/format.hpp"
#include "engine/support/saturate.hpp"
#include "engine/support/text.hpp"

namespace vaz {

namespace {

constexpr std::string_view kPetSeedCategory = "PET_SEED";
constexpr std::string_view kBardClass = "BRD";
constexpr uint32_t kMaxSpellTier = 10;
constexpr std::array<std::string_view, 4> kItemKinds{"PROC", "WORN", "CLICK", "CONSUMABLE"};

using ClassLevels = std::map<std::string, uint32_t>;

// Everything one member's candidate is worked out from.
struct MemberContext {
  const GameData& data;
  const CandidateInputs& in;
  const BuffLookup& lookup;
  const BuffLine& line;
};

bool line_selected(const BuffLine& line, bool pet_mode) {
  return (line.category == kPetSeedCategory) == pet_mode;
}

// The member's shown name, viewed where the game data holds it; only a made-up name is written,
// into `made`.
std::string_view candidate_name_view(const MemberContext& ctx, const BuffLineMember& member,
                                     std::string& made) {
  if (member.spell_id) {
    const auto name = ctx.data.spell_names.find(*member.spell_id);
    if (name != ctx.data.spell_names.end()) return name->second;
  }
  if (member.member_name_raw) return *member.member_name_raw;
  if (member.spell_id) {
    made = vaz::format(texts::kUnnamedSpell, *member.spell_id);
  } else {
    // Buffs are grouped by name across lines, so a nameless member is named after its own line.
    made = vaz::format(texts::kUnnamedMember, ctx.line.name);
  }
  return made;
}

std::string candidate_name(const MemberContext& ctx, const BuffLineMember& member) {
  std::string made;
  const std::string_view name = candidate_name_view(ctx, member, made);
  return name.data() == made.data() ? std::move(made) : std::string(name);
}

std::optional<double> candidate_value(const BuffLineMember& member, bool bard_in_group) {
  if (bard_in_group && member.value_max_instrument) return member.value_max_instrument;
  return member.value_base;
}

uint32_t stored_tier(const CandidateInputs& in, const std::optional<int64_t>& spell_id) {
  if (!spell_id) return 0;
  const auto tier = in.spell_tiers.find(*spell_id);
  return tier == in.spell_tiers.end() ? 0 : tier->second;
}

// At least one point per tier for any positive buff; larger buffs gain their percentage.
std::optional<double> with_tier_bonus(std::optional<double> value, uint32_t stored, double pct) {
  const uint32_t tier = std::min(stored, kMaxSpellTier);
  if (!value || tier == 0) return value;
  const int64_t rounded = sat_double_to_i64(std::round(*value));
  if (rounded <= 0) return value;
  const double scaled = static_cast<double>(rounded) * pct / 100.0;
  const int64_t bonus =
      std::max<int64_t>(tier, sat_double_to_i64(std::floor(static_cast<double>(tier) * scaled)));
  return *value + static_cast<double>(bonus);
}

bool is_item_kind(std::string_view kind) {
  return std::ranges::find(kItemKinds, kind) != kItemKinds.end();
}

bool is_active_class(const CandidateInputs& in, std::string_view code) {
  return std::ranges::find(in.active_classes, code) != in.active_classes.end();
}

bool scribed(const BuffLookup& lookup, int64_t spell_id) {
  return !lookup.strict || lookup.scribed_spell_ids.contains(spell_id);
}

// The active class that gets the spell earliest; the map's order settles equal levels.
const ClassLevels::value_type* best_class(const CandidateInputs& in, const ClassLevels& levels) {
  const ClassLevels::value_type* best = nullptr;
  for (const auto& entry : levels) {
    if (entry.second > in.level || !is_active_class(in, entry.first)) continue;
    if (!best || entry.second < best->second) best = &entry;
  }
  return best;
}

std::string joined_class_codes(const ClassLevels& levels) {
  std::string out;
  for (const auto& [code, level] : levels) {
    if (!out.empty()) out += ',';
    out += code;
  }
  return out;
}

void set_status(BuffCandidate& c, BuffStatus status, std::string why, std::string_view tag = {}) {
  c.status = status;
  c.why = std::move(why);
  c.source_tag = tag;
}

void place_item_kind(BuffCandidate& c, const BuffLineMember& member, const BuffLookup& lookup) {
  const std::string kind = ascii_lower(member.source_kind);
  if (lookup.strict && !equipped_name_match(member, lookup)) {
    set_status(c, BuffStatus::EXTERNAL, vaz::format(texts::kWhyKindItemNotEquipped, kind));
  } else {
    set_status(c, BuffStatus::ITEM, vaz::format(texts::kWhyKindItem, kind));
  }
}

// The three ways a spell reaches the build by casting; false when none applies.
bool place_cast(BuffCandidate& c, const MemberContext& ctx, const BuffLineMember& member,
                const ClassLevels& levels) {
  const int64_t spell_id = *member.spell_id;
  const uint32_t tier = stored_tier(ctx.in, member.spell_id);
  if (const auto* best = best_class(ctx.in, levels); best && scribed(ctx.lookup, spell_id)) {
    set_status(c, BuffStatus::SELF_CAST,
               tier == 0 ? vaz::format(texts::kWhyCastBy, best->first, best->second)
                         : vaz::format(texts::kWhyCastByTier, best->first, best->second, tier),
               texts::kTagAuto);
  } else if (member.is_self_only) {
    return false;
  } else if (ctx.lookup.external_buff_ids.contains(spell_id)) {
    set_status(c, BuffStatus::EXTERNAL_CAST, std::string(texts::kWhyExternalCast),
               texts::kTagExternal);
  } else if (const auto bard = levels.find(std::string(kBardClass));
             ctx.in.bard_in_group && bard != levels.end() && bard->second <= ctx.in.level) {
    set_status(c, BuffStatus::GROUP_BARD, vaz::format(texts::kWhyGroupBard, bard->second),
               texts::kTagBard);
  } else {
    return false;
  }
  c.value = with_tier_bonus(c.value, tier, ctx.in.tier_scaling_pct);
  return true;
}

void place_uncast(BuffCandidate& c, const MemberContext& ctx, const BuffLineMember& member,
                  const ClassLevels* levels) {
  if (member.source_items && !member.source_items->empty()) {
    if (!ctx.lookup.strict || equipped_name_match(member, ctx.lookup)) {
      set_status(c, BuffStatus::ITEM, std::string(texts::kWhyItemGranted));
    } else {
      set_status(c, BuffStatus::EXTERNAL, std::string(texts::kWhyGrantingItemNotEquipped));
    }
  } else if (levels) {
    const auto& text =
        scribed(ctx.lookup, *member.spell_id) ? texts::kWhyOnlyCastableBy : texts::kWhyNotScribed;
    set_status(c, BuffStatus::EXTERNAL,
               vaz::format(fmt::runtime(text), joined_class_codes(*levels)));
  } else {
    set_status(c, BuffStatus::UNKNOWN, std::string(texts::kWhyUnresolved));
  }
}

const ClassLevels* class_levels_of(const GameData& data, const BuffLineMember& member) {
  if (!member.spell_id) return nullptr;
  const auto levels = data.spell_class_levels.find(*member.spell_id);
  return levels == data.spell_class_levels.end() ? nullptr : &levels->second;
}

// Items are offered, not assumed: only the ones the user enabled as other buffs apply.
void tag_item(BuffCandidate& c, const BuffLookup& lookup) {
  if (c.status != BuffStatus::ITEM) return;
  if (lookup.other_buff_names.contains(ascii_lower(c.name))) {
    c.source_tag = texts::kTagOther;
  } else {
    c.why = vaz::format(texts::kWhyNotAutoApplied, c.why);
  }
}

BuffCandidate candidate_of(const MemberContext& ctx, const BuffLineMember& member) {
  BuffCandidate c;
  c.name = candidate_name(ctx, member);
  c.value = candidate_value(member, ctx.in.bard_in_group);
  c.self_only = member.is_self_only;
  c.group = member.is_group;
  c.source_kind = member.source_kind;
  c.spell_id = member.spell_id;
  const ClassLevels* levels = class_levels_of(ctx.data, member);
  if (is_item_kind(member.source_kind)) {
    place_item_kind(c, member, ctx.lookup);
  } else if (!levels || !place_cast(c, ctx, member, *levels)) {
    place_uncast(c, ctx, member, levels);
  }
  tag_item(c, ctx.lookup);
  return c;
}

bool usable(const BuffCandidate& c, const BuffLookup& lookup) {
  switch (c.status) {
    case BuffStatus::SELF_CAST:
    case BuffStatus::GROUP_BARD:
    case BuffStatus::EXTERNAL_CAST:
      break;
    case BuffStatus::ITEM:
      if (c.source_tag != texts::kTagOther) return false;
      break;
    default:
      return false;
  }
  return c.value && !lookup.disabled_buff_names.contains(c.name);
}

// Orders values with anything that is not a number below every number, so it never wins.
bool below(double a, double b) {
  if (std::isnan(a)) return !std::isnan(b);
  return !std::isnan(b) && a < b;
}

bool higher_value(const BuffCandidate& a, const BuffCandidate& b) {
  return below(*b.value, *a.value);
}

// Among manual picks the highest value wins, and of equal values the one listed last.
std::optional<BuffCandidate> manual_pick(const std::vector<BuffCandidate>& usable_list,
                                         const BuffLookup& lookup) {
  const BuffCandidate* pick = nullptr;
  for (const auto& c : usable_list) {
    if (!c.spell_id || !lookup.manual_buff_ids.contains(*c.spell_id)) continue;
    if (!pick || !below(*c.value, *pick->value)) pick = &c;
  }
  if (!pick) return std::nullopt;
  BuffCandidate chosen = *pick;
  chosen.source_tag = texts::kTagManual;
  chosen.why = vaz::format(texts::kWhyManualPick, chosen.why);
  return chosen;
}

std::vector<BuffCandidate> alternatives(const std::optional<BuffCandidate>& chosen,
                                        const std::vector<BuffCandidate>& usable_list) {
  if (!chosen || !chosen->spell_id) return usable_list;
  std::vector<BuffCandidate> out;
  for (const auto& c : usable_list) {
    if (c.spell_id != chosen->spell_id) out.push_back(c);
  }
  return out;
}

// Texts reused from member to member, so that ruling a member out allocates nothing.
struct Scratch {
  std::string made_name;
  std::string key;
};

bool in_other_buffs(const BuffLookup& lookup, std::string_view name, std::string& key) {
  if (lookup.other_buff_names.empty()) return false;
  key.assign(name);
  for (char& c : key) c = ascii_lower(c);
  return lookup.other_buff_names.contains(key);
}

bool disabled_name(const BuffLookup& lookup, std::string_view name, std::string& key) {
  if (lookup.disabled_buff_names.empty()) return false;
  key.assign(name);
  return lookup.disabled_buff_names.contains(key);
}

// place_cast's three ways, without their texts.
bool castable(const MemberContext& ctx, const BuffLineMember& member, const ClassLevels& levels) {
  if (best_class(ctx.in, levels) && scribed(ctx.lookup, *member.spell_id)) return true;
  if (member.is_self_only) return false;
  if (ctx.lookup.external_buff_ids.contains(*member.spell_id)) return true;
  if (!ctx.in.bard_in_group) return false;
  const auto bard = levels.find(std::string(kBardClass));
  return bard != levels.end() && bard->second <= ctx.in.level;
}

// Most members of a line can never be used by the build, and most of the work of a candidate is
// its texts, which only usable candidates show. This rules a member out cheaply: false means the
// full candidate would fail `usable`; true means it may pass and is worth building and testing.
bool worth_building(const MemberContext& ctx, const BuffLineMember& member, Scratch& scratch) {
  if (!candidate_value(member, ctx.in.bard_in_group)) return false;
  // An item source counts only as one of the user's other buffs; a cast needs no such pick.
  bool needs_other_pick = true;
  if (!is_item_kind(member.source_kind)) {
    const ClassLevels* levels = class_levels_of(ctx.data, member);
    if (levels && castable(ctx, member, *levels)) {
      needs_other_pick = false;
    } else if (!member.source_items || member.source_items->empty()) {
      return false;
    }
  }
  if (needs_other_pick && ctx.lookup.other_buff_names.empty()) return false;
  const std::string_view name = candidate_name_view(ctx, member, scratch.made_name);
  if (needs_other_pick && !in_other_buffs(ctx.lookup, name, scratch.key)) return false;
  return !disabled_name(ctx.lookup, name, scratch.key);
}

// The usable candidates of the line, best first; equal values keep member order.
std::vector<BuffCandidate> usable_list(const MemberContext& ctx) {
  std::vector<BuffCandidate> out;
  Scratch scratch;
  for (const auto& member : ctx.line.members) {
    if (!worth_building(ctx, member, scratch)) continue;
    BuffCandidate c = candidate_of(ctx, member);
    if (usable(c, ctx.lookup)) out.push_back(std::move(c));
  }
  std::ranges::stable_sort(out, higher_value);
  return out;
}

LineCandidates line_record(const GameData& data, const CandidateInputs& in,
                           const BuffLookup& lookup, const BuffLine& line) {
  const MemberContext ctx{data, in, lookup, line};
  LineCandidates record;
  record.usable = usable_list(ctx);
  BuffLineChoice& choice = record.choice;
  choice.line = line.name;
  choice.statistic = line.statistic;
  choice.effect_slot = line.effect_slot;
  choice.bard_layer = line.bard_layer;
  choice.n_members = line.members.size();
  choice.n_usable = record.usable.size();
  if (lookup.disabled_line_names.contains(line.name)) {
    choice.rejected_reason = std::string(texts::kLineTurnedOff);
  } else if (auto manual = manual_pick(record.usable, lookup)) {
    choice.chosen = std::move(manual);
  } else if (!record.usable.empty()) {
    choice.chosen = record.usable.front();
  }
  choice.alternatives = alternatives(choice.chosen, record.usable);
  return record;
}

}  // namespace

BuffCandidate make_buff_candidate(const GameData& data, const CandidateInputs& in,
                                  const BuffLookup& lookup, const BuffLine& line,
                                  const BuffLineMember& member) {
  return candidate_of(MemberContext{data, in, lookup, line}, member);
}

bool equipped_name_match(const BuffLineMember& member, const BuffLookup& lookup) {
  if (!member.source_items) return false;
  const std::string items = ascii_lower(*member.source_items);
  return std::ranges::any_of(lookup.equipped_item_names, [&](const std::string& name) {
    return items.find(name) != std::string::npos;
  });
}

std::vector<LineCandidates> collect_buff_candidates(const GameData& data, const CandidateInputs& in,
                                                    const BuffLookup& lookup) {
  std::vector<LineCandidates> records;
  for (const auto& line : data.buff_lines) {
    if (line_selected(line, in.pet_mode)) records.push_back(line_record(data, in, lookup, line));
  }
  return records;
}

}  // namespace vaz
