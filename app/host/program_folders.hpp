#pragma once
// The folders delivered with the program, found from the executable's own location and never
// from a path fixed at build time. In the build tree they sit beside the executable
// (`<exe dir>/resources`, `<exe dir>/icons`); installed, under the data folder
// (`<exe dir>/../share/vaz-planner/resources`, `<exe dir>/../share/icons`). The build tree's form
// is looked at first.
#include <filesystem>
#include <optional>

namespace vaz {

enum class ProgramFolder {
  Resources,  // wiki.db to seed from
  Icons,      // the icon theme folder holding the program's icon set
};

// The folder for an executable at `exe`: the first form that is a folder, or nothing.
std::optional<std::filesystem::path> find_program_folder(const std::filesystem::path& exe,
                                                         ProgramFolder folder);

// The same for this running program.
std::optional<std::filesystem::path> program_folder(ProgramFolder folder);

}  // namespace vaz
