#pragma once
// The [SpellLoadouts] section of a character's settings file: the lines written for the build's
// spell sets, reading them back, rewriting only the sets written, and counting the sets in use.
#include <cstdint>
#include <map>
#include <optional>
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

// A gem line as read: the client number, or the text when it is none ("" for an empty value).
struct GemEntry {
  std::optional<int64_t> number;
  std::string text;
  bool operator==(const GemEntry&) const = default;
};

// A line of a set that a write of the set drops although it gives something the set does not
// take back: a gem the game has not, a gem past the 14 written, a field the planner does not read,
// a value other than the one written, a line a later one of the set replaces.
struct LeftOutLine {
  std::string line;                      // trimmed, as the file holds it
  std::optional<uint32_t> gem;           // when its field names a gem
  std::optional<int64_t> client_number;  // when its value is a number
  std::string why;
  // A line without a value, or the set's inuse flag: a new set written over a set of such lines
  // alone loses nothing.
  bool only_marks_the_set = false;
  bool operator==(const LeftOutLine&) const = default;
};

// One set of the file as its lines give it, a later line of the set replacing an earlier one.
struct SpellSetDraft {
  std::string name;
  std::map<uint32_t, GemEntry> gems = {};  // gem number → what its line holds
  std::vector<LeftOutLine> left_out = {};  // in the order the reader finds them
  bool operator==(const SpellSetDraft&) const = default;
};

// Every set named by a line of any [SpellLoadouts] section, by number. A line of a set has the key
// "SpellLoadout{n}.{field}", the key trimmed and in any letter case: the writer replaces such
// lines, and the reader takes each of them or keeps it among the set's lines left out.
using SpellSetDrafts = std::map<uint32_t, SpellSetDraft>;
SpellSetDrafts read_spell_set_drafts(std::string_view text);

// Where a write puts the sets of its list, and what the file holds there. The i-th set goes to the
// number of the i-th set the reader takes from the file, so a set read from it goes back under its
// own number and a gap in the numbers stays; the sets past those take the numbers after the last
// whose lines give nothing (none, or only inuse lines and lines without a value), so no line the
// reader did not take is written over. The sets the list was read from in this file (by the file's
// name, up to the highest set that read took) that it no longer fills are removed: a set deleted in
// the planner leaves the game's file too, and no set stands there twice. Sets no read took stay.
// Without a file: 1 to N.
struct SpellSetPlaces {
  std::vector<uint32_t> numbers;  // per set of the list
  std::vector<uint32_t> removed;  // the file's sets whose lines go without a set written there
  SpellSetDrafts held;            // what the file holds, by number
};
SpellSetPlaces spell_set_places(std::span<const SpellLoadout> sets);
SpellSetPlaces spell_set_places(std::span<const SpellLoadout> sets, std::string_view file_text,
                                std::string_view file_name);

// A gem the planner names: one a read left empty although the file gives something there, one a
// write gave a number chosen among several, or a line of a set read that a write leaves out.
struct NamedGem {
  uint64_t set = 0;  // the set's place in the list read or written, from 1
  std::string set_name;
  std::optional<uint32_t> gem;           // none for a line whose field names no gem
  std::optional<int64_t> client_number;  // none when the file's text there is no number
  std::string why;
  // For a line left out: the line, which a write of the set at this place drops whatever the set
  // then holds. None for a gem, which is written as an empty gem unless it is filled.
  std::optional<std::string> line = std::nullopt;
};
void write_json(JsonWriter& w, const NamedGem& gem);

// The gems a read or write names one by one; a crafted file or list may hold a great many, which
// are then only counted.
inline constexpr std::size_t kNamedGems = 1000;

struct SpellSetLines {
  std::vector<std::string> lines;  // without line endings
  uint64_t unresolved = 0;         // gems holding a spell that has no client number
  // Gems whose spell has several client numbers, none of them the one the file held there: the
  // highest was written.
  uint64_t gems_chosen = 0;
  std::vector<NamedGem> chosen_gems;  // the first kNamedGems of them
};

// Per set, under its number in `places`: "SpellLoadout{n}.inuse=1", the name line when the name is
// not empty, then the 14 gem lines (the client number, or -1). A spell with several client numbers
// keeps the one its gem was read with, else the one the file holds at that gem.
SpellSetLines spell_set_lines(std::span<const SpellLoadout> sets, const ExportMap& numbers,
                              const SpellSetPlaces& places);

// Every [SpellLoadouts] section's sets that have a gem line or a name (a set of the game's with no
// spell in it yet keeps its name), in ascending set number, each of at least 14 gems. Gems past
// the 14th count against kExtraGemBudget.
std::vector<SpellLoadout> parse_spell_set_section(std::string_view text, const ImportMap& ids);

struct SpellSetRead {
  // As parse_spell_set_section reads them, each with where it was read from (`file_name`).
  std::vector<SpellLoadout> sets;
  // Gems of those sets the file gives a spell or a text in that no spell was read from.
  uint64_t gems_left_empty = 0;
  // Lines of those sets a write of them leaves out (LeftOutLine).
  uint64_t lines_left_out = 0;
  // The first kNamedGems of both, set by set: its gems left empty gem by gem, then its lines left
  // out as the reader finds them.
  std::vector<NamedGem> empty_gems;
};
SpellSetRead read_spell_set_section(std::string_view text, const ImportMap& ids,
                                    std::string_view file_name);

// The numbers of the sets whose lines a write replaces: those written and those removed.
std::vector<uint32_t> sets_replaced(const SpellSetPlaces& places);

// The file's text with every line of the sets numbered in `written`, in every [SpellLoadouts]
// section, replaced by `block` (at the place of the first of them in the first section, else right
// after its header), everything else kept in place; the section is appended when missing. One line
// ending throughout, nothing added at the end.
std::string rewrite_spell_set_section(std::string_view text, std::span<const std::string> block,
                                      std::span<const uint32_t> written);

// The lines ".inuse=1" inside [SpellLoadouts] sections.
uint64_t count_sets_in_use(std::string_view text);

}  // namespace vaz
