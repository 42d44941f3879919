#include "app/host/gtk_page_keeper.hpp"

#include <cstdio>
#include <utility>

#include "engine/support/format.hpp"

namespace vaz {

namespace {

const char* ending(WebKitWebProcessTerminationReason reason) {
  switch (reason) {
    case WEBKIT_WEB_PROCESS_CRASHED:
      return "crashed";
    case WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT:
      return "went past its memory limit";
    case WEBKIT_WEB_PROCESS_TERMINATED_BY_API:
      return "was ended by the window";
  }
  return "ended";
}

std::string given_up_text() {
  return format(
      "The page stopped {} times within {} seconds, so it was not loaded again; the build being "
      "edited is gone.",
      kPageEndsBeforeGivingUp, kPageEndsSpan.count());
}

void on_response(GtkInfoBar*, gint response, gpointer keeper) {
  if (response == GTK_RESPONSE_ACCEPT) static_cast<PageKeeper*>(keeper)->try_again();
}

}  // namespace

PageKeeper::PageKeeper(WebKitWebView* view, std::string again_uri, PageRestarts restarts)
    : view_(view),
      again_uri_(std::move(again_uri)),
      bar_(gtk_info_bar_new()),
      restarts_(std::move(restarts)) {
  // Held until the keeper goes, whether or not the window ever took the bar.
  g_object_ref_sink(bar_);
  GtkInfoBar* bar = GTK_INFO_BAR(bar_);
  gtk_info_bar_set_message_type(bar, GTK_MESSAGE_ERROR);
  GtkWidget* label = gtk_label_new(given_up_text().c_str());
  gtk_label_set_line_wrap(GTK_LABEL(label), TRUE);
  gtk_label_set_xalign(GTK_LABEL(label), 0);
  gtk_container_add(GTK_CONTAINER(gtk_info_bar_get_content_area(bar)), label);
  gtk_widget_show(label);
  button_ = gtk_info_bar_add_button(bar, "_Try again", GTK_RESPONSE_ACCEPT);
  g_signal_connect(bar_, "response", G_CALLBACK(on_response), this);
  // The window shows all its widgets at start; this one only when the page is given up.
  gtk_widget_set_no_show_all(bar_, TRUE);
}

PageKeeper::~PageKeeper() {
  if (pending_load_) g_source_remove(pending_load_);
  g_object_unref(bar_);
}

void PageKeeper::take_focus() {
  gtk_widget_grab_focus(given_up_ ? button_ : GTK_WIDGET(view_));
}

void PageKeeper::start(const std::string& first_uri) {
  if (!restarts_.any_ended()) {
    webkit_web_view_load_uri(view_, first_uri.c_str());
  } else if (restarts_.gives_up()) {
    std::fputs("the page is not loaded again until asked\n", stderr);
    give_up();
  } else {
    std::fputs("loading the page again\n", stderr);
    webkit_web_view_load_uri(view_, again_uri_.c_str());
  }
}

std::string PageKeeper::ends_after_lost_start() {
  (void)restarts_.load_again_after_end(PageRestarts::Clock::now());
  return restarts_.carried();
}

// The signal comes while the view is still taking its old process down; the new process is
// started from the main loop once that is done, never from inside the signal.
void PageKeeper::process_ended(WebKitWebProcessTerminationReason reason) {
  if (given_up_) return;
  const bool again = restarts_.load_again_after_end(PageRestarts::Clock::now());
  std::fprintf(stderr, "the page's process %s; %s\n", ending(reason),
               again ? "loading the page again" : "the page is not loaded again until asked");
  if (!again) {
    give_up();
  } else if (!pending_load_) {
    pending_load_ = g_idle_add(load_again, this);
  }
}

gboolean PageKeeper::load_again(gpointer keeper) {
  auto& self = *static_cast<PageKeeper*>(keeper);
  self.pending_load_ = 0;
  webkit_web_view_load_uri(self.view_, self.again_uri_.c_str());
  return G_SOURCE_REMOVE;
}

// The view would keep the last picture of a page that answers nothing; the bar takes its place.
// Given up at the program's start, before the window shows all it holds, the view stays hidden.
void PageKeeper::give_up() {
  given_up_ = true;
  if (pending_load_) g_source_remove(std::exchange(pending_load_, 0));
  gtk_widget_set_no_show_all(GTK_WIDGET(view_), TRUE);
  gtk_widget_hide(GTK_WIDGET(view_));
  gtk_widget_show(bar_);
  take_focus();
}

bool PageKeeper::try_again() {
  if (!given_up_) return false;
  given_up_ = false;
  restarts_.forget();
  gtk_widget_hide(bar_);
  gtk_widget_set_no_show_all(GTK_WIDGET(view_), FALSE);
  gtk_widget_show(GTK_WIDGET(view_));
  take_focus();
  webkit_web_view_load_uri(view_, again_uri_.c_str());
  return true;
}

}  // namespace vaz
