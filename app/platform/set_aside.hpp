#pragma once
// Where a write keeps a version of a file that another program saved while the write was putting
// its own in place, when that version cannot stay at the file's path: beside the file, under a
// name that says what it is and when it was set aside, which no later write removes or replaces.
#include <ctime>
#include <string>
#include <string_view>

#include "engine/support/expected.hpp"

namespace vaz {

// The `number`th (from 1) set-aside name of a file of this name within the second `when` (local
// time): "{name}.set-aside-{YYYYMMDD}-{HHMMSS}", followed by "-{number}" from the second on. It
// ends otherwise than the file, so that no listing takes it for one of the game's files. A name
// that would not fit a folder entry is cut at a character boundary and followed by "." and a
// digest of the whole name.
std::string set_aside_name_for(std::string_view target_name, const std::tm& when, int number);

// Renames the entry `from` in `folder` (a descriptor) to the first set-aside name of
// `target_name`, for the present second, that nothing holds yet, so that no earlier version set
// aside is replaced; answers the name. `locked`: whether the program's other writers are kept out
// of the folder (see rename_without_replacing).
Result<std::string> set_aside(int folder, const char* from, std::string_view target_name,
                              bool locked);

}  // namespace vaz
