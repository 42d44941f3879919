#pragma once
// The writers of the sample profile, one per group of tables.
#include <vector>

#include "tools/sample_wiki/sample_data.hpp"
#include "tools/sample_wiki/sqlite_writer.hpp"

namespace vaz::sample_wiki {

// spell, spell_class_level, spell_effect, spell_client, spell_client_file, spell_client_effect
void write_sample_spells(Database& db);
// spell_pet_summon, pet_summon_estimate
void write_sample_pets(Database& db);
// items and its side tables, item_effect
void write_sample_items(Database& db, const std::vector<ItemDef>& items);
// buff_line, buff_line_member, spell_buff_line: spell members and the item-granted ones
void write_sample_buff_lines(Database& db, const std::vector<ItemDef>& items);
// aa, class_skill, stance, invocation
void write_sample_abilities(Database& db);
// mobs, drops, spell_source, spell_item_source
void write_sample_sources(Database& db, const std::vector<ItemDef>& items);

}  // namespace vaz::sample_wiki
