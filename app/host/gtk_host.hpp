#pragma once
// The desktop window: one GTK window holding the menu bar and a web view on the embedded page.

namespace vaz {

// Runs until the window closes or File, Exit is chosen; returns the exit code.
int run_desktop_window();

}  // namespace vaz
