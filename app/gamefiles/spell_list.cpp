#include "app/gamefiles/spell_list.hpp"

#include "app/gamefiles/client_lines.hpp"
#include "app/platform/file_replace.hpp"
#include "engine/model/names.hpp"
#include "engine/support/format.hpp"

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

ExportMap map_spells_to_game_ids(const SpellList& spells,
                                 const FlatMap<int64_t, std::string>& spell_names) {
  std::map<std::string, int64_t> number_by_key;
  for (const auto& [number, name] : spells) number_by_key[normalize_name_key(name)] = number;
  ExportMap map;
  for (const auto& [id, name] : spell_names) {
    auto hit = number_by_key.find(normalize_name_key(name));
    if (hit != number_by_key.end()) map.emplace(id, hit->second);
  }
  return map;
}

ImportMap::ImportMap(const SpellList& spells, const FlatMap<int64_t, std::string>& spell_names)
    : spells_(spells) {
  for (const auto& [id, name] : spell_names) by_key_[normalize_name_key(name)] = id;
}

std::optional<int64_t> ImportMap::game_id(int64_t client_number) const {
  if (client_number <= 0) return std::nullopt;
  auto spell = spells_.find(client_number);
  if (spell == spells_.end()) return std::nullopt;
  auto hit = by_key_.find(normalize_name_key(spell->second));
  if (hit == by_key_.end()) return std::nullopt;
  return hit->second;
}

}  // namespace vaz
