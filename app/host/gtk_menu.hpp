#pragma once
// The menu model as a GTK menu bar on the window.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <functional>
#include <string_view>

#include "engine/support/expected.hpp"

namespace vaz {

// What choosing one of the program's own items does, given the item's id.
using ProgramItemChosen = std::function<void(std::string_view id)>;

// Program items call `chosen` with their id; predefined items act on `view` or close `window`.
Result<GtkWidget*> build_menu_bar(GtkWindow* window, WebKitWebView* view, ProgramItemChosen chosen);

}  // namespace vaz
