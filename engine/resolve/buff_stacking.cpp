#include "engine/resolve/buff_stacking.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <span>
#include <string_view>
#include <unordered_map>

#include "engine/model/buff_plan_texts.hpp"
#include "engine/resolve/id_set.hpp"
#include "engine/resolve/name_table.hpp"

namespace vaz {

namespace {

// Buffs the user asked for by hand keep their slot while any automatic buff can go instead.
constexpr std::array<std::string_view, 3> kProtectedTags{"OTHER", "EXTERNAL", "MANUAL"};

using SpellLines = FlatMap<int64_t, std::vector<std::string>>;

struct Combination {
  int64_t spell_id = 0;
  const BuffCandidate* named_by = nullptr;  // its chosen buff in the first line choosing it
  double total = 0;
};

// Where stacking finds a line by its name: the usable list it reads (that of the last line of the
// name) and the plan line it changes (the first of the name).
struct NamedLine {
  size_t usable = 0;
  size_t first = 0;
};

// The plan being settled, with the indexes that spare a walk over every line per combination.
// Names are views of the plan's own line names, which stay put while stacking runs.
struct Stacking {
  explicit Stacking(std::span<const int64_t> combinations) : combination_ids(combinations) {}

  BuffPlan plan;
  IdSet combination_ids;  // the spells sitting in two or more lines
  NameTable<NamedLine> by_name{0};
  // combination spell id -> the plan lines whose chosen buff it is, ascending
  std::unordered_map<int64_t, std::vector<size_t>> chosen_in;
  std::set<int64_t> dropped;
};

void index_names(Stacking& s) {
  s.by_name = NameTable<NamedLine>(s.plan.lines.size());
  for (size_t i = 0; i < s.plan.lines.size(); ++i) {
    bool added = false;
    s.by_name.find_or_add(s.plan.lines[i].line, NamedLine{i, i}, added).usable = i;
  }
}

// Every change of a line's chosen buff goes through here, so the combination index stays true.
void set_chosen(Stacking& s, size_t index, const BuffCandidate* c) {
  BuffLineChoice& line = s.plan.lines[index];
  const BuffCandidate*& chosen = line.chosen;
  if (chosen && chosen->spell_id) {
    if (const auto found = s.chosen_in.find(*chosen->spell_id); found != s.chosen_in.end()) {
      auto& lines = found->second;
      const auto at = std::ranges::lower_bound(lines, index);
      if (at != lines.end() && *at == index) lines.erase(at);
    }
  }
  chosen = c;
  line.chosen_manually = false;
  if (!c) return;
  if (c->spell_id && s.combination_ids.contains(*c->spell_id)) {
    auto& lines = s.chosen_in[*c->spell_id];
    lines.insert(std::ranges::lower_bound(lines, index), index);
  }
}

// Buffs count by their magnitude: a negative buff fills its line as much as a positive one.
double magnitude(const BuffCandidate* c) {
  return c && c->value ? std::fabs(*c->value) : 0.0;
}

// Anything that is not a number sorts below every number.
bool below(double a, double b) {
  if (std::isnan(a)) return !std::isnan(b);
  return !std::isnan(b) && a < b;
}

const std::vector<BuffCandidate>* usable_of(const Stacking& s, std::string_view line) {
  const NamedLine* found = s.by_name.find(line);
  return found ? &s.plan.lines[found->usable].usable : nullptr;
}

template <class Pred>
const BuffCandidate* first_usable(const Stacking& s, std::string_view line, Pred pred) {
  const auto* list = usable_of(s, line);
  if (!list) return nullptr;
  const auto found = std::ranges::find_if(*list, pred);
  return found == list->end() ? nullptr : &*found;
}

const BuffCandidate* first_of_spell(const Stacking& s, std::string_view line, int64_t spell_id) {
  return first_usable(s, line, [&](const BuffCandidate& c) { return c.spell_id == spell_id; });
}

// The best candidate of the line that is neither this combination nor one already dropped.
const BuffCandidate* first_other(const Stacking& s, std::string_view line, int64_t spell_id) {
  return first_usable(s, line, [&](const BuffCandidate& c) {
    return !c.spell_id || (*c.spell_id != spell_id && !s.dropped.contains(*c.spell_id));
  });
}

// The combinations chosen somewhere, strongest first; also notes the lines each is chosen in.
std::vector<Combination> combinations(Stacking& s) {
  std::map<int64_t, Combination> by_spell;
  for (size_t i = 0; i < s.plan.lines.size(); ++i) {
    const auto& line = s.plan.lines[i];
    if (!line.chosen || !line.chosen->spell_id) continue;
    const int64_t spell_id = *line.chosen->spell_id;
    if (!s.combination_ids.contains(spell_id)) continue;
    auto [entry, added] = by_spell.try_emplace(spell_id, Combination{spell_id, line.chosen, 0});
    entry->second.total += magnitude(line.chosen);
    s.chosen_in[spell_id].push_back(i);
  }
  std::vector<Combination> out;
  for (auto& [spell_id, combo] : by_spell) out.push_back(std::move(combo));
  // by_spell already lists equal totals by ascending spell id
  std::ranges::stable_sort(
      out, [](const Combination& a, const Combination& b) { return below(b.total, a.total); });
  return out;
}

bool chosen_somewhere(const Stacking& s, int64_t spell_id) {
  const auto found = s.chosen_in.find(spell_id);
  return found != s.chosen_in.end() && !found->second.empty();
}

void accept(Stacking& s, const Combination& combo, const std::vector<std::string>& names) {
  if (!chosen_somewhere(s, combo.spell_id)) return;
  for (const auto& name : names) {
    const NamedLine* named = s.by_name.find(name);
    if (!named) continue;
    BuffLineChoice& line = s.plan.lines[named->first];
    if (!line.chosen || line.chosen->spell_id == combo.spell_id) continue;
    const BuffCandidate* pushed_out = line.chosen;
    s.plan.rejected.push_back({.buff = pushed_out,
                               .line = name,
                               .reason = BuffRejection::BLOCKED_BY_COMBINATION,
                               .combination = combo.named_by});
    set_chosen(s, named->first, first_of_spell(s, name, combo.spell_id));
    line.rejected_reason = LineRejection::DISPLACED;
    line.pushed_out = pushed_out;
    line.combination = combo.named_by;
  }
}

void drop(Stacking& s, const Combination& combo, double costs, double provides) {
  s.dropped.insert(combo.spell_id);
  const auto found = s.chosen_in.find(combo.spell_id);
  if (found == s.chosen_in.end()) return;
  // A line it leaves never takes it back, so the lines to visit are known before the first.
  const std::vector<size_t> carrying = found->second;
  for (const size_t index : carrying) {
    BuffLineChoice& line = s.plan.lines[index];
    s.plan.rejected.push_back({.buff = combo.named_by,
                               .line = line.line,
                               .reason = BuffRejection::COMBINATION_DROPPED,
                               .costs = costs,
                               .provides = provides});
    set_chosen(s, index, first_other(s, line.line, combo.spell_id));
    line.rejected_reason = LineRejection::NET_LOSS;
    line.combination = combo.named_by;
  }
}

// A combination occupies all of its lines or none: it stays when what it gives there is worth at
// least what the lines' best other buffs would give.
void settle_combination(Stacking& s, const Combination& combo,
                        const std::vector<std::string>& names) {
  double provides = 0;
  double costs = 0;
  for (const auto& name : names) {
    provides += magnitude(first_of_spell(s, name, combo.spell_id));
    costs += magnitude(first_other(s, name, combo.spell_id));
  }
  if (costs <= provides) {
    accept(s, combo, names);
  } else {
    drop(s, combo, costs, provides);
  }
}

// One distinct chosen buff: the plan lines that carry it, in line order (the first one gives its
// status, why, tag and duration), and its total over them. Only the buffs that keep their slot
// become ActiveBuff records, since a low cap turns most of them away.
struct BuffGroup {
  const BuffCandidate* first = nullptr;  // the first line's chosen buff
  bool manual = false;                   // chosen there by hand
  std::span<const size_t> lines;
  double total = 0;
  bool is_protected = false;
};

struct ChosenBuffs {
  std::vector<BuffGroup> groups;  // in the order their names first appear
  std::vector<size_t> lines;      // what the groups' `lines` view, group after group
};

ChosenBuffs chosen_buffs(const BuffPlan& plan) {
  ChosenBuffs out;
  NameTable<size_t> by_name(plan.lines.size());
  std::vector<size_t> group_of(plan.lines.size());
  std::vector<size_t> sizes;
  for (size_t i = 0; i < plan.lines.size(); ++i) {
    const auto& line = plan.lines[i];
    if (!line.chosen) continue;
    const BuffCandidate& c = *line.chosen;
    bool added = false;
    const size_t group = by_name.find_or_add(c.name, out.groups.size(), added);
    if (added) {
      const std::string_view tag = shown_tag(c, line.chosen_manually);
      const bool guarded = std::ranges::find(kProtectedTags, tag) != kProtectedTags.end();
      out.groups.push_back({&c, line.chosen_manually, {}, 0.0, guarded});
      sizes.push_back(0);
    }
    out.groups[group].total += magnitude(line.chosen);
    ++sizes[group];
    group_of[i] = group;
  }
  std::vector<size_t> next(out.groups.size());
  for (size_t g = 1; g < out.groups.size(); ++g) next[g] = next[g - 1] + sizes[g - 1];
  out.lines.resize(plan.lines.size());
  for (size_t g = 0; g < out.groups.size(); ++g) {
    out.groups[g].lines = std::span<const size_t>(out.lines).subspan(next[g], sizes[g]);
  }
  for (size_t i = 0; i < plan.lines.size(); ++i) {
    if (plan.lines[i].chosen) out.lines[next[group_of[i]]++] = i;
  }
  return out;
}

// A group's place in the drop order, with what the order reads held beside it.
struct DropKey {
  bool is_protected = false;
  bool is_number = false;  // anything that is not a number sorts below every number
  double total = 0;        // 0 when not a number, so that two of those tie
  std::string_view name;
  const BuffGroup* group = nullptr;
};

// Unprotected first, then the weakest, then the name that sorts last.
bool drops_earlier(const DropKey& a, const DropKey& b) {
  if (a.is_protected != b.is_protected) return !a.is_protected;
  if (a.is_number != b.is_number) return !a.is_number;
  if (a.total != b.total) return a.total < b.total;
  return a.name > b.name;
}

// Takes the excess buffs off their lines and returns the groups that keep their slot.
std::vector<const BuffGroup*> enforce_cap(BuffPlan& plan, const std::vector<BuffGroup>& groups,
                                          uint64_t cap) {
  std::vector<DropKey> order;
  order.reserve(groups.size());
  for (const auto& group : groups) {
    const bool is_number = !std::isnan(group.total);
    order.push_back(
        {group.is_protected, is_number, is_number ? group.total : 0.0, group.first->name, &group});
  }
  std::ranges::sort(order, drops_earlier);
  const size_t excess = order.size() > cap ? order.size() - static_cast<size_t>(cap) : 0;
  if (excess > 0) {
    size_t taken_lines = 0;
    for (size_t i = 0; i < excess; ++i) taken_lines += order[i].group->lines.size();
    plan.rejected.reserve(plan.rejected.size() + taken_lines);
    for (size_t i = 0; i < excess; ++i) {
      const BuffCandidate* named = order[i].group->first;
      for (const size_t index : order[i].group->lines) {
        auto& line = plan.lines[index];
        line.chosen = nullptr;
        line.chosen_manually = false;
        line.rejected_reason = LineRejection::CAP;
        line.cap = cap;
        plan.rejected.push_back(
            {.buff = named, .line = line.line, .reason = BuffRejection::CAP, .cap = cap});
      }
    }
  }
  std::vector<const BuffGroup*> kept;
  kept.reserve(order.size() - excess);
  for (size_t i = excess; i < order.size(); ++i) kept.push_back(order[i].group);
  return kept;
}

ActiveBuff active_buff(const BuffPlan& plan, const BuffGroup& group) {
  ActiveBuff buff{group.first, group.manual, {}, group.total};
  buff.lines.reserve(group.lines.size());
  for (const size_t index : group.lines) buff.lines.push_back(plan.lines[index].line);
  return buff;
}

// The buffs that keep their slot, by name.
void fill_active(BuffPlan& plan, std::vector<const BuffGroup*> kept) {
  std::ranges::sort(
      kept, [](const BuffGroup* a, const BuffGroup* b) { return a->first->name < b->first->name; });
  plan.active.reserve(kept.size());
  for (const BuffGroup* group : kept) plan.active.push_back(active_buff(plan, *group));
}

}  // namespace

BuffPlan stack_buffs(std::vector<BuffLineChoice> lines, const SpellLines& spell_buff_lines,
                     uint64_t cap, bool enforce) {
  std::vector<int64_t> combinations;
  for (const auto& [spell_id, names] : spell_buff_lines) {
    if (names.size() >= 2) combinations.push_back(spell_id);
  }
  return stack_buffs(std::move(lines), spell_buff_lines, combinations, cap, enforce);
}

BuffPlan stack_buffs(std::vector<BuffLineChoice> lines, const SpellLines& spell_buff_lines,
                     std::span<const int64_t> combination_spells, uint64_t cap, bool enforce) {
  const uint64_t effective_cap = cap == 0 ? 1 : cap;
  Stacking s(combination_spells);
  // Moving the lines leaves every candidate where it is, so what points at them stays true.
  s.plan.lines = std::move(lines);
  index_names(s);
  for (const auto& combo : combinations(s)) {
    // the given ids are trusted to come from this map, but a stray one is passed over
    const auto names = spell_buff_lines.find(combo.spell_id);
    if (names != spell_buff_lines.end()) settle_combination(s, combo, names->second);
  }
  const ChosenBuffs chosen = chosen_buffs(s.plan);
  std::vector<const BuffGroup*> kept;
  if (enforce) {
    kept = enforce_cap(s.plan, chosen.groups, effective_cap);
  } else {
    for (const auto& group : chosen.groups) kept.push_back(&group);
  }
  fill_active(s.plan, std::move(kept));
  s.plan.buff_slots_used = s.plan.active.size();
  s.plan.buff_slot_cap = effective_cap;
  return std::move(s.plan);
}

}  // namespace vaz
