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

// Name key → game-data id; when spells share a key, the highest id wins (the maps are walked in
// ascending id order), so the choice never depends on the order of the game data's rows.
std::map<std::string, int64_t> ids_by_key(const FlatMap<int64_t, std::string>& names) {
  std::map<std::string, int64_t> by_key;
  for (const auto& [id, name] : names) by_key[normalize_name_key(name)] = id;
  return by_key;
}

}  // namespace

ExportMap map_spells_to_game_ids(const SpellList& spells, const GameSpellNames& names) {
  std::map<std::string, int64_t> number_by_key;
  for (const auto& [number, name] : spells) number_by_key[normalize_name_key(name)] = number;
  ExportMap map;
  for (const auto& [id, title] : names.titles) {
    auto hit = number_by_key.find(normalize_name_key(title));
    const auto own = names.own_names.find(id);
    if (hit == number_by_key.end() && own != names.own_names.end()) {
      hit = number_by_key.find(normalize_name_key(own->second));
    }
    if (hit != number_by_key.end()) map.emplace(id, hit->second);
  }
  return map;
}

ImportMap::ImportMap(const SpellList& spells, const GameSpellNames& names)
    : spells_(spells),
      by_title_(ids_by_key(names.titles)),
      by_own_name_(ids_by_key(names.own_names)) {}

Result<int64_t> ImportMap::find(int64_t client_number) const {
  if (spells_.empty()) return fail(std::string(kNoSpellList));
  auto spell = spells_.find(client_number);
  if (spell == spells_.end()) return fail(std::string(kNumberNotListed));
  const std::string key = normalize_name_key(spell->second);
  for (const auto* by_key : {&by_title_, &by_own_name_}) {
    if (auto hit = by_key->find(key); hit != by_key->end()) return hit->second;
  }
  return fail(vaz::format(
      "the spell list calls it “{}”, and no spell of the game data has that name or page title",
      trim_unicode_whitespace(spell->second)));
}

}  // namespace vaz
