#pragma once
// A page process that ends in the first moments of its start, before it has told the window its
// process id, leaves the web view's process launcher with a fatal GLib error ("readPIDFromPeer:
// …"), after which GLib would end the program by a trap signal. The launcher cannot go on from
// there, but GLib runs the log handler first: for that error only, the handler writes it out
// and starts the program again in its own process, carrying the page's ends over, so the new
// window loads the page again or, past the limit, gives it up (page_restarts.hpp). Every other
// fatal error is handled as GLib does by default.
#include <glib.h>

namespace vaz {

class PageKeeper;

class LostPageStart {
 public:
  // Handles the error while it lives; `keeper` keeps the window's page and must outlive it.
  explicit LostPageStart(PageKeeper& keeper);
  ~LostPageStart();
  LostPageStart(const LostPageStart&) = delete;
  LostPageStart& operator=(const LostPageStart&) = delete;

 private:
  guint handler_;
};

// The variable that carries the page's ends (PageRestarts::carried) to the new start.
inline constexpr const char* kCarriedPageEnds = "VAZ_PAGE_ENDS";

}  // namespace vaz
