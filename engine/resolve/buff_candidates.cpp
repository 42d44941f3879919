#include "engine/resolve/buff_candidates.hpp"

#include <fmt/compile.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string_view>

#include "engine/model/tiers.hpp"
#include "engine/resolve/buff_member_sets.hpp"
#include "engine/resolve/resolve_index.hpp"
#include "engine/resolve/texts.hpp"
#include "engine/support/format.hpp"
#include "engine/support/saturate.hpp"
#include "engine/support/text.hpp"

namespace vaz {

namespace {

constexpr std::string_view kPetSeedCategory = "PET_SEED";
constexpr std::string_view kBardClass = "BRD";
constexpr std::array<std::string_view, 4> kItemKinds{"PROC", "WORN", "CLICK", "CONSUMABLE"};

using ClassLevels = std::span<const ClassLevel>;

// A member's spell as the game data knows it: its name and, when the spell has class-level data,
// its classes in class-code order.
struct MemberSpell {
  const std::string* name = nullptr;
  std::optional<ClassLevels> levels;
};

MemberSpell spell_of(const ResolveIndex& index, std::size_t member_at) {
  const MemberFacts& facts = index.members[member_at];
  MemberSpell spell;
  if (facts.spell_named) spell.name = &index.member_spell_names[member_at];
  if (facts.has_class_levels) {
    spell.levels =
        ClassLevels(index.class_levels).subspan(facts.first_class_level, facts.class_level_count);
  }
  return spell;
}

// Texts and lists reused from member to member and line to line, so that ruling a member out
// allocates nothing, and the strict item tests of the line, which the quick test and the
// candidate both ask for.
struct Scratch {
  std::string made_name;
  std::string key;
  std::vector<std::size_t> worth;  // member positions
  std::vector<std::pair<const BuffLineMember*, bool>> equipped;
};

// Everything one member's candidate is worked out from.
struct MemberContext {
  const GameData& data;
  const CandidateInputs& in;
  const BuffLookup& lookup;
  const BuffLine& line;
  const MemberSets& sets;
  Scratch& scratch;
};

// The strict item test (some equipped item's lower-cased name occurs in the member's
// source_items), remembered for the members of the line.
bool equipped(const MemberContext& ctx, const BuffLineMember& member) {
  auto& known = ctx.scratch.equipped;
  for (const auto& [tested, found] : known) {
    if (tested == &member) return found;
  }
  const bool found = member.source_items && ctx.sets.equipped.found_in(*member.source_items);
  known.emplace_back(&member, found);
  return found;
}

// The member's shown name, viewed where the game data holds it; only a made-up name is written,
// into `made`.
std::string_view candidate_name_view(const MemberContext& ctx, const BuffLineMember& member,
                                     const MemberSpell& spell, std::string& made) {
  if (spell.name) return *spell.name;
  if (member.member_name_raw) return *member.member_name_raw;
  if (member.spell_id) {
    made = vaz::format(texts::kUnnamedSpell, *member.spell_id);
  } else {
    // Buffs are grouped by name across lines, so a nameless member is named after its own line.
    made = vaz::format(texts::kUnnamedMember, ctx.line.name);
  }
  return made;
}

std::string candidate_name(const MemberContext& ctx, const BuffLineMember& member,
                           const MemberSpell& spell) {
  std::string made;
  const std::string_view name = candidate_name_view(ctx, member, spell, made);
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
  const uint32_t tier = std::min(stored, kMaxUpgradeTier);
  if (!value || tier == 0) return value;
  const int64_t rounded = sat_double_to_i64(std::round(*value));
  if (rounded <= 0) return value;
  const double scaled = static_cast<double>(rounded) * pct / 100.0;
  const int64_t bonus =
      std::max<int64_t>(tier, sat_double_to_i64(std::floor(static_cast<double>(tier) * scaled)));
  return *value + static_cast<double>(bonus);
}

bool scribed(const BuffLookup& lookup, int64_t spell_id) {
  return !lookup.strict || lookup.scribed_spell_ids.contains(spell_id);
}

bool is_active_class(const ActiveCodes& active, const ClassLevel& entry) {
  if (entry.packed_code != 0) {
    return std::ranges::find(active.packed, entry.packed_code) != active.packed.end();
  }
  return std::ranges::find(active.codes, entry.code) != active.codes.end();
}

// The active class that gets the spell earliest; class-code order settles equal levels.
const ClassLevel* best_class(const MemberContext& ctx, ClassLevels levels) {
  const ClassLevel* best = nullptr;
  for (const auto& entry : levels) {
    if (entry.level > ctx.in.level || (best && entry.level >= best->level)) continue;
    if (is_active_class(ctx.sets.active, entry)) best = &entry;
  }
  return best;
}

const ClassLevel* bard_level(ClassLevels levels) {
  constexpr uint64_t kBard = pack_class_code(kBardClass);
  const auto bard = std::ranges::find(levels, kBard, &ClassLevel::packed_code);
  return bard == levels.end() ? nullptr : &*bard;
}

std::string joined_class_codes(ClassLevels levels) {
  return join_texts(levels | std::views::transform(&ClassLevel::code), ",");
}

void set_status(BuffCandidate& c, BuffStatus status, std::string why, std::string_view tag = {}) {
  c.status = status;
  c.why = std::move(why);
  c.source_tag = tag;
}

void place_item_kind(BuffCandidate& c, const MemberContext& ctx, const BuffLineMember& member) {
  const std::string kind = ascii_lower(member.source_kind);
  if (ctx.lookup.strict && !equipped(ctx, member)) {
    set_status(c, BuffStatus::EXTERNAL,
               vaz::format(FMT_COMPILE(texts::kWhyKindItemNotEquipped), kind));
  } else {
    set_status(c, BuffStatus::ITEM, vaz::format(FMT_COMPILE(texts::kWhyKindItem), kind));
  }
}

// The three ways a spell reaches the build by casting; false when none applies.
bool place_cast(BuffCandidate& c, const MemberContext& ctx, const BuffLineMember& member,
                ClassLevels levels) {
  const int64_t spell_id = *member.spell_id;
  const uint32_t tier = stored_tier(ctx.in, member.spell_id);
  if (const auto* best = best_class(ctx, levels); best && scribed(ctx.lookup, spell_id)) {
    set_status(c, BuffStatus::SELF_CAST,
               tier == 0
                   ? vaz::format(FMT_COMPILE(texts::kWhyCastBy), best->code, best->level)
                   : vaz::format(FMT_COMPILE(texts::kWhyCastByTier), best->code, best->level, tier),
               texts::kTagAuto);
  } else if (member.is_self_only) {
    return false;
  } else if (ctx.lookup.external_buff_ids.contains(spell_id)) {
    set_status(c, BuffStatus::EXTERNAL_CAST, std::string(texts::kWhyExternalCast),
               texts::kTagExternal);
  } else if (const auto* bard = bard_level(levels);
             ctx.in.bard_in_group && bard && bard->level <= ctx.in.level) {
    set_status(c, BuffStatus::GROUP_BARD,
               vaz::format(FMT_COMPILE(texts::kWhyGroupBard), bard->level), texts::kTagBard);
  } else {
    return false;
  }
  c.value = with_tier_bonus(c.value, tier, ctx.in.tier_scaling_pct);
  return true;
}

void place_uncast(BuffCandidate& c, const MemberContext& ctx, const BuffLineMember& member,
                  const std::optional<ClassLevels>& levels) {
  if (member.source_items && !member.source_items->empty()) {
    if (!ctx.lookup.strict || equipped(ctx, member)) {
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

void lower_into(std::string& out, std::string_view text) {
  out.assign(text);
  for (char& c : out) c = ascii_lower(c);
}

bool in_other_buffs(const MemberSets& sets, std::string_view name, std::string& key) {
  if (sets.other_names.empty()) return false;
  lower_into(key, name);
  return sets.other_names.find(key) != nullptr;
}

// Items are offered, not assumed: only the ones the user enabled as other buffs apply.
void tag_item(BuffCandidate& c, const MemberContext& ctx) {
  if (c.status != BuffStatus::ITEM) return;
  if (in_other_buffs(ctx.sets, c.name, ctx.scratch.key)) {
    c.source_tag = texts::kTagOther;
  } else {
    c.why = vaz::format(FMT_COMPILE(texts::kWhyNotAutoApplied), c.why);
  }
}

BuffCandidate candidate_of(const MemberContext& ctx, const BuffLineMember& member,
                           const MemberSpell& spell) {
  BuffCandidate c;
  c.name = candidate_name(ctx, member, spell);
  c.value = candidate_value(member, ctx.in.bard_in_group);
  c.self_only = member.is_self_only;
  c.group = member.is_group;
  c.source_kind = member.source_kind;
  c.spell_id = member.spell_id;
  if (is_buff_item_kind(member.source_kind)) {
    place_item_kind(c, ctx, member);
  } else if (!spell.levels || !place_cast(c, ctx, member, *spell.levels)) {
    place_uncast(c, ctx, member, spell.levels);
  }
  tag_item(c, ctx);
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

// place_cast's three ways, without their texts.
bool castable(const MemberContext& ctx, const MemberFacts& facts, ClassLevels levels) {
  // Most spells are none of the active classes': their bits tell without a look at the levels.
  const bool active_class_listed = (facts.class_bits & ctx.sets.active.bits) != 0;
  if (active_class_listed && best_class(ctx, levels) &&
      (!ctx.lookup.strict || ctx.sets.scribed.contains(facts.spell_id))) {
    return true;
  }
  if (facts.self_only) return false;
  if (ctx.sets.external.contains(facts.spell_id)) return true;
  if (!ctx.in.bard_in_group) return false;
  const auto* bard = bard_level(levels);
  return bard && bard->level <= ctx.in.level;
}

// Most members of a line can never be used by the build, and most of the work of a candidate is
// its texts, which only usable candidates show. This rules a member out cheaply from its facts:
// false means the full candidate would fail `usable`; true means it may pass and is worth
// building and testing.
bool worth_building(const MemberContext& ctx, const BuffLineMember& member,
                    const MemberFacts& facts, const MemberSpell& spell) {
  const bool valued =
      facts.has_value_base || (ctx.in.bard_in_group && facts.has_value_max_instrument);
  if (!valued) return false;
  // An item source counts only as one of the user's other buffs; a cast needs no such pick.
  bool needs_other_pick = true;
  if (!facts.item_kind) {
    if (spell.levels && castable(ctx, facts, *spell.levels)) {
      needs_other_pick = false;
    } else if (!facts.has_source_items) {
      return false;
    }
  }
  const MemberSets& sets = ctx.sets;
  if (needs_other_pick && sets.other_names.empty()) return false;
  if (!needs_other_pick && sets.disabled_names.empty()) return true;
  // The name is read only when a set holds its hash.
  const auto name = [&] { return candidate_name_view(ctx, member, spell, ctx.scratch.made_name); };
  if (!facts.name_hashed) {
    if (needs_other_pick && !in_other_buffs(sets, name(), ctx.scratch.key)) return false;
    if (needs_other_pick && ctx.lookup.strict && !equipped(ctx, member)) return false;
    return sets.disabled_names.find(name()) == nullptr;
  }
  if (needs_other_pick) {
    const auto lowered = [&] {
      lower_into(ctx.scratch.key, name());
      return std::string_view(ctx.scratch.key);
    };
    if (!sets.other_names.find_hashed(facts.lowered_name_hash, lowered)) return false;
  }
  // In strict mode an item source needs its item equipped.
  if (needs_other_pick && ctx.lookup.strict && !equipped(ctx, member)) return false;
  return sets.disabled_names.empty() ||
         sets.disabled_names.find_hashed(facts.name_hash, name) == nullptr;
}

// Orders values with anything that is not a number below every number, so it never wins.
bool below(double a, double b) {
  if (std::isnan(a)) return !std::isnan(b);
  return !std::isnan(b) && a < b;
}

bool higher_value(const BuffCandidate& a, const BuffCandidate& b) {
  return below(*b.value, *a.value);
}

// Best first, equal values in member order. A line holds a handful of usable candidates, where
// moving each into place beats the buffer a stable sort allocates.
void sort_by_value(std::vector<BuffCandidate>& list) {
  constexpr std::size_t kInsertionSortMax = 16;
  if (list.size() > kInsertionSortMax) {
    std::ranges::stable_sort(list, higher_value);
    return;
  }
  for (auto next = list.begin() + (list.empty() ? 0 : 1); next != list.end(); ++next) {
    std::rotate(std::upper_bound(list.begin(), next, *next, higher_value), next, next + 1);
  }
}

// The usable candidates of the line, best first. `first_member` is the line's first entry in the
// index.
std::vector<BuffCandidate> usable_list(const MemberContext& ctx, const ResolveIndex& index,
                                       std::size_t first_member) {
  const auto& members = ctx.line.members;
  // The members worth building are found first, so the list is allocated once at its size.
  std::vector<std::size_t>& worth = ctx.scratch.worth;
  worth.clear();
  ctx.scratch.equipped.clear();
  for (std::size_t i = 0; i < members.size(); ++i) {
    const MemberSpell spell = spell_of(index, first_member + i);
    if (worth_building(ctx, members[i], index.members[first_member + i], spell)) {
      worth.push_back(i);
    }
  }
  std::vector<BuffCandidate> out;
  if (worth.empty()) return out;
  out.reserve(worth.size());
  for (const std::size_t i : worth) {
    BuffCandidate c = candidate_of(ctx, members[i], spell_of(index, first_member + i));
    if (usable(c, ctx.lookup)) out.push_back(std::move(c));
  }
  sort_by_value(out);
  return out;
}

// Among manual picks the highest value wins, and of equal values the one listed last.
const BuffCandidate* manual_pick(const std::vector<BuffCandidate>& usable_list,
                                 const MemberSets& sets) {
  const BuffCandidate* pick = nullptr;
  for (const auto& c : usable_list) {
    if (!c.spell_id || !sets.manual.contains(*c.spell_id)) continue;
    if (!pick || !below(*c.value, *pick->value)) pick = &c;
  }
  return pick;
}

void fill_line_record(BuffLineChoice& choice, const MemberContext& ctx, const ResolveIndex& index,
                      std::size_t first_member) {
  const BuffLine& line = ctx.line;
  choice.usable = usable_list(ctx, index, first_member);
  choice.line = line.name;
  choice.statistic = line.statistic;
  choice.effect_slot = line.effect_slot;
  choice.bard_layer = line.bard_layer;
  choice.n_members = line.members.size();
  choice.n_usable = choice.usable.size();
  if (!ctx.sets.disabled_lines.empty() && ctx.sets.disabled_lines.find(line.name)) {
    choice.rejected_reason = LineRejection::TURNED_OFF;
  } else if (const BuffCandidate* manual = manual_pick(choice.usable, ctx.sets)) {
    choice.chosen = manual;
    choice.chosen_manually = true;
  } else if (!choice.usable.empty()) {
    choice.chosen = &choice.usable.front();
  }
}

}  // namespace

BuffCandidate make_buff_candidate(const GameData& data, const CandidateInputs& in,
                                  const BuffLookup& lookup, const BuffLine& line,
                                  const BuffLineMember& member) {
  // One member on its own: its spell is read from the maps, not from an index.
  std::vector<ClassLevel> levels;
  MemberSpell spell;
  if (member.spell_id) {
    if (const auto name = data.spell_names.find(*member.spell_id); name != data.spell_names.end())
      spell.name = &name->second;
    if (const auto found = data.spell_class_levels.find(*member.spell_id);
        found != data.spell_class_levels.end()) {
      for (const auto& [code, level] : found->second) {
        levels.push_back({code, level, pack_class_code(code)});
      }
      spell.levels = ClassLevels(levels);
    }
  }
  const MemberSets sets = member_sets(in, lookup);
  Scratch scratch;
  return candidate_of(MemberContext{data, in, lookup, line, sets, scratch}, member, spell);
}

bool is_pet_seed_line(const BuffLine& line) {
  return line.category == kPetSeedCategory;
}

bool is_buff_item_kind(std::string_view source_kind) {
  return std::ranges::find(kItemKinds, source_kind) != kItemKinds.end();
}

std::vector<MemberRuling> rule_on_members(const GameData& data, const CandidateInputs& in,
                                          const BuffLookup& lookup) {
  std::optional<ResolveIndex> own;
  const ResolveIndex& index = resolve_index_of(data, own);
  const MemberSets sets = member_sets(in, lookup);
  Scratch scratch;
  std::vector<MemberRuling> out;
  for (std::size_t i = 0; i < data.buff_lines.size(); ++i) {
    if (index.line_pet_seed[i] != in.pet_mode) continue;
    const BuffLine& line = data.buff_lines[i];
    const MemberContext ctx{data, in, lookup, line, sets, scratch};
    scratch.equipped.clear();
    for (std::size_t m = 0; m < line.members.size(); ++m) {
      const std::size_t at = index.line_first_member[i] + m;
      const MemberSpell spell = spell_of(index, at);
      const bool quick = worth_building(ctx, line.members[m], index.members[at], spell);
      const bool full = usable(candidate_of(ctx, line.members[m], spell), lookup);
      out.push_back({quick, full});
    }
  }
  return out;
}

std::vector<BuffLineChoice> collect_buff_candidates(const GameData& data, const CandidateInputs& in,
                                                    const BuffLookup& lookup) {
  std::optional<ResolveIndex> own;
  const ResolveIndex& index = resolve_index_of(data, own);
  const MemberSets sets = member_sets(in, lookup);
  Scratch scratch;
  std::vector<BuffLineChoice> records;
  records.reserve(data.buff_lines.size());
  for (std::size_t i = 0; i < data.buff_lines.size(); ++i) {
    if (index.line_pet_seed[i] != in.pet_mode) continue;
    const BuffLine& line = data.buff_lines[i];
    const MemberContext ctx{data, in, lookup, line, sets, scratch};
    fill_line_record(records.emplace_back(), ctx, index, index.line_first_member[i]);
  }
  return records;
}

}  // namespace vaz
