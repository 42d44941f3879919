#pragma once
// The build as the page edits it, as commands receive and store it, and as build files hold it.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/support/expected.hpp"
#include "engine/support/json_read.hpp"
#include "engine/support/json_writer.hpp"

namespace vaz {

// Where a set read from a character's settings file came from: the file's name, the highest set
// number that read took from the file, and the client number each of its gems was read with (none
// where the file gave no spell number), up to the last of the 14 that held one. A write gives a gem
// that number back while it still names the gem's spell, and a write into that file removes the
// sets read there that the list no longer fills.
struct SpellSetOrigin {
  std::string file;
  uint32_t last_set = 0;
  std::vector<std::optional<int64_t>> gems;
  bool operator==(const SpellSetOrigin&) const = default;
};

// One spell set: its name and its gems in order, each a spell id or empty, and where it was read
// from when it was (builds stored before sets knew it load without it).
struct SpellLoadout {
  std::string name;
  std::vector<std::optional<int64_t>> slots;
  std::optional<SpellSetOrigin> read_from = std::nullopt;
  bool operator==(const SpellLoadout&) const = default;
};

struct BuildInput {
  std::string name;
  uint32_t level = 0;
  std::vector<std::string> classes;
  std::optional<std::string> race;
  std::map<std::string, int64_t> equipment;
  std::vector<std::string> enabled_eras;
  std::map<std::string, int64_t> pet_equipment;
  std::map<std::string, uint32_t> equipment_tiers;
  std::map<int64_t, uint32_t> spell_tiers;
  std::map<uint32_t, int64_t> spellbook;
  std::vector<SpellLoadout> loadouts;
  uint32_t aa_mnemonic_retention = 0;
  std::map<int64_t, uint32_t> aa_ranks;
  uint32_t aa_points_available = 0;
  std::vector<std::string> disabled_buffs;
  bool strict_buffs = false;
  std::optional<int64_t> pet_summon_spell_id;
  uint32_t pet_summon_tier = 0;
  bool bard_in_group = false;
  std::optional<uint32_t> pet_slot_override;
  std::map<std::string, std::map<std::string, int64_t>> augments;
  std::optional<std::string> stance;
  std::optional<std::string> invocation;
  std::vector<int64_t> external_buffs;
  std::vector<int64_t> manual_buffs;
  std::vector<std::string> other_buffs;
  bool allow_over_cap = false;
  std::vector<std::string> disabled_lines;

  bool operator==(const BuildInput&) const = default;
};

inline constexpr size_t kBuildInputFieldCount = 28;

// The field number (1 to 28) of a key, or nullopt for a key that names no field.
std::optional<int> build_input_field(std::string_view key);

// Reads the object form or the array form. Objects parsed with
// parse_json_keeping_duplicates report a field given twice. A failure inside the record names the
// value's place below `place` (`level`, `equipment_tiers.HEAD`, or `build.level` under a command
// argument).
Result<BuildInput> read_build_input(const Json& value, const JsonPlace& place = {});
void write_json(JsonWriter& w, const BuildInput& build);

Result<SpellLoadout> read_spell_loadout(const Json& value, const JsonPlace& place = {});
Result<std::vector<SpellLoadout>> read_spell_loadouts(const Json& value,
                                                      const JsonPlace& place = {});
void write_json(JsonWriter& w, const SpellLoadout& loadout);

}  // namespace vaz
