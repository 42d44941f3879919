#pragma once
// The menu model as a GTK menu bar on the window.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "engine/support/expected.hpp"

namespace vaz {

// Program items forward their id to the page; predefined items act on `view` or close `window`.
Result<GtkWidget*> build_menu_bar(GtkWindow* window, WebKitWebView* view);

}  // namespace vaz
