#pragma once
// The user's Desktop and the export folder on it, the file names of desktop exports, and showing a
// written file in the file manager.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace vaz {

inline constexpr std::string_view kExportsFolderName = "VAZVedovad Exports";

// VAZ_DESKTOP_DIR as given; else the XDG desktop folder of user-dirs.dirs; else Desktop in the
// user's profile (USERPROFILE, else HOME); else ".". Looked up afresh on every call, never fails,
// and creates nothing.
std::filesystem::path desktop_dir();

// desktop_dir() / "VAZVedovad Exports". Not created here: each export creates it right before it
// writes.
std::filesystem::path exports_dir();

// At most this many bytes of a name become a file name, so that the suffix and the temporary name
// of the atomic write stay within the file system's limit of 255 bytes.
inline constexpr std::size_t kMaxExportStemBytes = 150;

// Letters and digits of any script stay; every other character becomes one "_". The stem ends
// before the first character that would take it past kMaxExportStemBytes, so a multi-byte
// character is never cut. An empty text gives `fallback`.
std::string export_file_stem(std::string_view text, std::string_view fallback);

// Shows the file selected in the desktop's file manager (its ShowItems service on the session
// bus), else opens the folder that holds it. Never waits for the file manager; failures are
// ignored.
void reveal_in_explorer(const std::filesystem::path& file);

}  // namespace vaz
