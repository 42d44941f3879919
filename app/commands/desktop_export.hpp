#pragma once
// The one way the export commands put a file of the planner's on the desktop, so that they all
// name, write and show their files alike.
#include <string_view>

#include "app/dispatch/command.hpp"

namespace vaz {

// What one export command writes: the name the page gave, what stands for an empty one, and the
// end of the file name.
struct DesktopExport {
  std::string_view name;
  std::string_view fallback;
  std::string_view suffix;
};

// Creates the exports folder with any missing parents, writes `text` to the file named by
// export_file_stem and the suffix there, shows it in the file manager and answers its path. A link
// at that path is written through; anything else that is not a regular file is refused with
// nothing written. A failure names the folder or the file.
Reply export_to_desktop(const DesktopExport& file, std::string_view text);

}  // namespace vaz
