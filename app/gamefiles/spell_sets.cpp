#include "app/gamefiles/spell_sets.hpp"

#include <algorithm>
#include <limits>
#include <optional>
#include <set>

#include "app/gamefiles/client_lines.hpp"
#include "app/gamefiles/client_write.hpp"
#include "engine/support/format.hpp"
#include "engine/support/text.hpp"

namespace vaz {

namespace {

constexpr std::string_view kSetPrefix = "SpellLoadout";
constexpr std::string_view kGemField = "slot";
constexpr std::string_view kNameField = "name";

constexpr std::string_view kInUseField = "inuse";

// A line of a set: "SpellLoadout{n}.{field}" before the first "=" (trimmed, any letter case), and
// what follows that "=" when there is one.
struct SetLine {
  uint32_t set = 0;
  std::string_view field;
  std::optional<std::string_view> value;
  std::string_view text;  // the whole line, trimmed
};

// The one rule by which the reader takes a line of a set and the writer replaces it.
std::optional<SetLine> parse_set_line(std::string_view piece) {
  const auto line = trim_unicode_whitespace(piece);
  const auto equals = line.find('=');
  std::string_view key = trim_unicode_whitespace(line.substr(0, equals));
  if (key.size() < kSetPrefix.size() ||
      !ascii_iequals(key.substr(0, kSetPrefix.size()), kSetPrefix)) {
    return std::nullopt;
  }
  key.remove_prefix(kSetPrefix.size());
  const auto dot = key.find('.');
  const auto number = parse_plain_u32(key.substr(0, dot));
  if (!number) return std::nullopt;
  SetLine out{*number, dot == std::string_view::npos ? std::string_view() : key.substr(dot + 1),
              std::nullopt, line};
  if (equals != std::string_view::npos) out.value = line.substr(equals + 1);
  return out;
}

// The gem number of a gem field ("slot{k}" in any case), or none.
std::optional<uint32_t> gem_of(std::string_view field) {
  if (field.size() < kGemField.size() ||
      !ascii_iequals(field.substr(0, kGemField.size()), kGemField)) {
    return std::nullopt;
  }
  return parse_plain_u32(field.substr(kGemField.size()));
}

GemEntry gem_entry(std::string_view value) {
  const auto trimmed = trim_unicode_whitespace(value);
  const auto number = parse_plain_i64(trimmed);
  return number ? GemEntry{number, {}} : GemEntry{std::nullopt, std::string(trimmed)};
}

// Whether a gem line gives anything: a spell number, or a text that is none. A number of 0 or
// below, like an empty value, is an empty gem, which is what a gem without a line is too.
bool holds_something(const GemEntry& entry) {
  return entry.number ? *entry.number > 0 : !entry.text.empty();
}

LeftOutLine left_out(const SetLine& line, std::string why) {
  return {std::string(line.text), gem_of(line.field),
          line.value ? parse_plain_i64(trim_unicode_whitespace(*line.value)) : std::nullopt,
          std::move(why), !line.value || ascii_iequals(line.field, kInUseField)};
}

// Takes the lines of sets one by one into drafts. A line a write of its set would drop without
// writing back what it gives goes to the set's lines left out.
class DraftReader {
 public:
  void take(const SetLine& line) {
    auto& set = drafts_[line.set];
    if (!line.value) {
      set.left_out.push_back(left_out(line, "the line gives no value"));
    } else if (ascii_iequals(line.field, kNameField)) {
      take_name(line, set);
    } else if (ascii_iequals(line.field, kInUseField)) {
      if (trim_unicode_whitespace(*line.value) != "1") {
        set.left_out.push_back(left_out(line, "every set is written back as in use (inuse=1)"));
      }
    } else if (const auto gem = gem_of(line.field)) {
      take_gem(line, *gem, set);
    } else {
      set.left_out.push_back(left_out(
          line, line.field.empty()
                    ? std::string("the line names no field of the set")
                    : vaz::format("the field “{}” is not one the planner reads", line.field)));
    }
  }

  SpellSetDrafts done() && { return std::move(drafts_); }

 private:
  void take_name(const SetLine& line, SpellSetDraft& set) {
    auto& earlier = name_lines_[line.set];
    if (!earlier.empty() && set.name != *line.value) {
      set.left_out.push_back(
          left_out(*parse_set_line(earlier), "a later name line of the set was read instead"));
    }
    earlier = std::string(line.text);
    set.name = std::string(*line.value);
    if (one_line(set.name) != set.name) {
      set.left_out.push_back(
          left_out(line, "the name holds a line break or a NUL, which is written back as a blank"));
    }
  }

  void take_gem(const SetLine& line, uint32_t gem, SpellSetDraft& set) {
    const GemEntry entry = gem_entry(*line.value);
    if (gem == 0 || gem > kSpellSetGems) {
      // Gems past the 14th are read all the same; the page and a write keep only 14.
      if (holds_something(entry)) {
        set.left_out.push_back(left_out(
            line, gem == 0 ? "the game has no gem 0" : "only gems 1 to 14 are written back"));
      }
      if (gem <= kHighestReadGem) set.gems[gem] = entry;
      return;
    }
    auto& earlier = gem_lines_[{line.set, gem}];
    if (const auto held = set.gems.find(gem);
        held != set.gems.end() && holds_something(held->second) && held->second != entry) {
      set.left_out.push_back(left_out(
          *parse_set_line(earlier),
          vaz::format("a later line of the set gives gem {} again, and that one was read", gem)));
    }
    earlier = std::string(line.text);
    set.gems[gem] = entry;
  }

  SpellSetDrafts drafts_;
  // The last line read of each set's name and of each of its 14 gems.
  std::map<uint32_t, std::string> name_lines_;
  std::map<std::pair<uint32_t, uint32_t>, std::string> gem_lines_;
};

void name_gem(std::vector<NamedGem>& named, NamedGem gem) {
  if (named.size() < kNamedGems) named.push_back(std::move(gem));
}

// Why a gem whose line holds `entry` was left empty, or none when the line leaves it empty itself.
std::optional<std::string> why_empty(const GemEntry& entry, const ImportMap& ids,
                                     std::optional<int64_t>& id) {
  if (!entry.number) {
    if (entry.text.empty()) return std::nullopt;
    return vaz::format("the file gives “{}” there, which is no spell number", entry.text);
  }
  if (*entry.number <= 0) return std::nullopt;
  auto found = ids.find(*entry.number);
  if (found) {
    id = *found;
    return std::nullopt;
  }
  return found.error();
}

// The client number each of a set's 14 gems holds (none where it holds no spell number), up to the
// last that holds one.
std::vector<std::optional<int64_t>> gem_numbers(const SpellSetDraft& draft) {
  std::vector<std::optional<int64_t>> numbers;
  for (const auto& [gem, entry] : draft.gems) {
    if (gem < 1 || gem > kSpellSetGems || !entry.number || *entry.number <= 0) continue;
    numbers.resize(std::max<std::size_t>(numbers.size(), gem));
    numbers[gem - 1] = entry.number;
  }
  return numbers;
}

// `file` names the file and the highest set read there; the set adds the numbers of its own gems.
// Gems past the 14th count against `extra_budget`; the gems left empty go into `read`.
SpellLoadout finish_set(const SpellSetDraft& draft, const ImportMap& ids,
                        const SpellSetOrigin& file, uint64_t& extra_budget, SpellSetRead& read) {
  uint32_t highest = std::max(kSpellSetGems, draft.gems.empty() ? 0 : draft.gems.rbegin()->first);
  const uint64_t extra = highest - kSpellSetGems;
  if (extra > extra_budget) {
    highest = kSpellSetGems;
  } else {
    extra_budget -= extra;
  }
  SpellLoadout set{draft.name, {}, SpellSetOrigin{file.file, file.last_set, gem_numbers(draft)}};
  set.slots.resize(highest);
  // The set being finished comes next in `read.sets`.
  const uint64_t place = read.sets.size() + 1;
  for (const auto& [gem, entry] : draft.gems) {
    if (gem == 0 || gem > highest) continue;
    std::optional<int64_t> id;
    auto why = why_empty(entry, ids, id);
    set.slots[gem - 1] = id;
    // A gem past the 14th is named among the lines left out.
    if (!why || gem > kSpellSetGems) continue;
    ++read.gems_left_empty;
    name_gem(read.empty_gems, {place, draft.name, gem, entry.number, std::move(*why)});
  }
  for (const auto& line : draft.left_out) {
    ++read.lines_left_out;
    name_gem(read.empty_gems,
             {place, draft.name, line.gem, line.client_number, line.why, line.line});
  }
  return set;
}

// Whether the reader takes a set: one with a gem line or a name.
bool is_read(const SpellSetDraft& draft) {
  return !draft.gems.empty() || !draft.name.empty();
}

// Whether a new set may take the number of a set the reader did not take: its lines give nothing.
bool is_free(const SpellSetPlaces& places, uint32_t number) {
  const auto held = places.held.find(number);
  return held == places.held.end() ||
         (!is_read(held->second) &&
          std::ranges::all_of(held->second.left_out, &LeftOutLine::only_marks_the_set));
}

// The sets of the file that a list read from it held and holds no more: those the read took, up
// to the highest it took, that the list does not fill now. Another file's sets are none of them.
std::vector<uint32_t> sets_left_behind(std::span<const SpellLoadout> sets,
                                       const SpellSetPlaces& places, std::string_view file_name) {
  // None while no set of the list was read from this file: a file may number a set 0.
  std::optional<uint32_t> last_read;
  for (const auto& set : sets) {
    if (set.read_from && ascii_iequals(set.read_from->file, file_name)) {
      last_read = std::max(last_read.value_or(0), set.read_from->last_set);
    }
  }
  std::vector<uint32_t> left;
  if (!last_read) return left;
  const std::set<uint32_t> filled(places.numbers.begin(), places.numbers.end());
  for (const auto& [number, draft] : places.held) {
    if (number > *last_read) break;
    if (is_read(draft) && !filled.contains(number)) left.push_back(number);
  }
  return left;
}

std::string numbers_text(std::span<const int64_t> numbers) {
  std::string text;
  for (int64_t n : numbers) text += (text.empty() ? "" : ", ") + std::to_string(n);
  return text;
}

std::optional<int64_t> number_read(const SpellLoadout& set, uint32_t k) {
  if (!set.read_from || k > set.read_from->gems.size()) return std::nullopt;
  return set.read_from->gems[k - 1];
}

std::optional<int64_t> number_held(const SpellSetDraft* held, uint32_t k) {
  if (!held) return std::nullopt;
  const auto gem = held->gems.find(k);
  return gem == held->gems.end() ? std::nullopt : gem->second.number;
}

// The number gem `k` of a set is written with, among those of its spell: the one the gem was read
// with, wherever its set now stands, else the one the file holds at this gem; else the spell's
// only one, else the highest of them (and the gem is named).
int64_t gem_number(const SpellLoadout& set, uint32_t k, const ExportMap& numbers,
                   const SpellSetDraft* held, uint64_t place, SpellSetLines& out) {
  if (k > set.slots.size() || !set.slots[k - 1]) return -1;
  const auto hit = numbers.find(*set.slots[k - 1]);
  if (hit == numbers.end() || hit->second.empty()) {
    ++out.unresolved;
    return -1;
  }
  const std::vector<int64_t>& candidates = hit->second;
  for (const auto number : {number_read(set, k), number_held(held, k)}) {
    if (number && std::ranges::binary_search(candidates, *number)) return *number;
  }
  if (candidates.size() == 1) return candidates.front();
  ++out.gems_chosen;
  name_gem(out.chosen_gems,
           {place, set.name, k, candidates.back(),
            vaz::format("the spell list gives this spell {} numbers ({}), and the file held none "
                        "of them at this gem; the highest was written",
                        candidates.size(), numbers_text(candidates))});
  return candidates.back();
}

}  // namespace

SpellSetDrafts read_spell_set_drafts(std::string_view text) {
  DraftReader reader;
  for_each_section_line(text, kSpellSetHeader, [&](std::string_view piece) {
    if (auto line = parse_set_line(piece)) reader.take(*line);
  });
  return std::move(reader).done();
}

SpellSetPlaces spell_set_places(std::span<const SpellLoadout> sets) {
  SpellSetPlaces places;
  for (std::size_t i = 0; i < sets.size(); ++i) {
    places.numbers.push_back(
        static_cast<uint32_t>(std::min<std::size_t>(i + 1, std::numeric_limits<uint32_t>::max())));
  }
  return places;
}

SpellSetPlaces spell_set_places(std::span<const SpellLoadout> sets, std::string_view file_text,
                                std::string_view file_name) {
  SpellSetPlaces places{{}, {}, read_spell_set_drafts(file_text)};
  uint64_t next = 1;
  for (const auto& [number, draft] : places.held) {
    if (places.numbers.size() == sets.size()) break;
    if (!is_read(draft)) continue;
    places.numbers.push_back(number);
    next = uint64_t{number} + 1;
  }
  // Above the last set read, the numbers whose lines give nothing: a line the reader neither took
  // nor could name (its set gives neither a gem nor a name) is never written over.
  constexpr uint64_t kHighest = std::numeric_limits<uint32_t>::max();
  for (; places.numbers.size() < sets.size() && next <= kHighest; ++next) {
    if (is_free(places, static_cast<uint32_t>(next))) {
      places.numbers.push_back(static_cast<uint32_t>(next));
    }
  }
  if (places.numbers.size() < sets.size()) {
    // Only a crafted file gets here: the lowest free numbers.
    const std::set<uint32_t> taken(places.numbers.begin(), places.numbers.end());
    for (uint32_t n = 1; places.numbers.size() < sets.size(); ++n) {
      if (!taken.contains(n) && is_free(places, n)) places.numbers.push_back(n);
    }
  }
  places.removed = sets_left_behind(sets, places, file_name);
  return places;
}

void write_json(JsonWriter& w, const NamedGem& gem) {
  w.begin_object();
  field(w, "set", gem.set);
  field(w, "set_name", gem.set_name);
  field(w, "gem", gem.gem);
  field(w, "client_number", gem.client_number);
  field(w, "why", gem.why);
  field(w, "line", gem.line);
  w.end_object();
}

SpellSetLines spell_set_lines(std::span<const SpellLoadout> sets, const ExportMap& numbers,
                              const SpellSetPlaces& places) {
  SpellSetLines out;
  for (std::size_t i = 0; i < sets.size() && i < places.numbers.size(); ++i) {
    const uint32_t n = places.numbers[i];
    const auto held = places.held.find(n);
    const SpellSetDraft* held_set = held == places.held.end() ? nullptr : &held->second;
    out.lines.push_back(vaz::format("SpellLoadout{}.inuse=1", n));
    if (!sets[i].name.empty()) {
      out.lines.push_back(vaz::format("SpellLoadout{}.name={}", n, one_line(sets[i].name)));
    }
    for (uint32_t k = 1; k <= kSpellSetGems; ++k) {
      const int64_t number = gem_number(sets[i], k, numbers, held_set, i + 1, out);
      out.lines.push_back(vaz::format("SpellLoadout{}.slot{}={}", n, k, number));
    }
  }
  return out;
}

std::vector<SpellLoadout> parse_spell_set_section(std::string_view text, const ImportMap& ids) {
  return read_spell_set_section(text, ids, {}).sets;
}

SpellSetRead read_spell_set_section(std::string_view text, const ImportMap& ids,
                                    std::string_view file_name) {
  SpellSetRead read;
  const auto drafts = read_spell_set_drafts(text);
  SpellSetOrigin file{std::string(file_name), 0, {}};
  for (const auto& [number, draft] : drafts) {
    if (is_read(draft)) file.last_set = number;
  }
  uint64_t extra_budget = kExtraGemBudget;
  for (const auto& [number, draft] : drafts) {
    if (is_read(draft)) read.sets.push_back(finish_set(draft, ids, file, extra_budget, read));
  }
  return read;
}

std::vector<uint32_t> sets_replaced(const SpellSetPlaces& places) {
  std::vector<uint32_t> numbers = places.numbers;
  numbers.insert(numbers.end(), places.removed.begin(), places.removed.end());
  return numbers;
}

std::string rewrite_spell_set_section(std::string_view text, std::span<const std::string> block,
                                      std::span<const uint32_t> written) {
  const auto pieces = split_client_lines(text);
  const auto sections = find_ini_sections(pieces, kSpellSetHeader);
  std::vector<std::string> out;
  if (sections.empty()) {
    out.assign(pieces.begin(), pieces.end());
    out.emplace_back(kSpellSetHeader);
    out.insert(out.end(), block.begin(), block.end());
    return join_client_lines(out, client_text_form(text));
  }
  const std::set<uint32_t> numbers(written.begin(), written.end());
  const auto is_written = [&](std::string_view piece) {
    const auto line = parse_set_line(piece);
    return line && numbers.contains(line->set);
  };
  std::optional<std::size_t> block_at;
  std::size_t from = 0;
  for (std::size_t s = 0; s < sections.size(); ++s) {
    out.insert(out.end(), pieces.begin() + from, pieces.begin() + sections[s].header + 1);
    for (std::size_t i = sections[s].header + 1; i < sections[s].body_end; ++i) {
      if (!is_written(pieces[i])) {
        out.emplace_back(pieces[i]);
      } else if (s == 0 && !block_at) {
        block_at = out.size();
      }
    }
    from = sections[s].body_end;
  }
  out.insert(out.end(), pieces.begin() + from, pieces.end());
  const auto at = block_at.value_or(sections.front().header + 1);
  out.insert(out.begin() + static_cast<std::ptrdiff_t>(at), block.begin(), block.end());
  return join_client_lines(out, client_text_form(text));
}

uint64_t count_sets_in_use(std::string_view text) {
  uint64_t count = 0;
  for_each_section_line(text, kSpellSetHeader, [&](std::string_view line) {
    const auto equals = line.find('=');
    if (equals == std::string_view::npos) return;
    const auto key = ascii_lower(trim_unicode_whitespace(line.substr(0, equals)));
    if (key.ends_with(".inuse") && trim_unicode_whitespace(line.substr(equals + 1)) == "1") ++count;
  });
  return count;
}

}  // namespace vaz
