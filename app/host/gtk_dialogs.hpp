#pragma once
// The page's file and folder dialogs as GTK's native file chooser.
#include <gtk/gtk.h>

#include <functional>
#include <string>

#include "engine/support/json_read.hpp"

namespace vaz {

// Shows the chooser described by the page's options (directory, multiple, title, defaultPath,
// filters) and later calls `done` with the answer as JSON: the path, a list of paths, or null when
// cancelled.
void open_file_dialog(GtkWindow* parent, const Json& options,
                      std::function<void(std::string answer_json)> done);

}  // namespace vaz
