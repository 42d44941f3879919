#pragma once
// The client's spell list spells_us.txt and the two ways between its spell numbers and the
// game-data spell ids, matched through the name key.
#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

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
// "Searing Lance (Wizard)" for the spell the client calls "Searing Lance".
struct GameSpellNames {
  const FlatMap<int64_t, std::string>& titles;
  const FlatMap<int64_t, std::string>& own_names;
};

// Which game-data spells a client spell's name names: those whose page title is that name as
// written (surrounding blanks aside), else those whose page title has its name key, else those
// whose own name is it as written, else those whose own name has its name key. So a client spell
// that a page title names keeps that spell, and spells whose names differ only where the name key
// folds them ("Vaelen`s Ward", "Vaelen's Ward") stay apart when the client writes them apart. Both
// directions of the mapping follow this one rule, so a number read as a spell is one that spell is
// written with, and a number written for a spell reads back as it whenever the list has such a
// number for it.
class SpellNameIndex {
 public:
  explicit SpellNameIndex(const GameSpellNames& names);
  // The ids, ascending; empty when no spell has that name.
  std::span<const int64_t> spells_named(std::string_view client_name) const;

 private:
  using ByName = std::map<std::string, std::vector<int64_t>, std::less<>>;
  std::array<ByName, 4> tiers_;  // title as written, title's key, own name as written, own's key
};

// Game-data spell id → the client numbers it is written with, ascending; spells without one are
// absent. Those are the numbers the reader reads back as the spell (their name names it alone);
// only a spell that has none of them gets the numbers whose name names it among others, which the
// reader leaves empty and names. A spell with several (two ranks the client lists under one name)
// is written with the one its gem was read with or the file holds there, else with the highest,
// and the write names that gem.
using ExportMap = std::map<int64_t, std::vector<int64_t>>;
ExportMap map_spells_to_game_ids(const SpellList& spells, const GameSpellNames& names);

// Client number → game-data id, for reading sets.
class ImportMap {
 public:
  ImportMap(const SpellList& spells, const GameSpellNames& names);
  // The game-data id of the spell a client number names, or why it names none: a number the list
  // lacks, a name no spell has, or a name several spells share (the planner cannot tell which).
  // Readers pass over a number of 0 or less themselves: a gem the file leaves empty.
  Result<int64_t> find(int64_t client_number) const;

 private:
  const SpellList& spells_;
  const FlatMap<int64_t, std::string>& titles_;
  SpellNameIndex index_;
};

}  // namespace vaz
