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

// Game-data spell id → client number, for writing sets. When client numbers share a name key the
// highest wins; spells without a client number are absent.
using ExportMap = std::map<int64_t, int64_t>;
ExportMap map_spells_to_game_ids(const SpellList& spells,
                                 const FlatMap<int64_t, std::string>& spell_names);

// Client number → game-data id, for reading sets. When game-data spells share a name key the
// highest id wins.
class ImportMap {
 public:
  ImportMap(const SpellList& spells, const FlatMap<int64_t, std::string>& spell_names);
  std::optional<int64_t> game_id(int64_t client_number) const;

 private:
  const SpellList& spells_;
  std::map<std::string, int64_t> by_key_;
};

}  // namespace vaz
