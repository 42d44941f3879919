#pragma once
// The spell tables of the page: every spell a set of classes can use up to a level, the icons of
// given spells and the buff line of every spell. Each reads wiki.db through the caller's
// connection and nothing else.
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/db/sqlite.hpp"
#include "engine/support/expected.hpp"
#include "engine/support/json_writer.hpp"

namespace vaz {

// One spell as one class gets it.
struct ClassSpellRow {
  int64_t id = 0;
  std::string name;  // page title, else name
  std::string class_code;
  uint32_t required_class_level = 0;
  bool is_autogranted = false;
  std::optional<std::string> target_type;
  std::optional<std::string> spell_type;
  bool is_beneficial = false;
  bool is_song = false;
  std::optional<std::string> role;
  std::optional<std::string> era;
  std::optional<int64_t> mana;
  std::optional<std::string> duration;
  std::optional<double> casting_time;  // seconds
  std::optional<double> recast_time;   // seconds
  std::optional<std::string> icon;
  bool is_summon = false;
  std::optional<int64_t> dmg_min;
  std::optional<int64_t> dmg_max;
  std::optional<int64_t> heal_min;
  std::optional<int64_t> heal_max;
  std::optional<std::string> resolved_description;
};
void write_json(JsonWriter& w, const ClassSpellRow& row);
std::string write_class_spells(std::span<const ClassSpellRow> rows);

// Which of the optional client tables the statement may join.
struct ClientTables {
  bool client = false;  // spell_client
  bool file = false;    // spell_client_file
};
ClientTables probe_client_tables(const Connection& wiki);

// The class-spell statement: the list of classes (bind_list), then the level.
std::string class_spells_sql(ClientTables tables);

Result<ClassSpellRow> read_class_spell_row(const Statement& st);

// Rows by required level, then spell name. An unreadable row is left out; a failing step ends
// the list with the rows read so far.
Result<std::vector<ClassSpellRow>> load_class_spells(const Connection& wiki,
                                                     std::span<const std::string> classes,
                                                     uint32_t level);

// Spell id to icon for the ids that have one; unreadable rows are left out.
Result<std::map<int64_t, std::string>> load_spell_icons(const Connection& wiki,
                                                        std::span<const int64_t> ids);

// Spell id to the name of its lowest-numbered buff line; any unreadable row fails the call.
Result<std::map<int64_t, std::string>> load_spell_lines(const Connection& wiki);

}  // namespace vaz
