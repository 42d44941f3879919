/*
 * Tests stack_buffs, which takes each line's usable candidates and chosen buff, a map from spell
 * id to that spell's lines, a buff-slot cap and an enforcement flag. It returns a plan of lines,
 * active buffs with total values and lines, and rejected buffs with reasons. view and offered
 * reduce the plan to short strings through the shared text helpers, so each case states its whole
 * expected outcome. Cases cover the cap, buffs shared by lines, and combination spells that take
 * over or lose lines.
 */
#include "engine/resolve/buff_stacking.hpp"

#include <gtest/gtest.h>

#include "engine/model/buff_plan_texts.hpp"
#include "engine/support/format.hpp"

namespace vaz {
namespace {

// A SELF_CAST candidate whose why is "why " plus its name; a spell id is given only where
// spell_lines must link it to lines.
BuffCandidate cand(std::string name, std::optional<double> value,
                   std::optional<int64_t> spell_id = {}, std::string tag = "AUTO") {
  BuffCandidate c;
  c.name = std::move(name);
  c.status = BuffStatus::SELF_CAST;
  c.why = "why " + c.name;
  c.value = value;
  c.spell_id = spell_id;
  c.source_tag = std::move(tag);
  return c;
}

// A line whose chosen candidate is usable[chosen] (none when chosen is absent); the plan's lines
// point into their usable lists, so each case makes its lines afresh from these.
struct LineSetup {
  std::string_view name;
  std::vector<BuffCandidate> usable;
  std::optional<size_t> chosen = 0;
  bool turned_off = false;
};

LineSetup line(std::string_view name, std::vector<BuffCandidate> usable,
               std::optional<size_t> chosen = 0, bool turned_off = false) {
  return {name, std::move(usable), chosen, turned_off};
}

std::vector<BuffLineChoice> lines_of(const std::vector<LineSetup>& setups) {
  std::vector<BuffLineChoice> out;
  // reserve keeps out from reallocating, so no element moves after its chosen pointer is set into
  // its own usable list; at() throws on an index past the list.
  out.reserve(setups.size());
  for (const auto& setup : setups) {
    BuffLineChoice& r = out.emplace_back();
    r.line = setup.name;
    r.usable = setup.usable;
    if (setup.chosen) r.chosen = &r.usable.at(*setup.chosen);
    // Only the rejection and n_usable are set; everything else keeps its default.
    if (setup.turned_off) r.rejected_reason = LineRejection::TURNED_OFF;
    r.n_usable = r.usable.size();
  }
  return out;
}

// The plan in short text: "line: chosen (reason)", "name [lines] total tag", "name|line|reason".
struct PlanView {
  std::vector<std::string> lines;
  std::vector<std::string> active;
  std::vector<std::string> rejected;
  uint64_t used = 0;
  uint64_t cap = 0;
  bool operator==(const PlanView&) const = default;
};

void PrintTo(const PlanView& v, std::ostream* os) {
  *os << vaz::format("lines {}\nactive {}\nrejected {}\nused {} cap {}", v.lines, v.active,
                     v.rejected, v.used, v.cap);
}

// Each line becomes its name, its chosen buff or "-", and any rejection text. Each active buff
// becomes its name, comma-joined lines, total and the tag shown_tag gives for its manual flag.
// Each rejection is written by append_buff_rejection.
PlanView view(const BuffPlan& plan) {
  PlanView v;
  for (const auto& l : plan.lines) {
    std::string reason;
    if (l.rejected_reason != LineRejection::NONE) {
      reason = " (";
      append_line_rejection(reason, l);
      reason += ")";
    }
    v.lines.push_back(vaz::format("{}: {}{}", l.line, l.chosen ? l.chosen->name : "-", reason));
  }
  for (const auto& a : plan.active) {
    v.active.push_back(vaz::format("{} [{}] {} {}", a.buff->name, fmt::join(a.lines, ","),
                                   a.total_value, shown_tag(*a.buff, a.manual)));
  }
  for (const auto& r : plan.rejected) {
    std::string reason;
    append_buff_rejection(reason, r);
    v.rejected.push_back(r.buff->name + "|" + std::string(r.line) + "|" + reason);
  }
  v.used = plan.buff_slots_used;
  v.cap = plan.buff_slot_cap;
  return v;
}

using SpellLines = FlatMap<int64_t, std::vector<std::string>>;

struct StackCase {
  std::string_view label;
  std::vector<LineSetup> lines;
  SpellLines spell_lines;
  uint64_t cap;
  bool enforce;
  PlanView want;
};

// Totals add the magnitudes of a buff's values across its lines: A's 10 and -12 make 22, below B's
// 25, so a cap of 1 drops A from both lines at once. A cap of 0 is applied and reported as 1.
// Without enforcement both buffs stay, with used 2 over cap 1. With a cap of 2, the MANUAL and
// OTHER buffs survive despite the lowest totals.
TEST(BuffStacking, CapAndCombinations) {
  // Rejection text for a dropped buff under a cap of 1; the number before "-buff cap" follows the
  // cap.
  const std::string capped = "1-buff cap (weakest total value dropped)";
  // A combination spell, listed in spell_lines for two or more lines, is weighed against the best
  // other candidates of those lines. Might's 25 and 25 provide 50 against Str 20 plus Sta 26,
  // which is 46, so it takes STA. Against 30 and 30 the cost of 60 beats 50, and Might leaves both
  // lines. Sums print rounded half away from zero: 5.25 twice is 10.5, printed 11, and 6.5 plus 6
  // is 12.5, printed 13.
  const std::vector<StackCase> cases = {
      {"a cap of 0 behaves as 1; a turned-off line stays as it is",
       {line("Off", {cand("X", 99.0)}, std::nullopt, true), line("L1", {cand("A", 10.0)}),
        line("L2", {cand("B", 5.0)})},
       {},
       0,
       true,
       {{"Off: - (turned off)", "L1: A", "L2: - (1-buff cap)"},
        {"A [L1] 10 AUTO"},
        {"B|L2|" + capped},
        1,
        1}},
      {"without enforcement the cap is only reported",
       {line("L1", {cand("A", 10.0)}), line("L2", {cand("B", 5.0)})},
       {},
       0,
       false,
       {{"L1: A", "L2: B"}, {"A [L1] 10 AUTO", "B [L2] 5 AUTO"}, {}, 2, 1}},
      {"a buff in two lines takes one slot, counts magnitudes, and leaves both lines",
       {line("L1", {cand("A", 10.0)}), line("L2", {cand("A", -12.0)}),
        line("L3", {cand("B", 25.0)})},
       {},
       1,
       true,
       {{"L1: - (1-buff cap)", "L2: - (1-buff cap)", "L3: B"},
        {"B [L3] 25 AUTO"},
        {"A|L1|" + capped, "A|L2|" + capped},
        1,
        1}},
      {"unprotected buffs go first, weakest first, equal totals the name sorting last first",
       {line("L1", {cand("Ext", 1.0, {}, "EXTERNAL")}),
        line("L2", {cand("Man", 2.0, {}, "MANUAL")}), line("L3", {cand("Oth", 3.0, {}, "OTHER")}),
        line("L4", {cand("Alpha", 50.0)}), line("L5", {cand("Beta", 50.0)}),
        line("L6", {cand("Zed", 60.0, {}, "BARD")})},
       {},
       2,
       true,
       {{"L1: - (2-buff cap)", "L2: Man", "L3: Oth", "L4: - (2-buff cap)", "L5: - (2-buff cap)",
         "L6: - (2-buff cap)"},
        {"Man [L2] 2 MANUAL", "Oth [L3] 3 OTHER"},
        {"Beta|L5|2-buff cap (weakest total value dropped)",
         "Alpha|L4|2-buff cap (weakest total value dropped)",
         "Zed|L6|2-buff cap (weakest total value dropped)",
         "Ext|L1|2-buff cap (weakest total value dropped)"},
        2,
        2}},
      {"a combination worth more than the lines' others takes them over",
       {line("STR", {cand("Might", 25.0, 7), cand("Str", 20.0, 1)}),
        line("STA", {cand("Sta", 26.0, 2), cand("Might", 25.0, 7)})},
       {{7, {"STR", "STA"}}},
       30,
       true,
       {{"STR: Might", "STA: Might (Sta displaced by Might)"},
        {"Might [STR,STA] 50 AUTO"},
        {"Sta|STA|blocked by combination buff Might"},
        1,
        30}},
      {"a combination worth less is dropped everywhere and its lines fall back",
       {line("STR", {cand("Might", 25.0, 7), cand("Str", 30.0, 1)}),
        line("STA", {cand("Might", -25.0, 7), cand("Sta", 30.0, 2)})},
       {{7, {"STR", "STA"}}},
       30,
       true,
       {{"STR: Str (Might dropped (net loss))", "STA: Sta (Might dropped (net loss))"},
        {"Sta [STA] 30 AUTO", "Str [STR] 30 AUTO"},
        {"Might|STR|combination dropped: occupying its lines costs more (60) than it provides (50)",
         "Might|STA|combination dropped: occupying its lines costs more (60) than it provides "
         "(50)"},
        2,
        30}},
      {"printed sums round halves away from zero",
       {line("STR", {cand("Might", 5.25, 7), cand("Str", 6.5, 1)}),
        line("STA", {cand("Might", 5.25, 7), cand("Sta", 6.0, 2)})},
       {{7, {"STR", "STA"}}},
       30,
       true,
       {{"STR: Str (Might dropped (net loss))", "STA: Sta (Might dropped (net loss))"},
        {"Sta [STA] 6 AUTO", "Str [STR] 6.5 AUTO"},
        {"Might|STR|combination dropped: occupying its lines costs more (13) than it provides (11)",
         "Might|STA|combination dropped: occupying its lines costs more (13) than it provides "
         "(11)"},
        2,
        30}},
      {"an accepted combination with no candidate in a line empties that line",
       {line("STR", {cand("Might", 25.0, 7)}), line("STA", {cand("Sta", 10.0, 2)})},
       {{7, {"STR", "STA"}}},
       30,
       true,
       {{"STR: Might", "STA: - (Sta displaced by Might)"},
        {"Might [STR] 25 AUTO"},
        {"Sta|STA|blocked by combination buff Might"},
        1,
        30}},
      {"a later combination takes back a line an earlier one holds",
       {line("STR", {cand("Might", 30.0, 7)}),
        line("STA", {cand("Might", 30.0, 7), cand("Grace", 20.0, 8)}),
        line("AGI", {cand("Grace", 20.0, 8)})},
       {{7, {"STR", "STA"}}, {8, {"STA", "AGI"}}},
       30,
       true,
       {{"STR: Might", "STA: Grace (Might displaced by Grace)", "AGI: Grace"},
        {"Grace [STA,AGI] 40 AUTO", "Might [STR] 30 AUTO"},
        {"Might|STA|blocked by combination buff Grace"},
        2,
        30}},
      {"an accepted combination no line still holds changes nothing",
       {line("STR", {cand("Might", 30.0, 7)}),
        line("STA", {cand("Grace", 5.0, 8), cand("Might", 30.0, 7)}),
        line("AGI", {cand("Grace", 50.0, 8), cand("Agi", 10.0, 3)}, 1)},
       {{7, {"STR", "STA"}}, {8, {"STA", "AGI"}}},
       30,
       true,
       {{"STR: Might", "STA: Might (Grace displaced by Might)", "AGI: Agi"},
        {"Agi [AGI] 10 AUTO", "Might [STR,STA] 60 AUTO"},
        {"Grace|STA|blocked by combination buff Might"},
        2,
        30}},
      {"a spell in one line only is no combination",
       {line("STR", {cand("Might", 5.0, 7), cand("Str", 30.0, 1)})},
       {{7, {"STR"}}},
       30,
       true,
       {{"STR: Might"}, {"Might [STR] 5 AUTO"}, {}, 1, 30}},
  };
  // An accepted combination takes its lines even where it has no candidate, so STA empties.
  // Grace's 40 beats the 30 of Might it displaces in STA. Grace, pushed out of STA and not chosen
  // in AGI, changes nothing despite its 50 there. A spell_lines entry with one line is no
  // combination, so Might stays at 5 beside Str's 30. Expected active lists are in name order.
  for (const auto& c : cases) {
    EXPECT_EQ(view(stack_buffs(lines_of(c.lines), c.spell_lines, c.cap, c.enforce)), c.want)
        << c.label;
  }
}

// What a line offers after stacking, as "line: chosen | alternatives": the page lists the chosen
// buff and the alternatives together as the line's members to pin.
std::vector<std::string> offered(const BuffPlan& plan) {
  std::vector<std::string> out;
  for (const auto& l : plan.lines) {
    std::vector<std::string> alternatives;
    for_each_alternative(l, [&](const BuffCandidate& c) { alternatives.push_back(c.name); });
    out.push_back(vaz::format("{}: {} | {}", l.line, l.chosen ? l.chosen->name : "-",
                              fmt::join(alternatives, ", ")));
  }
  return out;
}

// The alternatives after stacking are the line's usable buffs other than the final choice. A
// dropped combination reappears beside the buff that retook its line, and an accepted one is
// listed once. A buff removed by the cap is offered again while the line chooses nothing. An item
// without a spell id is listed among its own alternatives.
TEST(BuffStacking, AlternativesAreTheUsableBuffsBesideTheFinalChoice) {
  struct Case {
    std::string_view label;
    std::vector<LineSetup> lines;
    SpellLines spell_lines;
    uint64_t cap;
    std::vector<std::string> want;
  };
  const std::vector<Case> cases = {
      {"a dropped combination is offered beside the buff that took its line back",
       {line("STR", {cand("Might", 25.0, 7), cand("Str", 30.0, 1)}),
        line("STA", {cand("Might", -25.0, 7), cand("Sta", 30.0, 2)})},
       {{7, {"STR", "STA"}}},
       30,
       {"STR: Str | Might", "STA: Sta | Might"}},
      {"an accepted combination is offered once, beside the buff it pushed out",
       {line("STR", {cand("Might", 25.0, 7), cand("Str", 20.0, 1)}),
        line("STA", {cand("Sta", 26.0, 2), cand("Might", 25.0, 7)})},
       {{7, {"STR", "STA"}}},
       30,
       {"STR: Might | Str", "STA: Might | Sta"}},
      {"a buff the cap took off its line is offered again",
       {line("L1", {cand("A", 10.0, 1)}), line("L2", {cand("B", 5.0, 2), cand("C", 4.0, 3)})},
       {},
       1,
       {"L1: A | ", "L2: - | B, C"}},
      {"an item without a spell id stays among its own alternatives",
       {line("L1", {cand("Charm", 10.0), cand("Spell", 5.0, 4)})},
       {},
       30,
       {"L1: Charm | Charm, Spell"}},
  };
  for (const auto& c : cases) {
    // Cap enforcement is on for every case here.
    EXPECT_EQ(offered(stack_buffs(lines_of(c.lines), c.spell_lines, c.cap, true)), c.want)
        << c.label;
  }
}

// Haste sits in two lines; the active entry takes status, why and duration from the L1 candidate,
// and L2's missing value adds nothing to the total of 20.
TEST(BuffStacking, ActiveBuffTakesItsDetailsFromItsFirstLine) {
  BuffCandidate first = cand("Haste", 20.0);
  first.status = BuffStatus::GROUP_BARD;
  first.why = "group bard (L12)";
  // Durations are held as pointers, so these strings outlive the plan and the test compares the
  // pointer itself.
  const std::string three_minutes = "3 min";
  const std::string one_tick = "1 tick";
  first.duration = &three_minutes;
  BuffCandidate second = cand("Haste", std::nullopt);
  second.why = "other";
  second.duration = &one_tick;
  const BuffPlan plan =
      stack_buffs(lines_of({line("L1", {first}), line("L2", {second})}), {}, 30, true);
  ASSERT_EQ(plan.active.size(), 1u);
  const ActiveBuff& a = plan.active[0];
  EXPECT_EQ(a.buff->status, BuffStatus::GROUP_BARD);
  EXPECT_EQ(a.buff->why, "group bard (L12)");
  EXPECT_EQ(a.buff->duration, &three_minutes);
  EXPECT_EQ(a.total_value, 20.0);
  EXPECT_EQ(a.lines, (std::vector<std::string_view>{"L1", "L2"}));
}

}  // namespace
}  // namespace vaz
