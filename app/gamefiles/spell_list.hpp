#pragma once
// The client's spell list spells_us.txt and the two ways between its spell numbers and the
// game-data spell ids, matched through the name key.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/support/expected.hpp"
#include "engine/support/flat_map.hpp"

namespace vaz {

// Client spell number → name.
using SpellList = std::map<int64_t, std::string>;

// Lines "number^name[^anything]": the number a plain signed 64-bit decimal (optional sign, no
// blanks), the name not empty and kept as written; other lines are skipped, a later number
// replaces an earlier one.
SpellList parse_spell_list(std::string_view text);

// spells_us.txt of the game folder (none when none is found), read as strict UTF-8. A list that
// cannot be had says where it was looked for and why: no game folder, a file that cannot be read
// ("could not read {path} ({cause})"), or one that lists no spells.
Result<SpellList> read_spells_us(const std::optional<std::filesystem::path>& folder);

// The same, with every problem giving an empty list.
SpellList load_spells_us(const std::optional<std::filesystem::path>& folder);

// The game data's names of its spells: `titles` holds each spell's page title, else its name (the
// name the planner shows); `own_names` the spell's own name where its page title is another, as in
// "Searing Lance (Wizard)" for the spell the client calls "Searing Lance". A client name is matched
// against the page titles first and only then against the own names, so a client spell that a
// page title names keeps that spell.
struct GameSpellNames {
  const FlatMap<int64_t, std::string>& titles;
  const FlatMap<int64_t, std::string>& own_names;
};

// Game-data spell id → client number, for writing sets. When client numbers share a name key the
// highest wins; spells without a client number are absent.
using ExportMap = std::map<int64_t, int64_t>;
ExportMap map_spells_to_game_ids(const SpellList& spells, const GameSpellNames& names);

// Client number → game-data id, for reading sets.
class ImportMap {
 public:
  ImportMap(const SpellList& spells, const GameSpellNames& names);
  // The game-data id of the spell a client number names, or why it names none. Readers pass over a
  // number of 0 or less themselves: a gem the file leaves empty.
  Result<int64_t> find(int64_t client_number) const;

 private:
  const SpellList& spells_;
  // name key → game-data id, of the page titles and of the own names; when game-data spells share
  // a name key in one of them the highest id wins there.
  std::map<std::string, int64_t> by_title_;
  std::map<std::string, int64_t> by_own_name_;
};

}  // namespace vaz
