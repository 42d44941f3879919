/*
 * Writes the sample items into the items table and its child tables for classes, stats, slots,
 * races, deities and effects. Each item's effects text is parsed into a kind, a spell id and a
 * required level. The first effect of each kind fills the item's worn, focus and click columns.
 * Every parsed effect also gets an item_effect row, numbered across all items. Effect names come
 * from the spell's page title or name, or from the item when the spell id is unknown.
 */
#include <algorithm>
#include <cctype>
#include <string>

#include "tools/sample_wiki/sample_writers.hpp"
#include "tools/sample_wiki/word_lists.hpp"

namespace vaz::sample_wiki {

namespace {

// Only negatives mean none here, so 0 is a real value; an AC of 0 is stored.
Value optional_int(int v) {
  return v < 0 ? Value(nullptr) : Value(v);
}
// Zero also counts as none, which suits levels, icon ids and spell ids.
Value positive_int(int v) {
  return v > 0 ? Value(v) : Value(nullptr);
}
Value optional_text(std::string_view v) {
  return v.empty() ? Value(nullptr) : Value(v);
}

std::string upper(std::string_view text) {
  std::string out(text);
  std::ranges::transform(out, out.begin(), [](unsigned char c) { return std::toupper(c); });
  return out;
}

struct ParsedEffect {
  std::string kind;  // as stored, case kept
  int spell_id;
  int required_level;
};

// Words lacking a ':' or an '@' are skipped. "FOCUS:2002@45" parses to kind FOCUS, spell 2002 and
// required level 45.
std::vector<ParsedEffect> parse_effects(std::string_view text) {
  std::vector<ParsedEffect> out;
  for (std::string_view word : split_words(text)) {
    const size_t colon = word.find(':'), at = word.find('@');
    if (colon == word.npos || at == word.npos) continue;
    out.push_back({std::string(word.substr(0, colon)),
                   to_int(word.substr(colon + 1, at - colon - 1)), to_int(word.substr(at + 1))});
  }
  return out;
}

std::string effect_name(const ParsedEffect& e, const ItemDef& item) {
  if (const SpellDef* spell = find_sample_spell(e.spell_id))
    return std::string(spell->page_title.empty() ? spell->name : spell->page_title);
  // An unknown spell id names the effect after the item, for example "Ornament: " followed by the
  // item name.
  return "Ornament: " + item.name;
}

// The effect name of the item's first effect of a kind, for the item's own effect columns.
std::string first_effect(const ItemDef& item, std::string_view kind) {
  for (const ParsedEffect& e : parse_effects(item.effects))
    if (upper(e.kind) == kind) return effect_name(e, item);
  // No effect of that kind gives an empty name, which write_item_row stores as NULL.
  return {};
}

void write_item_row(TableWriter& rows, const ItemDef& i) {
  const std::string worn = first_effect(i, "WORN"), focus = first_effect(i, "FOCUS"),
                    click = first_effect(i, "CLICK");
  // Values must follow the items header's column order. Flags and merchant value are stored even
  // when empty, while a negative weight becomes NULL.
  rows.row({i.pageid, i.name, optional_text(i.slots), optional_int(i.ac), optional_int(i.dmg),
            optional_int(i.delay), optional_text(i.skill), optional_int(i.haste),
            optional_text(worn), optional_text(focus), optional_text(click), optional_text(i.era),
            positive_int(i.required_level), positive_int(i.recommended_level), positive_int(i.icon),
            Value(i.flags), i.weight < 0 ? Value(nullptr) : Value(i.weight), optional_text(i.size),
            Value(i.value)});
}

}  // namespace

void write_sample_items(Database& db, const std::vector<ItemDef>& items) {
  TableWriter rows(db, "items",
                   {"pageid", "name", "slot", "ac", "dmg", "atk_delay", "weapon_skill", "haste_pct",
                    "worn_effect", "focus_effect", "click_effect", "era", "required_level",
                    "recommended_level", "icon_id", "flags", "weight", "size", "merchant_value"});
  TableWriter classes(db, "item_classes", {"pageid", "class"});
  TableWriter stats(db, "item_stats", {"pageid", "stat", "value"});
  TableWriter slots(db, "item_slots", {"pageid", "slot"});
  TableWriter races(db, "item_races", {"pageid", "race"});
  TableWriter deities(db, "item_deity", {"pageid", "deity"});
  TableWriter effects(
      db, "item_effect",
      {"id", "pageid", "effect_name", "activation_type", "required_level", "spell_id"});
  // Effect ids run across all items and continue into the extra row written after the loop.
  int effect_id = 0;
  for (const ItemDef& i : items) {
    write_item_row(rows, i);
    for (std::string_view c : split_words(i.classes)) classes.row({i.pageid, c});
    for (const auto& s : split_pairs(i.stats, '=')) {
      std::string stat(s.key);
      // Underscores stand in for blanks in stat names, so "SV_FIRE" is stored as "SV FIRE".
      std::ranges::replace(stat, '_', ' ');
      stats.row({i.pageid, stat, s.number});
    }
    // When slot_rows is false, the slot text appears only in the items row.
    if (i.slot_rows)
      for (std::string_view s : split_words(i.slots)) slots.row({i.pageid, s});
    for (std::string_view r : split_words(i.races, '|')) races.row({i.pageid, r});
    for (std::string_view d : split_words(i.deities, '|')) deities.row({i.pageid, d});
    for (const ParsedEffect& e : parse_effects(i.effects)) {
      // activation_type keeps the stored case. A required level or spell id of 0 becomes NULL.
      effects.row({++effect_id, i.pageid, effect_name(e, i), e.kind, positive_int(e.required_level),
                   positive_int(e.spell_id)});
    }
  }
  // An effect row whose item page is gone from the data: kept by the loader, offered nowhere.
  effects.row({++effect_id, 99, "Worn Fortitude", "WORN", nullptr, 2101});
}

}  // namespace vaz::sample_wiki
