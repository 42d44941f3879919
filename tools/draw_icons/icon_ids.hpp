#pragma once
// Which icons to draw: the icon ids the game data uses, read from a wiki.db or from a list.
#include <filesystem>
#include <set>
#include <string>

#include "engine/support/expected.hpp"

namespace vaz::art {

struct IconIds {
  std::set<long long> items;     // items.icon_id
  std::set<std::string> spells;  // spell.icon
};

Result<IconIds> icon_ids_from_wiki(const std::filesystem::path& wiki_db);

// A list file: lines "item <id>" or "spell <icon>"; blank lines and lines starting with # are
// skipped.
Result<IconIds> icon_ids_from_list(const std::filesystem::path& list);

// Icon ids become file names, so only plain ones are drawn.
bool plain_icon_id(std::string_view id);

}  // namespace vaz::art
