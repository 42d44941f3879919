#pragma once
// The window's page kept loaded: when its process ends, the page is loaded again in a new one,
// unless the process has ended too often in a short time (page_restarts.hpp). Then the view is
// hidden and a bar above it says so, with a button that tries again, as View, Reload does. The
// count goes on across a new start of the program after a page process lost at its start
// (gtk_lost_page_start.hpp). A page that no longer answers (its process stopped, its script
// caught in a loop) cannot reload itself: View, Reload then ends its process, and the page is
// loaded again as after any end.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <string>

#include "app/host/page_restarts.hpp"

namespace vaz {

class PageKeeper {
 public:
  // `view` shows the page; `again_uri` is what it loads after the page's process ended, with the
  // page's mark of a build being edited carried over (page_address.hpp);
  // `restarts` holds the ends carried over from the program's previous start, if any.
  PageKeeper(WebKitWebView* view, std::string again_uri, PageRestarts restarts);
  ~PageKeeper();
  PageKeeper(const PageKeeper&) = delete;
  PageKeeper& operator=(const PageKeeper&) = delete;

  // The bar that says the page was given up, to be packed above the view; hidden until then.
  GtkWidget* bar() const { return bar_; }

  bool given_up() const { return given_up_; }

  // Gives the focus to the page, or to the bar's button while the page is given up.
  void take_focus();

  // Loads the page at the program's start: `first_uri`, or after ends carried over from the
  // previous start, the page again, or nothing when the page is given up.
  void start(const std::string& first_uri);

  // The view's page process ended ("web-process-terminated").
  void process_ended(WebKitWebProcessTerminationReason reason);

  // Loads a page that was given up again and answers true; answers false while the page is kept.
  bool try_again();

  // View, Reload: tries a page that was given up again; else hands the page `reload_script`,
  // which reloads it, and ends the page's process when the page does not run it.
  void reload(const std::string& reload_script);

  // The view's launcher lost a page process at its start and the program cannot go on: notes
  // the end and answers the ends for the next start (PageRestarts::carried).
  std::string ends_after_lost_start();

 private:
  static gboolean load_again(gpointer keeper);
  void load_page_again();
  static void reload_answered(GObject* view, GAsyncResult* result, gpointer asked);
  static gboolean reload_unanswered(gpointer keeper);
  void give_up();
  void end_unanswering_page();

  WebKitWebView* view_;
  std::string again_uri_;
  // The address of the page whose process ended last; none at the program's start.
  std::string ended_uri_;
  GtkWidget* bar_;
  GtkWidget* button_;
  PageRestarts restarts_;
  guint pending_load_ = 0;
  bool given_up_ = false;
  // Cancelled with the keeper, so no answer of the page comes to a keeper that has gone.
  GCancellable* going_;
  // Counts the reloads handed to the page; the wait of the latest, while it has no answer.
  unsigned long reloads_ = 0;
  guint answer_wait_ = 0;
  // The end of the page's process was the window's own, asked for by the user.
  bool ending_unanswering_ = false;
};

}  // namespace vaz
