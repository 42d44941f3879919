#pragma once
// Everything the spell information window shows about one spell: its own columns, the classes
// that get it, its buff lines, where it is acquired, the items that carry it and its wiki link.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/db/sqlite.hpp"
#include "engine/support/expected.hpp"
#include "engine/support/json_writer.hpp"

namespace vaz {

struct SpellClassLevel {
  std::string class_code;
  uint32_t level = 0;
  bool autogranted = false;
};
void write_json(JsonWriter& w, const SpellClassLevel& level);  // [code, level, autogranted]

struct SpellSource {
  std::string source_type;
  std::optional<std::string> zone;
  std::optional<std::string> npc;
  std::optional<std::string> area;
  std::optional<std::string> loc;
  std::optional<std::string> class_source;
  std::optional<std::string> raw_text;
};
void write_json(JsonWriter& w, const SpellSource& source);

struct SpellInfo {
  int64_t id = 0;
  std::string name;
  std::optional<std::string> description;
  std::optional<int64_t> mana;
  std::optional<double> casting_time;
  std::optional<double> recast_time;
  std::optional<std::string> duration;
  std::optional<std::string> target_type;
  std::optional<std::string> resist_type;
  std::optional<std::string> era;
  bool is_song = false;
  std::vector<SpellClassLevel> class_levels;
  std::vector<std::string> buff_lines;
  std::vector<SpellSource> sources;
  std::vector<std::string> item_sources;
  std::string wiki_url;
};
void write_json(JsonWriter& w, const SpellInfo& info);

Result<SpellSource> read_spell_info_row(const Statement& st);

// Any unreadable row, and any statement that fails once its table exists, fails the whole call;
// a missing optional table leaves its part empty. An unknown id fails with "Query returned no
// rows".
Result<SpellInfo> load_spell_info(const Connection& wiki, int64_t id);

}  // namespace vaz
