/*
 * Copies the build's buff choices into the BuffLookup's ordered sets, one pass per list. Equipped
 * page ids become lower-cased item names, other buff names are lower-cased too, and duplicates in
 * any list collapse to one entry.
 */
#include "engine/resolve/buff_lookup.hpp"

#include "engine/support/text.hpp"

namespace vaz {

namespace {

// An empty name would be a substring of every source_items text and pass every strict item
// check, so it is left out.
std::set<std::string> equipped_item_names(const GameData& data, const BuildInput& build) {
  std::set<std::string> names;
  for (const auto& [slot, pageid] : build.equipment) {
    const auto item = data.items.find(pageid);
    // A page id the item table lacks is skipped without notice, and two slots holding the same
    // item give one name.
    if (item == data.items.end() || item->second.name.empty()) continue;
    names.insert(ascii_lower(item->second.name));
  }
  return names;
}

std::set<std::string> lowered(const std::vector<std::string>& names) {
  std::set<std::string> out;
  for (const auto& name : names) out.insert(ascii_lower(name));
  return out;
}

}  // namespace

BuffLookup build_lookup_sets(const GameData& data, const BuildInput& build) {
  BuffLookup lookup;
  // Only the spell ids are kept and book positions are dropped, so a spell scribed twice counts
  // once.
  for (const auto& [position, spell_id] : build.spellbook)
    lookup.scribed_spell_ids.insert(spell_id);
  lookup.equipped_item_names = equipped_item_names(data, build);
  lookup.disabled_buff_names = {build.disabled_buffs.begin(), build.disabled_buffs.end()};
  lookup.disabled_line_names = {build.disabled_lines.begin(), build.disabled_lines.end()};
  lookup.external_buff_ids = {build.external_buffs.begin(), build.external_buffs.end()};
  lookup.other_buff_names = lowered(build.other_buffs);
  lookup.manual_buff_ids = {build.manual_buffs.begin(), build.manual_buffs.end()};
  lookup.strict = build.strict_buffs;
  return lookup;
}

}  // namespace vaz
