#pragma once
// The [SpellLoadouts] section of a character's settings file: the lines written for the build's
// spell sets, reading them back, rewriting only the sets written, and counting the sets in use.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/gamefiles/spell_list.hpp"
#include "engine/model/build_input.hpp"
#include "engine/support/json_writer.hpp"

namespace vaz {

inline constexpr std::string_view kSpellSetHeader = "[SpellLoadouts]";
// A set has this many gem lines in the file.
inline constexpr uint32_t kSpellSetGems = 14;
// Gem numbers above this are ignored when reading, so a crafted file cannot ask for huge sets.
inline constexpr uint32_t kHighestReadGem = 1000;
// Gem squares a whole file may ask for beyond the 14 of each set. A set that would take the file
// past it keeps only its first 14 gems, so many sets of 1,000 gems cannot exhaust memory either.
inline constexpr uint64_t kExtraGemBudget = 100'000;

struct SpellSetLines {
  std::vector<std::string> lines;  // without line endings
  uint64_t unresolved = 0;         // gems holding a spell that has no client number
};

// Per set n (from 1): "SpellLoadout{n}.inuse=1", the name line when the name is not empty, then
// the 14 gem lines (the client number, or -1).
SpellSetLines spell_set_lines(std::span<const SpellLoadout> sets, const ExportMap& numbers);

// Every [SpellLoadouts] section's sets, in ascending set number; sets without a gem line dropped.
// Gems past the 14th count against kExtraGemBudget.
std::vector<SpellLoadout> parse_spell_set_section(std::string_view text, const ImportMap& ids);

// A gem of a set read that names a client spell (a number above 0) and was left empty, and why.
struct EmptyGem {
  uint64_t set = 0;  // the set's place among the sets read, from 1: the number a write gives it
  std::string set_name;
  uint32_t gem = 0;
  int64_t client_number = 0;
  std::string why;
};
void write_json(JsonWriter& w, const EmptyGem& gem);

// The empty gems an import names one by one; a crafted file may hold a great many, which are then
// only counted.
inline constexpr std::size_t kNamedEmptyGems = 1000;

struct SpellSetRead {
  std::vector<SpellLoadout> sets;    // as parse_spell_set_section reads them
  uint64_t gems_left_empty = 0;      // gems of those sets naming a client spell that `ids` lacks
  std::vector<EmptyGem> empty_gems;  // the first kNamedEmptyGems of them, set by set, gem by gem
};
SpellSetRead read_spell_set_section(std::string_view text, const ImportMap& ids);

// The file's text with the lines of sets 1 to `set_count` replaced by `block` (at the place of the
// first of them, else right after the header), everything else kept in place; the section is
// appended when missing. One line ending throughout, nothing added at the end.
std::string rewrite_spell_set_section(std::string_view text, std::span<const std::string> block,
                                      std::size_t set_count);

// The lines ".inuse=1" inside [SpellLoadouts] sections.
uint64_t count_sets_in_use(std::string_view text);

}  // namespace vaz
