#pragma once
// The icon ids a wiki.db uses, for the tool that draws one icon per id.
#include <string>

#include "engine/support/expected.hpp"

namespace vaz::sample_wiki {

// One line per distinct id, items first, each kind in ascending numeric order:
// "item <id>" and "spell <id>". Spell icons that are not plain digits are left out, since the
// icon's file name is made from it.
Result<std::string> list_icons(const std::string& wiki_db);

}  // namespace vaz::sample_wiki
