#pragma once
// The user's Desktop and the export folder on it, the file names of desktop exports, and showing a
// written file in the file manager.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "app/platform/file_replace.hpp"

namespace vaz {

inline constexpr std::string_view kExportsFolderName = "VAZVedovad Exports";

// VAZ_DESKTOP_DIR as given; else the XDG desktop folder of user-dirs.dirs; else Desktop in the
// user's profile (USERPROFILE, else HOME); else ".". Looked up afresh on every call, never fails,
// and creates nothing.
std::filesystem::path desktop_dir();

// desktop_dir() / "VAZVedovad Exports". Not created here: each export creates it right before it
// writes.
std::filesystem::path exports_dir();

// The stem of the export file named `stem` + `suffix`. Letters and digits of any script stay;
// every other character becomes one "_"; an empty text gives `fallback`. The stem stays whole
// whenever it fits beside `suffix` in kMaxFileNameBytes; a longer one is cut at a character
// boundary and ends in "_" and a digest of the whole stem, so that names which differ only past
// the cut still export to different files, and one name always to the same file.
std::string export_file_stem(std::string_view text, std::string_view fallback,
                             std::string_view suffix);

// Shows the file selected in the desktop's file manager (its ShowItems service on the session
// bus), else opens the folder that holds it. Never waits for the file manager; failures are
// ignored.
void reveal_in_explorer(const std::filesystem::path& file);

}  // namespace vaz
