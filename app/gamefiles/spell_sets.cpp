#include "app/gamefiles/spell_sets.hpp"

#include <map>
#include <optional>

#include "app/gamefiles/client_lines.hpp"
#include "app/gamefiles/client_write.hpp"
#include "engine/support/format.hpp"
#include "engine/support/text.hpp"

namespace vaz {

namespace {

constexpr std::string_view kSetPrefix = "SpellLoadout";
constexpr std::string_view kGemField = "slot";

struct SetDraft {
  std::string name;
  std::map<uint32_t, int64_t> gems;  // gem number → client number
};

// "SpellLoadout{n}.{field}": the set number and the field, or none.
std::optional<std::pair<uint32_t, std::string_view>> split_set_key(std::string_view key) {
  if (!key.starts_with(kSetPrefix)) return std::nullopt;
  key.remove_prefix(kSetPrefix.size());
  const auto dot = key.find('.');
  const auto number = parse_plain_u32(key.substr(0, dot));
  if (!number) return std::nullopt;
  return std::pair{*number,
                   dot == std::string_view::npos ? std::string_view() : key.substr(dot + 1)};
}

void read_set_line(std::string_view key, std::string_view value,
                   std::map<uint32_t, SetDraft>& sets) {
  const auto split = split_set_key(key);
  if (!split) return;
  auto& set = sets[split->first];
  const std::string_view field = split->second;
  if (ascii_iequals(field, "name")) {
    set.name = std::string(value);
    return;
  }
  if (!field.starts_with(kGemField)) return;
  const auto gem = parse_plain_u32(field.substr(kGemField.size()));
  const auto number = parse_plain_i64(value);
  if (gem && number && *gem <= kHighestReadGem) set.gems[*gem] = *number;
}

// Gems past the 14th count against `extra_budget`; the gems left empty go into `read`.
SpellLoadout finish_set(const SetDraft& draft, const ImportMap& ids, uint64_t& extra_budget,
                        SpellSetRead& read) {
  uint32_t highest = std::max(kSpellSetGems, draft.gems.rbegin()->first);
  const uint64_t extra = highest - kSpellSetGems;
  if (extra > extra_budget) {
    highest = kSpellSetGems;
  } else {
    extra_budget -= extra;
  }
  SpellLoadout set{draft.name, {}};
  set.slots.resize(highest);
  for (const auto& [gem, number] : draft.gems) {
    if (gem == 0 || gem > highest || number <= 0) continue;
    auto id = ids.find(number);
    if (id) {
      set.slots[gem - 1] = *id;
      continue;
    }
    ++read.gems_left_empty;
    if (read.empty_gems.size() < kNamedEmptyGems) {
      // The set being finished comes next in `read.sets`.
      read.empty_gems.push_back({read.sets.size() + 1, draft.name, gem, number, id.error()});
    }
  }
  return set;
}

// A line of sets 1 to `set_count`, whatever its field.
bool is_written_set_line(std::string_view piece, std::size_t set_count) {
  const auto trimmed = trim_unicode_whitespace(piece);
  const auto key = trim_unicode_whitespace(trimmed.substr(0, trimmed.find('=')));
  const auto split = split_set_key(key);
  return split && split->first >= 1 && split->first <= set_count;
}

}  // namespace

SpellSetLines spell_set_lines(std::span<const SpellLoadout> sets, const ExportMap& numbers) {
  SpellSetLines out;
  for (std::size_t i = 0; i < sets.size(); ++i) {
    const std::size_t n = i + 1;
    out.lines.push_back(vaz::format("SpellLoadout{}.inuse=1", n));
    if (!sets[i].name.empty()) {
      out.lines.push_back(vaz::format("SpellLoadout{}.name={}", n, one_line(sets[i].name)));
    }
    for (uint32_t k = 1; k <= kSpellSetGems; ++k) {
      int64_t number = -1;
      if (k <= sets[i].slots.size() && sets[i].slots[k - 1]) {
        auto hit = numbers.find(*sets[i].slots[k - 1]);
        if (hit != numbers.end()) {
          number = hit->second;
        } else {
          ++out.unresolved;
        }
      }
      out.lines.push_back(vaz::format("SpellLoadout{}.slot{}={}", n, k, number));
    }
  }
  return out;
}

void write_json(JsonWriter& w, const EmptyGem& gem) {
  w.begin_object();
  field(w, "set", gem.set);
  field(w, "set_name", gem.set_name);
  field(w, "gem", gem.gem);
  field(w, "client_number", gem.client_number);
  field(w, "why", gem.why);
  w.end_object();
}

std::vector<SpellLoadout> parse_spell_set_section(std::string_view text, const ImportMap& ids) {
  return read_spell_set_section(text, ids).sets;
}

SpellSetRead read_spell_set_section(std::string_view text, const ImportMap& ids) {
  std::map<uint32_t, SetDraft> drafts;
  bool inside = false;
  for (std::string_view line : split_client_lines(text)) {
    line = trim_unicode_whitespace(line);
    if (auto opens = section_header_opens(line, kSpellSetHeader)) {
      inside = *opens;
      continue;
    }
    const auto equals = line.find('=');
    if (!inside || equals == std::string_view::npos) continue;
    read_set_line(line.substr(0, equals), line.substr(equals + 1), drafts);
  }
  SpellSetRead read;
  uint64_t extra_budget = kExtraGemBudget;
  for (const auto& [number, draft] : drafts) {
    if (!draft.gems.empty()) read.sets.push_back(finish_set(draft, ids, extra_budget, read));
  }
  return read;
}

std::string rewrite_spell_set_section(std::string_view text, std::span<const std::string> block,
                                      std::size_t set_count) {
  const auto pieces = split_client_lines(text);
  std::vector<std::string> out;
  const auto section = find_ini_section(pieces, kSpellSetHeader);
  if (!section) {
    out.assign(pieces.begin(), pieces.end());
    out.emplace_back(kSpellSetHeader);
    out.insert(out.end(), block.begin(), block.end());
    return join_client_lines(out, client_text_form(text));
  }
  out.assign(pieces.begin(), pieces.begin() + section->header + 1);
  std::optional<std::size_t> block_at;
  for (std::size_t i = section->header + 1; i < section->body_end; ++i) {
    if (is_written_set_line(pieces[i], set_count)) {
      if (!block_at) block_at = out.size();
      continue;
    }
    out.emplace_back(pieces[i]);
  }
  const auto at = out.begin() + static_cast<std::ptrdiff_t>(block_at.value_or(section->header + 1));
  out.insert(at, block.begin(), block.end());
  out.insert(out.end(), pieces.begin() + section->body_end, pieces.end());
  return join_client_lines(out, client_text_form(text));
}

uint64_t count_sets_in_use(std::string_view text) {
  uint64_t count = 0;
  bool inside = false;
  for (std::string_view line : split_client_lines(text)) {
    line = trim_unicode_whitespace(line);
    if (auto opens = section_header_opens(line, kSpellSetHeader)) {
      inside = *opens;
      continue;
    }
    const auto equals = line.find('=');
    if (!inside || equals == std::string_view::npos) continue;
    const auto key = ascii_lower(trim_unicode_whitespace(line.substr(0, equals)));
    if (key.ends_with(".inuse") && trim_unicode_whitespace(line.substr(equals + 1)) == "1") ++count;
  }
  return count;
}

}  // namespace vaz
