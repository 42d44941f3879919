/*
 * Writes an export's text into the exports folder, which is created first along with any missing
 * parents. The file is named from the page's name, fallback and suffix, then shown in the file
 * manager, and the reply is its path.
 */
#include "app/commands/desktop_export.hpp"

#include <filesystem>
#include <string>
#include <system_error>

#include "app/gamefiles/client_write.hpp"
#include "app/platform/desktop.hpp"
#include "app/platform/file_replace.hpp"
#include "engine/support/format.hpp"

namespace vaz {

Reply export_to_desktop(const DesktopExport& file, std::string_view text) {
  const auto folder = exports_dir();
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) {
    return nothing_written(
        vaz::format("could not create {} ({})", folder.string(), error.message()));
  }
  const auto path =
      folder / (export_file_stem(file.name, file.fallback, file.suffix) + std::string(file.suffix));
  // A failed write becomes the reply, and the file is not shown.
  TRY_VOID(write_export_file(path, text));
  reveal_in_explorer(path);
  return answer(path.string());
}

}  // namespace vaz
