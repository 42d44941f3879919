#include "app/gamefiles/spell_list.hpp"

#include "app/gamefiles/client_lines.hpp"
#include "app/platform/file_replace.hpp"
#include "engine/model/names.hpp"
#include "engine/support/format.hpp"
#include "engine/support/text.hpp"

namespace vaz {

SpellList parse_spell_list(std::string_view text) {
  SpellList spells;
  for (std::string_view line : split_client_lines(text)) {
    const auto caret = line.find('^');
    if (caret == std::string_view::npos) continue;
    const auto number = parse_plain_i64(line.substr(0, caret));
    std::string_view name = line.substr(caret + 1);
    name = name.substr(0, name.find('^'));
    if (!number || name.empty()) continue;
    spells.insert_or_assign(*number, std::string(name));
  }
  return spells;
}

Result<SpellList> read_spells_us(const std::optional<std::filesystem::path>& folder) {
  if (!folder) {
    return fail(
        std::string("spells_us.txt is read from the game folder, and no game folder is set"));
  }
  const auto path = *folder / "spells_us.txt";
  auto text = read_utf8_file(path);
  if (!text) return fail(vaz::format("could not read {} ({})", path.string(), text.error()));
  auto spells = parse_spell_list(*text);
  if (spells.empty()) return fail(vaz::format("{} lists no spells", path.string()));
  return spells;
}

SpellList load_spells_us(const std::optional<std::filesystem::path>& folder) {
  auto spells = read_spells_us(folder);
  return spells ? std::move(*spells) : SpellList{};
}

namespace {

constexpr std::string_view kNoSpellList = "no spell list was found";
constexpr std::string_view kNumberNotListed = "the spell list does not name that number";
// Spells named one by one where a client name names several.
constexpr std::size_t kNamedCandidates = 5;

using ByName = std::map<std::string, std::vector<int64_t>, std::less<>>;

// The maps are walked in ascending id order, so every list of ids comes out ascending.
void add_names(const FlatMap<int64_t, std::string>& names, ByName& as_written, ByName& by_key) {
  for (const auto& [id, name] : names) {
    as_written[std::string(trim_unicode_whitespace(name))].push_back(id);
    by_key[normalize_name_key(name)].push_back(id);
  }
}

std::span<const int64_t> ids_of(const ByName& by_name, std::string_view name) {
  const auto hit = by_name.find(name);
  return hit == by_name.end() ? std::span<const int64_t>() : std::span<const int64_t>(hit->second);
}

std::string several_spells(std::string_view client_name, std::span<const int64_t> ids,
                           const FlatMap<int64_t, std::string>& titles) {
  std::string named;
  for (std::size_t i = 0; i < ids.size() && i < kNamedCandidates; ++i) {
    const auto title = titles.find(ids[i]);
    if (i > 0) named += ", ";
    named += title == titles.end() ? vaz::format("#{}", ids[i]) : title->second;
  }
  if (ids.size() > kNamedCandidates) named += ", …";
  return vaz::format(
      "the spell list calls it “{}”, which names {} spells of the game data ({}), and the planner "
      "cannot tell which",
      trim_unicode_whitespace(client_name), ids.size(), named);
}

// The spell a client number is read as: the one its name names, when it names only one. The reader
// and the writer both go by it, so a number written for a spell reads back as that spell.
std::optional<int64_t> read_as(std::span<const int64_t> named) {
  if (named.size() != 1) return std::nullopt;
  return named.front();
}

}  // namespace

SpellNameIndex::SpellNameIndex(const GameSpellNames& names) {
  add_names(names.titles, tiers_[0], tiers_[1]);
  add_names(names.own_names, tiers_[2], tiers_[3]);
}

std::span<const int64_t> SpellNameIndex::spells_named(std::string_view client_name) const {
  const std::string_view as_written = trim_unicode_whitespace(client_name);
  const std::string key = normalize_name_key(client_name);
  for (std::size_t tier = 0; tier < tiers_.size(); ++tier) {
    auto ids = ids_of(tiers_[tier], tier % 2 == 0 ? as_written : std::string_view(key));
    if (!ids.empty()) return ids;
  }
  return {};
}

ExportMap map_spells_to_game_ids(const SpellList& spells, const GameSpellNames& names) {
  const SpellNameIndex index(names);
  ExportMap read_back;  // numbers the reader reads as the spell
  ExportMap shared;     // numbers whose name names the spell among others: read as none
  // Client numbers ascending, so each spell's list of them is too.
  for (const auto& [number, name] : spells) {
    const auto ids = index.spells_named(name);
    for (int64_t id : ids) (read_as(ids) ? read_back : shared)[id].push_back(number);
  }
  // A spell is written with a number that reads back as it wherever it has one; a spell no number
  // names alone keeps the shared ones, which the reader leaves empty and names.
  for (auto& [id, numbers] : shared) read_back.try_emplace(id, std::move(numbers));
  return read_back;
}

ImportMap::ImportMap(const SpellList& spells, const GameSpellNames& names)
    : spells_(spells), titles_(names.titles), index_(names) {}

Result<int64_t> ImportMap::find(int64_t client_number) const {
  if (spells_.empty()) return fail(std::string(kNoSpellList));
  auto spell = spells_.find(client_number);
  if (spell == spells_.end()) return fail(std::string(kNumberNotListed));
  const auto ids = index_.spells_named(spell->second);
  if (const auto id = read_as(ids)) return *id;
  if (ids.size() > 1) return fail(several_spells(spell->second, ids, titles_));
  return fail(vaz::format(
      "the spell list calls it “{}”, and no spell of the game data has that name or page title",
      trim_unicode_whitespace(spell->second)));
}

}  // namespace vaz
