#include "engine/resolve/buff_stacking.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <string_view>
#include <unordered_map>

#include "engine/resolve/texts.hpp"
#include "engine/support/format.hpp"

namespace vaz {

namespace {

// Buffs the user asked for by hand keep their slot while any automatic buff can go instead.
constexpr std::array<std::string_view, 3> kProtectedTags{"OTHER", "EXTERNAL", "MANUAL"};

using SpellLines = std::map<int64_t, std::vector<std::string>>;

struct Combination {
  int64_t spell_id = 0;
  std::string name;
  double total = 0;
};

// The plan being settled, with the indexes that spare a walk over every line per combination.
// Names are views of the plan's own line names, which stay put while stacking runs.
struct Stacking {
  BuffPlan plan;
  std::vector<std::vector<BuffCandidate>> usable;  // one list per plan line
  // line name -> the usable list read for it (the last line of that name) and the plan line
  // changed for it (the first line of that name)
  std::unordered_map<std::string_view, size_t> usable_of_name;
  std::unordered_map<std::string_view, size_t> first_of_name;
  std::unordered_map<int64_t, std::vector<size_t>> chosen_in;  // spell id -> plan lines, ascending
  std::set<int64_t> dropped;
};

void index_lines(Stacking& s) {
  for (size_t i = 0; i < s.plan.lines.size(); ++i) {
    const BuffLineChoice& line = s.plan.lines[i];
    s.usable_of_name.insert_or_assign(line.line, i);
    s.first_of_name.try_emplace(line.line, i);
    if (line.chosen && line.chosen->spell_id) s.chosen_in[*line.chosen->spell_id].push_back(i);
  }
}

// Every change of a line's chosen buff goes through here, so the spell index stays true.
void set_chosen(Stacking& s, size_t index, const BuffCandidate* c) {
  auto& chosen = s.plan.lines[index].chosen;
  if (chosen && chosen->spell_id) {
    auto& lines = s.chosen_in[*chosen->spell_id];
    const auto at = std::ranges::lower_bound(lines, index);
    if (at != lines.end() && *at == index) lines.erase(at);
  }
  if (!c) {
    chosen.reset();
    return;
  }
  chosen = *c;
  if (c->spell_id) {
    auto& lines = s.chosen_in[*c->spell_id];
    lines.insert(std::ranges::lower_bound(lines, index), index);
  }
}

// Buffs count by their magnitude: a negative buff fills its line as much as a positive one.
double magnitude(const BuffCandidate* c) {
  return c && c->value ? std::fabs(*c->value) : 0.0;
}

double magnitude(const std::optional<BuffCandidate>& c) {
  return magnitude(c ? &*c : nullptr);
}

// Anything that is not a number sorts below every number.
bool below(double a, double b) {
  if (std::isnan(a)) return !std::isnan(b);
  return !std::isnan(b) && a < b;
}

// Sums are printed whole, halves rounded away from zero.
std::string whole(double v) {
  return vaz::format("{:.0f}", std::round(v));
}

const std::vector<BuffCandidate>* usable_of(const Stacking& s, const std::string& line) {
  const auto found = s.usable_of_name.find(line);
  return found == s.usable_of_name.end() ? nullptr : &s.usable[found->second];
}

template <class Pred>
const BuffCandidate* first_usable(const Stacking& s, const std::string& line, Pred pred) {
  const auto* list = usable_of(s, line);
  if (!list) return nullptr;
  const auto found = std::ranges::find_if(*list, pred);
  return found == list->end() ? nullptr : &*found;
}

const BuffCandidate* first_of_spell(const Stacking& s, const std::string& line, int64_t spell_id) {
  return first_usable(s, line, [&](const BuffCandidate& c) { return c.spell_id == spell_id; });
}

// The best candidate of the line that is neither this combination nor one already dropped.
const BuffCandidate* first_other(const Stacking& s, const std::string& line, int64_t spell_id) {
  return first_usable(s, line, [&](const BuffCandidate& c) {
    return !c.spell_id || (*c.spell_id != spell_id && !s.dropped.contains(*c.spell_id));
  });
}

std::vector<Combination> combinations(const BuffPlan& plan, const SpellLines& spell_lines) {
  std::map<int64_t, Combination> by_spell;
  for (const auto& line : plan.lines) {
    if (!line.chosen || !line.chosen->spell_id) continue;
    const int64_t spell_id = *line.chosen->spell_id;
    const auto lines = spell_lines.find(spell_id);
    if (lines == spell_lines.end() || lines->second.size() < 2) continue;
    auto [entry, added] =
        by_spell.try_emplace(spell_id, Combination{spell_id, line.chosen->name, 0});
    entry->second.total += magnitude(line.chosen);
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
    const auto index = s.first_of_name.find(name);
    if (index == s.first_of_name.end()) continue;
    BuffLineChoice& line = s.plan.lines[index->second];
    if (!line.chosen || line.chosen->spell_id == combo.spell_id) continue;
    const std::string pushed_out = line.chosen->name;
    s.plan.rejected.push_back(
        {pushed_out, name, vaz::format(texts::kBlockedByCombination, combo.name)});
    set_chosen(s, index->second, first_of_spell(s, name, combo.spell_id));
    line.rejected_reason = vaz::format(texts::kDisplacedBy, pushed_out, combo.name);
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
    s.plan.rejected.push_back(
        {combo.name, line.line,
         vaz::format(texts::kCombinationDropped, whole(costs), whole(provides))});
    set_chosen(s, index, first_other(s, line.line, combo.spell_id));
    line.rejected_reason = vaz::format(texts::kCombinationNetLoss, combo.name);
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

// Active buffs by name, and for each name the plan lines that carry it, in line order.
struct ActiveSet {
  std::map<std::string, ActiveBuff> by_name;
  std::map<std::string, std::vector<size_t>> lines_of;
};

ActiveSet active_buffs(const BuffPlan& plan) {
  ActiveSet set;
  for (size_t i = 0; i < plan.lines.size(); ++i) {
    const auto& line = plan.lines[i];
    if (!line.chosen) continue;
    const BuffCandidate& c = *line.chosen;
    auto [entry, added] = set.by_name.try_emplace(c.name);
    if (added) entry->second = {c.name, {}, 0.0, c.status, c.why, c.source_tag, c.duration};
    entry->second.lines.push_back(line.line);
    entry->second.total_value += magnitude(line.chosen);
    set.lines_of[c.name].push_back(i);
  }
  return set;
}

bool is_protected(const ActiveBuff& buff) {
  return std::ranges::find(kProtectedTags, buff.source_tag) != kProtectedTags.end();
}

// Unprotected first, then the weakest, then the name that sorts last.
bool drops_earlier(const ActiveBuff* a, const ActiveBuff* b) {
  if (is_protected(*a) != is_protected(*b)) return !is_protected(*a);
  if (below(a->total_value, b->total_value) || below(b->total_value, a->total_value)) {
    return below(a->total_value, b->total_value);
  }
  return a->name > b->name;
}

void enforce_cap(BuffPlan& plan, ActiveSet& set, uint64_t cap) {
  std::vector<const ActiveBuff*> order;
  for (const auto& [name, buff] : set.by_name) order.push_back(&buff);
  std::ranges::sort(order, drops_earlier);
  const size_t excess = order.size() > cap ? order.size() - static_cast<size_t>(cap) : 0;
  std::vector<std::string> taken;
  for (size_t i = 0; i < excess; ++i) taken.push_back(order[i]->name);
  for (const auto& name : taken) {
    for (const size_t index : set.lines_of[name]) {
      auto& line = plan.lines[index];
      line.chosen.reset();
      line.rejected_reason = vaz::format(texts::kCapLineReason, cap);
      plan.rejected.push_back({name, line.line, vaz::format(texts::kCapRejected, cap)});
    }
    set.by_name.erase(name);
  }
}

}  // namespace

BuffPlan stack_buffs(std::vector<LineCandidates> lines, const SpellLines& spell_buff_lines,
                     uint64_t cap, bool enforce) {
  const uint64_t effective_cap = cap == 0 ? 1 : cap;
  Stacking s;
  s.plan.lines.reserve(lines.size());
  s.usable.reserve(lines.size());
  for (auto& record : lines) {
    s.usable.push_back(std::move(record.usable));
    s.plan.lines.push_back(std::move(record.choice));
  }
  index_lines(s);
  for (const auto& combo : combinations(s.plan, spell_buff_lines)) {
    settle_combination(s, combo, spell_buff_lines.at(combo.spell_id));
  }
  ActiveSet set = active_buffs(s.plan);
  if (enforce) enforce_cap(s.plan, set, effective_cap);
  for (auto& [name, buff] : set.by_name) s.plan.active.push_back(std::move(buff));
  s.plan.buff_slots_used = s.plan.active.size();
  s.plan.buff_slot_cap = effective_cap;
  return std::move(s.plan);
}

}  // namespace vaz
