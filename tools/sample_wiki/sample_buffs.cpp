/*
 * Builds the buff line tables from the sample data. Each buff line becomes a buff_line row.
 * Members are then gathered from class spells, from item-only spells reached through item effects,
 * from consumables, and from one fixed entry with no spell. The members are stably sorted by line,
 * numbered from 1 and written to buff_line_member. Each distinct (spell, line) pair among them
 * becomes a spell_buff_line row. Member values come from the spell's effect amounts, and songs
 * also get an instrument-scaled value.
 */
#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <set>
#include <string>

#include "tools/sample_wiki/effect_tokens.hpp"
#include "tools/sample_wiki/sample_writers.hpp"
#include "tools/sample_wiki/word_lists.hpp"

namespace vaz::sample_wiki {

namespace {

// One buff_line_member row before its id is assigned. The line field is a buff line id, and kind
// is SPELL, CONSUMABLE or an upper-cased item effect kind. An empty raw_name or source_items is
// written as NULL.
struct Member {
  int line;
  int spell_id;  // 0 for none
  std::string raw_name;
  std::string kind;
  double value;
  double max_instrument;  // < 0 for none
  std::string source_items;
  int group, self_only;  // -1 for not recorded
};

// Linear search of the buff line table in table order. It returns nullptr for an id no line has,
// which lets callers skip unknown words in a spell's lines text.
const BuffLineDef* find_line(int id) {
  for (const BuffLineDef& l : sample_buff_lines())
    if (l.id == id) return &l;
  return nullptr;
}

// A member's value is the spell's amount for the line's statistic, or its first amount when
// the line names none (or one the effects do not carry).
double value_for_line(const SpellDef& s, const BuffLineDef& line) {
  const auto effects = split_pairs(s.effects, '=');
  // A spell with no effect pairs gets the value 0.
  if (effects.empty()) return 0.0;
  if (const auto key = token_for_statistic(line.statistic)) {
    for (const auto& e : effects)
      if (e.key == *key) return e.number;
  }
  return effects.front().number;
}

// Songs played on the best instrument carry more than their base value.
constexpr double kInstrumentFactor = 1.6;

void add_spell_members(std::vector<Member>& out) {
  for (const SpellDef& s : sample_spells()) {
    // Only spells with class levels become spell members here. Item-only spells, such as worn
    // effects and consumable spells, are handled by add_item_members.
    if (s.classes.empty()) continue;
    // A spell filling several lines, such as "8 9 11", yields one member per line; ids naming no
    // line are skipped.
    for (std::string_view word : split_words(s.lines)) {
      const BuffLineDef* line = find_line(to_int(word));
      if (!line) continue;
      const double value = value_for_line(s, *line);
      const bool song = s.flags & kSong;
      const bool pet = s.target == "Pet";
      // Songs get the base value times 1.6, rounded to one decimal: ATK=20 gives 32 and HPT=2
      // gives 3.2. Other spells get -1, which is written as NULL. Targets starting with "Group"
      // mark group members. Pet targets leave self-only unrecorded (-1), and Self gives 1.
      out.push_back({line->id, s.id, "", "SPELL", value,
                     song ? std::round(value * kInstrumentFactor * 10.0) / 10.0 : -1.0, "",
                     s.target.starts_with("Group") ? 1 : 0,
                     pet ? -1 : (s.target == "Self" ? 1 : 0)});
    }
  }
}

std::string upper(std::string text) {
  // Casting through unsigned char keeps toupper defined for bytes above 127.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// Item effects whose spell fills a buff line become members of that line, granted by the items.
void add_item_members(std::vector<Member>& out, const std::vector<ItemDef>& items) {
  // Spell ids of consumables are skipped among item effects, so those spells are added only once,
  // as CONSUMABLE members.
  std::set<int> consumable_spells;
  for (const ConsumableDef& c : sample_consumables()) consumable_spells.insert(c.spell_id);
  std::map<std::pair<int, std::string>, std::string> sources;  // (spell, kind) -> item names
  for (const ItemDef& item : items) {
    for (std::string_view word : split_words(item.effects)) {
      const size_t colon = word.find(':'), at = word.find('@');
      const int spell_id = to_int(word.substr(colon + 1, at - colon - 1));
      // Kinds are upper-cased, so "worn" and "WORN" from different items share one source entry.
      const std::string kind = upper(std::string(word.substr(0, colon)));
      if (consumable_spells.contains(spell_id)) continue;
      // Items sharing a spell and kind are joined as "A, B" in item order. The map then visits
      // keys by spell id, then by kind.
      std::string& names = sources[{spell_id, kind}];
      names += (names.empty() ? "" : ", ") + item.name;
    }
  }
  for (const auto& [key, names] : sources) {
    const SpellDef* s = find_sample_spell(key.first);
    // Only spells without class levels become item members, because class spells were already
    // added by add_spell_members.
    if (!s || !s->classes.empty()) continue;
    for (std::string_view word : split_words(s->lines)) {
      const BuffLineDef* line = find_line(to_int(word));
      if (!line) continue;
      // Item members are always self-only, non-group and without an instrument value; raw_name
      // carries the spell's name.
      out.push_back({line->id, s->id, std::string(s->name), key.second, value_for_line(*s, *line),
                     -1.0, names, 0, 1});
    }
  }
  // Consumables bring their own line and value instead of reading the spell's effects.
  for (const ConsumableDef& c : sample_consumables()) {
    out.push_back({c.line, c.spell_id, std::string(c.raw_name), "CONSUMABLE", c.value, -1.0,
                   std::string(c.source_items), 0, 1});
  }
  // A member the data names but cannot tie to any spell.
  out.push_back({21, 0, "Spirit of the Fleet Wolf", "SPELL", 25, -1.0, "", 1, 0});
}

}  // namespace

void write_sample_buff_lines(Database& db, const std::vector<ItemDef>& items) {
  TableWriter lines(db, "buff_line",
                    {"id", "name", "category", "statistic", "effect_slot", "bard_layer"});
  for (const BuffLineDef& l : sample_buff_lines()) {
    lines.row({l.id, l.name, l.category, l.statistic.empty() ? Value(nullptr) : Value(l.statistic),
               l.effect_slot ? Value(l.effect_slot) : Value(nullptr),
               l.bard_layer ? Value(l.bard_layer) : Value(nullptr)});
  }
  std::vector<Member> members;
  add_spell_members(members);
  add_item_members(members, items);
  // stable_sort keeps insertion order inside a line: class spells in table order, then item
  // members, consumables and the fixed member. Row ids follow that order.
  std::stable_sort(members.begin(), members.end(),
                   [](const Member& a, const Member& b) { return a.line < b.line; });

  TableWriter rows(
      db, "buff_line_member",
      {"id", "buff_line_id", "spell_id", "member_name_raw", "source_kind", "value_base",
       "value_max_instrument", "source_items", "is_group", "is_self_only"});
  // The set drops repeated (spell, line) pairs and orders the link rows by spell id, then by line.
  std::set<std::pair<int, int>> links;
  int id = 0;
  for (const Member& m : members) {
    // Negative group or self-only values become NULL; 0 and 1 are stored as they are.
    auto flag = [](int v) { return v < 0 ? Value(nullptr) : Value(v); };
    rows.row({++id, m.line, m.spell_id ? Value(m.spell_id) : Value(nullptr),
              m.raw_name.empty() ? Value(nullptr) : Value(m.raw_name), m.kind, m.value,
              m.max_instrument < 0 ? Value(nullptr) : Value(m.max_instrument),
              m.source_items.empty() ? Value(nullptr) : Value(m.source_items), flag(m.group),
              flag(m.self_only)});
    if (m.spell_id) links.insert({m.spell_id, m.line});
  }
  TableWriter spell_lines(db, "spell_buff_line", {"spell_id", "buff_line_id"});
  for (const auto& [spell, line] : links) spell_lines.row({spell, line});
}

}  // namespace vaz::sample_wiki
